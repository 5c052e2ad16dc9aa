#include "text/fixed_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "text/shortest_digits.h"

namespace {

constexpr int SignificantDigits = ShortestDigitsKept;
constexpr int MaxDecimals = 11;

// The first 12 significant digits of the shortest text that reads back as the value: a quotient
// such as 5400 / 40000 is stored just below 0.135, and its shortest text recovers the 0.135 that
// the division meant.
using Digits = LeadingDigits;

// Appends through a position held apart from the text: a byte store could change the text's
// length, so a count kept in the text would be read again for every byte.
class Writer {
 public:
  explicit Writer(FixedText& out) : out_(out), next_(out.bytes.data()) {}
  void put(char c) { *next_++ = static_cast<unsigned char>(c); }
  void put(std::string_view text) {
    for (char c : text) put(c);
  }
  // Gives the text its length; nothing is put after.
  void close() { out_.length = static_cast<std::size_t>(next_ - out_.bytes.data()); }

 private:
  FixedText& out_;
  unsigned char* next_;
};

// Keeps the digits up to n = exponent + 1 + decimals (at most 11 of them) and rounds at
// position n, half away from zero; a carry off the front leaves a single 1 one place higher.
void roundDigits(Digits& digits, int& exponent, int decimals) {
  int kept = exponent + 1 + decimals;
  if (kept < 0) {
    digits.fill('0');
    return;
  }
  kept = std::min(kept, SignificantDigits - 1);
  const bool roundUp = digits[kept] >= '5';
  std::fill(digits.begin() + kept, digits.end(), '0');
  if (!roundUp) return;
  int position = kept - 1;
  while (position >= 0 && digits[position] == '9') digits[position--] = '0';
  if (position >= 0) {
    ++digits[position];
    return;
  }
  digits.fill('0');
  digits[0] = '1';
  ++exponent;
}

// The digit at `index` (0 is the first significant one); 0 outside the 12 held.
char digitAt(const Digits& digits, int index) {
  return index >= 0 && index < SignificantDigits ? digits[index] : '0';
}

}  // namespace

FixedText formatFixed(Real value, std::int16_t decimals) {
  FixedText out;
  Writer writer(out);
  if (std::isnan(value)) {
    writer.put("NaN");
    writer.close();
    return out;
  }
  if (std::isinf(value)) {
    writer.put(value < 0 ? "-Inf" : "Inf");
    writer.close();
    return out;
  }

  const int places = std::clamp<int>(decimals, 0, MaxDecimals);
  Digits digits;
  digits.fill('0');
  int exponent = 0;
  if (value != 0) exponent = shortestLeadingDigits(std::fabs(value), digits);
  roundDigits(digits, exponent, places);

  if (value < 0) writer.put('-');
  if (exponent < 0)
    writer.put('0');
  else
    for (int index = 0; index <= exponent; ++index) writer.put(digitAt(digits, index));
  if (places > 0) {
    writer.put('.');
    for (int place = 0; place < places; ++place) writer.put(digitAt(digits, exponent + 1 + place));
  }
  writer.close();
  return out;
}
