/*
 * Takes a sign and then a "$" off the token and hands the rest to a decimal or a hexadecimal
 * reader. Either reader gives nothing at the first character it can't take. The sign is applied
 * last, to unsigned bits, but the decimal limit depends on it too.
 */
#include "text/number_syntax.h"

namespace {

constexpr std::uint32_t MaxHexDigits = 8;
// The magnitude of the most negative value; positive values stop one below it.
constexpr std::uint32_t MaxNegativeMagnitude = 2147483648u;

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::uint32_t> decimalMagnitude(std::string_view digits, bool negative) {
  const std::uint32_t limit = negative ? MaxNegativeMagnitude : MaxNegativeMagnitude - 1;
  std::uint32_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
    // Tested before multiplying, so the sum can't wrap: with limit 2147483647 and digit 8 the
    // quotient is 214748363, and a magnitude of 214748364 is refused.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

std::optional<std::uint32_t> hexPattern(std::string_view digits) {
  std::uint32_t pattern = 0;
  std::uint32_t significant = 0;
  for (char c : digits) {
    const int digit = hexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Leading zeros don't count, and eight counted digits fill the 32 bits, so the shift never
    // loses a set bit.
    if (pattern != 0 || digit != 0) ++significant;
    if (significant > MaxHexDigits) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
  }
  return pattern;
}

}  // namespace

std::optional<std::int32_t> parseInteger(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  const bool hex = !token.empty() && token.front() == '$';
  if (hex) token.remove_prefix(1);
  // Both readers would give 0 for no digits, so "", "-" and "$" must stop here.
  if (token.empty()) return std::nullopt;

  const std::optional<std::uint32_t> bits =
      hex ? hexPattern(token) : decimalMagnitude(token, negative);
  if (!bits) return std::nullopt;
  // Unsigned negation wraps, so "-$80000000" stays the most negative value.
  const std::uint32_t result = negative ? 0u - *bits : *bits;
  return static_cast<std::int32_t>(result);
}
