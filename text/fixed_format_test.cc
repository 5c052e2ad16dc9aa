#include "text/fixed_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct FixedCase {
  Real value;
  std::int16_t decimals;
  std::string text;
};

std::string zeros(std::size_t count) {
  return std::string(count, '0');
}

const FixedCase fixedTexts[] = {
    // The programs' two decimals.
    {3, 2, "3.00"},
    {38.4, 2, "38.40"},
    {13.3333, 2, "13.33"},
    {0.125, 2, "0.13"},
    {9.996, 2, "10.00"},
    {0.004, 2, "0.00"},
    {0.006, 2, "0.01"},
    {1234.5, 2, "1234.50"},
    // Exact halves go away from zero, carries run through 9s and off the front.
    {9.995, 2, "10.00"},
    {99.995, 2, "100.00"},
    {0.995, 2, "1.00"},
    {0.005, 2, "0.01"},
    {0.0049, 2, "0.00"},
    {0.015, 2, "0.02"},
    {1.005, 2, "1.01"},
    {2.675, 2, "2.68"},
    {0.135, 2, "0.14"},
    {999999999999.5, 2, "1000000000000.00"},
    // No decimals: no point.
    {2.5, 0, "3"},
    {3.5, 0, "4"},
    {0.5, 0, "1"},
    {0.4, 0, "0"},
    {1.49, 0, "1"},
    {0, 0, "0"},
    {-2.5, 0, "-3"},
    // At most 11 decimals; fewer than none counts as none.
    {1.5, 15, "1.50000000000"},
    {0, 11, "0.00000000000"},
    {1.0 / 3, 11, "0.33333333333"},
    {2.0 / 3, 11, "0.66666666667"},
    {0.000012345, 11, "0.00001234500"},
    {5e-12, 11, "0.00000000001"},
    {4.5e-12, 11, "0.00000000000"},
    {2.5, -3, "3"},
    // Signs: -0 is no negative value, a small negative one keeps its sign.
    {-0.0, 2, "0.00"},
    {-0.004, 2, "-0.00"},
    {-0.125, 2, "-0.13"},
    {-9.995, 2, "-10.00"},
    {-1e-300, 2, "-0.00"},
    {std::numeric_limits<Real>::denorm_min(), 2, "0.00"},
    // Large values: 11 significant digits at most, then zeros.
    {123456789012.345, 2, "123456789010.00"},
    {1e15, 2, "1000000000000000.00"},
    {1e300, 0, "1" + zeros(300)},
    {std::numeric_limits<Real>::max(), 2, "17976931349" + zeros(298) + ".00"},
    {-std::numeric_limits<Real>::max(), 11, "-17976931349" + zeros(298) + "." + zeros(11)},
    // Values no program passes get a fixed text.
    {std::numeric_limits<Real>::quiet_NaN(), 2, "NaN"},
    {std::numeric_limits<Real>::infinity(), 2, "Inf"},
    {-std::numeric_limits<Real>::infinity(), 2, "-Inf"},
};

TEST(FixedFormatTest, FormsTheTextOfEachValue) {
  for (const FixedCase& each : fixedTexts) {
    SCOPED_TRACE(each.text);
    EXPECT_EQ(formatFixed(each.value, each.decimals).view(), each.text);
  }
}

TEST(FixedFormatTest, TheLongestTextFillsTheBuffer) {
  EXPECT_EQ(formatFixed(-std::numeric_limits<Real>::max(), 11).length, FixedText::Capacity);
}

// Every speed the programs print: a distance factor divided by a time of 1 to 65535 seconds must
// read as the exact quotient rounded half up to two decimals.
TEST(FixedFormatTest, EverySpeedIsTheExactQuotientRounded) {
  const std::int64_t factors[] = {5400, 144000, 36000};
  int wrong = 0;
  for (std::int64_t factor : factors) {
    for (std::int64_t seconds = 1; seconds <= 65535; ++seconds) {
      const std::int64_t hundredths = (200 * factor + seconds) / (2 * seconds);
      const std::int64_t cents = hundredths % 100;
      const std::string expected =
          std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
      const Real speed = static_cast<Real>(factor) / static_cast<Real>(seconds);
      if (formatFixed(speed, 2).view() != expected && ++wrong <= 10)
        ADD_FAILURE() << factor << " / " << seconds << " gave " << formatFixed(speed, 2).view()
                      << ", not " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The comparison with the standard library's shortest text needs its floating-point to_chars,
// which not every C++ library has (the web build's has none).
#ifdef __cpp_lib_to_chars
// The same text made the plain way, as the formatter did before it took the mantissa's digits
// by the exponent's place: the shortest scientific text read byte by byte, each byte tested for
// the point and the 'e'; the digits rounded and shown as there.
std::string formattedByteByByte(Real value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  const int places = std::clamp(decimals, 0, 11);
  std::array<char, 12> digits{};
  digits.fill('0');
  int exponent = 0;
  if (value != 0) {
    std::array<char, 40> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(),
                                            std::fabs(value), std::chars_format::scientific);
    EXPECT_EQ(error, std::errc());
    const char* c = text.data();
    int taken = 0;
    for (; c != end && *c != 'e'; ++c)
      if (*c != '.' && taken < 12) digits[taken++] = *c;
    if (c != end) ++c;
    const bool negative = c != end && *c == '-';
    if (c != end && (*c == '-' || *c == '+')) ++c;
    for (; c != end; ++c) exponent = exponent * 10 + (*c - '0');
    if (negative) exponent = -exponent;
  }
  int kept = exponent + 1 + places;
  if (kept < 0) {
    digits.fill('0');
  } else {
    kept = std::min(kept, 11);
    const bool roundUp = digits[kept] >= '5';
    std::fill(digits.begin() + kept, digits.end(), '0');
    if (roundUp) {
      int position = kept - 1;
      while (position >= 0 && digits[position] == '9') digits[position--] = '0';
      if (position >= 0) {
        ++digits[position];
      } else {
        digits.fill('0');
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  const auto digitAt = [&digits](int index) { return index >= 0 && index < 12 ? digits[index] : '0'; };
  std::string out = value < 0 ? "-" : "";
  if (exponent < 0)
    out += '0';
  else
    for (int index = 0; index <= exponent; ++index) out += digitAt(index);
  if (places > 0) {
    out += '.';
    for (int place = 0; place < places; ++place) out += digitAt(exponent + 1 + place);
  }
  return out;
}

// The formatter against the plain reading of the shortest text: every value of the table at
// every number of decimals, values with 1 to 17 significant digits and mantissas with no point,
// quotients like the programs' speeds, and random bit patterns of every exponent.
TEST(FixedFormatTest, GivesTheTextOfThePlainReadingOfTheShortestText) {
  std::vector<Real> values;
  for (const FixedCase& each : fixedTexts) values.push_back(each.value);
  for (int power = -320; power <= 308; ++power)
    for (Real mantissa : {1.0, 5.0, 9.0, 1.5, 9.99999999999, 1.23456789012345678, 9.5})
      values.push_back(mantissa * std::pow(10.0, power));
  for (std::int64_t seconds = 1; seconds <= 3000; ++seconds)
    for (std::int64_t factor : {5400, 144000, 36000})
      values.push_back(static_cast<Real>(factor) / static_cast<Real>(seconds));
  std::mt19937_64 random(17);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
  for (int count = 0; count < 50000; ++count) {
    const std::uint64_t bits = random();
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
    values.push_back(static_cast<Real>(static_cast<std::int64_t>(bits % 100000000000)) /
                     std::pow(10.0, static_cast<int>(bits >> 59)));
  }
  int wrong = 0;
  for (Real value : values) {
    for (int decimals : {-1, 0, 1, 2, 5, 11, 12}) {
      const std::string expected = formattedByteByByte(value, decimals);
      const auto decimalsArgument = static_cast<std::int16_t>(decimals);
      if (formatFixed(value, decimalsArgument).view() != expected && ++wrong <= 10)
        ADD_FAILURE() << value << " at " << decimals << " gave "
                      << formatFixed(value, decimalsArgument).view() << ", not " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}
#endif  // __cpp_lib_to_chars

}  // namespace
