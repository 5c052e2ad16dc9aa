#include "text/fixed_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

constexpr int SignificantDigits = 12;
constexpr int MaxDecimals = 11;

using Digits = std::array<char, SignificantDigits>;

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

// Fills `digits` with the first 12 significant digits of `magnitude` (> 0), cut without
// rounding, and gives its decimal exponent. The digits come from the shortest decimal text that
// reads back as the same value: a quotient such as 5400 / 40000 is stored just below 0.135, and
// its shortest text recovers the 0.135 that the division meant.
int significantDigits(Real magnitude, Digits& digits) {
  std::array<char, 40> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                          std::chars_format::scientific);
  (void)error;  // 40 bytes hold any double in this form
  // The text is d[.ddd]e+xx or e-xx, with two or three exponent digits: the 'e' is found from
  // the end, so the mantissa's digits are copied without a test of each byte for '.' and 'e'
  // (what that saves is in bench/RESULTS.md).
  const char* e = end - 1;
  while (*e != 'e') --e;
  digits.fill('0');
  digits[0] = text[0];
  const char* after = text.data() + 2;  // the point's next byte, when there is a point
  const std::ptrdiff_t more = std::min<std::ptrdiff_t>(e - after, SignificantDigits - 1);
  for (std::ptrdiff_t index = 0; index < more; ++index) digits[1 + index] = after[index];
  int exponent = 0;
  for (const char* c = e + 2; c != end; ++c) exponent = exponent * 10 + (*c - '0');
  return e[1] == '-' ? -exponent : exponent;
}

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
  if (value != 0) exponent = significantDigits(std::fabs(value), digits);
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
