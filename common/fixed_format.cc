#include "common/fixed_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int SignificantDigits = 12;
constexpr int MaxDecimals = 11;

using Digits = std::array<char, SignificantDigits>;

class Writer {
 public:
  explicit Writer(FixedText& out) : out_(out) {}
  void put(char c) { out_.bytes[out_.length++] = c; }
  void put(std::string_view text) {
    for (char c : text) put(c);
  }

 private:
  FixedText& out_;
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
  digits.fill('0');
  const char* c = text.data();
  int taken = 0;
  for (; c != end && *c != 'e'; ++c)
    if (*c != '.' && taken < SignificantDigits) digits[taken++] = *c;
  int exponent = 0;
  if (c != end) ++c;  // 'e'
  const bool negative = c != end && *c == '-';
  if (c != end && (*c == '-' || *c == '+')) ++c;
  for (; c != end; ++c) exponent = exponent * 10 + (*c - '0');
  return negative ? -exponent : exponent;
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
    return out;
  }
  if (std::isinf(value)) {
    writer.put(value < 0 ? "-Inf" : "Inf");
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
  return out;
}
