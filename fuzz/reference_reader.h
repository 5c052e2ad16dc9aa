#pragma once

// A small reader of input-file bytes built straight from the line rules, kept apart from the
// runtime's buffered reader so that the fuzz targets can hold one against the other: lines end
// at CR LF, a lone CR or a lone LF; a Ctrl-Z ends the content; a text keeps 255 bytes; a number
// is the first token of at most 32 bytes above the blank after bytes 0 to 32.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The integer syntax, from its rules: an optional sign, then decimal digits within the signed
// 32-bit range, or "$" and hexadecimal digits of at most 8 significant ones as a 32-bit pattern
// that "-" negates with wrap-around. Decimal values come from the C library's own conversion.
inline std::optional<std::int32_t> parseNumber(std::string_view token) {
  std::string_view rest = token;
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (!rest.empty() && rest[0] == '$') {
    rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    std::uint64_t pattern = 0;
    int significant = 0;
    for (char c : rest) {
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return std::nullopt;
      if (significant > 0 || digit != 0) ++significant;
      pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
    }
    if (significant > 8) return std::nullopt;
    std::uint32_t bits = static_cast<std::uint32_t>(pattern);
    if (negative) bits = ~bits + 1;
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  if (rest.empty()) return std::nullopt;
  for (char c : rest)
    if (c < '0' || c > '9') return std::nullopt;
  const std::string text = (negative ? "-" : "") + std::string(rest);
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

class Reader {
 public:
  static constexpr std::size_t TextLimit = 255;
  static constexpr std::size_t TokenLimit = 32;

  // Everything from the first Ctrl-Z on is out of reach: no rule ever consumes one.
  Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes) {
    const void* mark = std::memchr(bytes, 26, size);
    end_ = mark ? static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - bytes) : size;
  }

  std::size_t consumed() const { return at_; }
  bool atEnd() const { return at_ >= end_; }
  bool atEndAfterBlanks() {
    skipBlanks();
    return atEnd();
  }
  std::string textLine() {
    std::string line;
    while (!atEnd() && line.size() < TextLimit && !isLineEnd(bytes_[at_]))
      line += static_cast<char>(bytes_[at_++]);
    skipLine();
    return line;
  }
  // The number of the next token; nothing when the token is no number (0 at the end).
  std::optional<std::int32_t> integerLine() {
    skipBlanks();
    if (atEnd()) return 0;
    std::string token;
    while (!atEnd() && token.size() < TokenLimit && bytes_[at_] > 32)
      token += static_cast<char>(bytes_[at_++]);
    const std::optional<std::int32_t> value = parseNumber(token);
    if (value) skipLine();
    return value;
  }

 private:
  static bool isLineEnd(unsigned char byte) { return byte == 13 || byte == 10; }
  void skipBlanks() {
    while (!atEnd() && bytes_[at_] <= 32) ++at_;
  }
  void skipLine() {
    while (!atEnd()) {
      const unsigned char byte = bytes_[at_++];
      if (byte == 10) return;
      if (byte == 13) {
        if (!atEnd() && bytes_[at_] == 10) ++at_;
        return;
      }
    }
  }

  const unsigned char* bytes_;
  std::size_t end_ = 0;
  std::size_t at_ = 0;
};

}  // namespace reference
