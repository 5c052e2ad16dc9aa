#include "text/shortest_digits.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The first 12 digits and the exponent as the standard library's shortest text gives them.
std::string shortestByTheLibrary(Real value) {
  std::array<char, 40> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  EXPECT_EQ(error, std::errc());
  const std::string written(text.data(), end);
  std::string digits;
  for (char c : written.substr(0, written.find('e')))
    if (c != '.') digits += c;
  digits.resize(ShortestDigitsKept, '0');
  return digits + " e" +
         std::to_string(std::strtol(written.c_str() + written.find('e') + 1, nullptr, 10));
}

std::string shortestByTheRuntime(Real value) {
  LeadingDigits digits{};
  const int exponent = shortestLeadingDigits(value, digits);
  return std::string(digits.data(), digits.size()) + " e" + std::to_string(exponent);
}

Real fromBits(std::uint64_t bits) {
  return std::bit_cast<Real>(bits);
}

// Every value whose digits differ from the library's, the first ten shown.
void expectDigitsOfTheLibrary(const std::vector<Real>& values) {
  int wrong = 0;
  for (Real value : values) {
    if (!std::isfinite(value) || value <= 0) continue;
    const std::string expected = shortestByTheLibrary(value);
    const std::string got = shortestByTheRuntime(value);
    if (got != expected && ++wrong <= 10)
      ADD_FAILURE() << std::bit_cast<std::uint64_t>(value) << " gave " << got << ", not "
                    << expected;
  }
  EXPECT_EQ(wrong, 0);
}

// Both ways of making the digits, the 128-bit one (1e-8 to 2^52) and the general one (all the
// rest, subnormal values among them), against the library: the powers of ten as written, each
// binary exponent's lowest and highest mantissa (whose interval is lopsided or widest), the
// smallest and largest values, the programs' speed quotients and random bit patterns.
TEST(ShortestDigitsTest, AreTheLibrarysShortestDigits) {
  std::vector<Real> values;
  for (int power = -323; power <= 308; ++power) {
    const std::string written = "1e" + std::to_string(power);
    values.push_back(std::strtod(written.c_str(), nullptr));
  }
  for (std::uint64_t biased = 0; biased < 0x7FF; ++biased) {
    values.push_back(fromBits(biased << 52));
    values.push_back(fromBits((biased << 52) | ((std::uint64_t{1} << 52) - 1)));
    values.push_back(fromBits((biased << 52) | 1));
  }
  values.push_back(std::numeric_limits<Real>::denorm_min());
  values.push_back(std::numeric_limits<Real>::min());
  values.push_back(std::numeric_limits<Real>::max());
  for (std::int64_t seconds = 1; seconds <= 65535; ++seconds)
    for (std::int64_t factor : {5400, 144000, 36000})
      values.push_back(static_cast<Real>(factor) / static_cast<Real>(seconds));
  std::mt19937_64 random(29);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
  for (int count = 0; count < 100000; ++count) {
    const std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
    values.push_back(fromBits(bits));
    // Subnormal values, and values of the 128-bit way's range, more often than bits give them.
    values.push_back(fromBits(bits >> 12));
    values.push_back(
        fromBits((bits & ((std::uint64_t{1} << 58) - 1)) | (std::uint64_t{0x3E} << 56)));
  }
  expectDigitsOfTheLibrary(values);
}

}  // namespace
