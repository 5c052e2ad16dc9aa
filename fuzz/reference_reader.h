#pragma once

// A small reader of input-file bytes built straight from the line rules, kept apart from the
// runtime's buffered reader so that the fuzz targets can hold one against the other: lines end
// at CR LF, a lone CR or a lone LF; a Ctrl-Z ends the content; a text keeps 255 bytes; a number
// is the first token of at most 32 bytes above the blank after bytes 0 to 32. A UTF-8 byte order
// mark at the very start is no content, and a text cut inside a UTF-8 character keeps only the
// characters before it. A file that starts with a UTF-16 byte order mark is its UTF-16 text
// turned into UTF-8 whole, each lone surrogate and an odd last byte as U+FFFD.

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
  // Appended, not added: g++ 12 takes a literal plus a string for an overlapping copy.
  std::string text = negative ? "-" : "";
  text += rest;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// UTF-8 by the values it encodes: a first byte of 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx and
// its continuation bytes 10xxxxxx, for a value in the range of its length (no overlong form)
// that is no surrogate and at most U+10FFFF.
inline std::size_t sequenceLength(unsigned char first) {
  if (first < 0x80) return 1;
  if ((first & 0xE0) == 0xC0) return 2;
  if ((first & 0xF0) == 0xE0) return 3;
  if ((first & 0xF8) == 0xF0) return 4;
  return 0;
}

inline bool encodesValidly(std::string_view sequence) {
  const std::size_t length = sequence.size();
  if (length == 0 || sequenceLength(static_cast<unsigned char>(sequence[0])) != length)
    return false;
  static constexpr unsigned firstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t value = static_cast<unsigned char>(sequence[0]) & firstBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(sequence[i]);
    if ((byte & 0xC0) != 0x80) return false;
    value = value << 6 | (byte & 0x3F);
  }
  return value >= smallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// The bytes a text loses when it was cut right before `next`: the start of a character at its
// end that `next` goes on with in some valid way, when all before it is valid UTF-8.
inline std::size_t cutCharacter(const std::string& text, unsigned char next) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
    if (length == 0) return 0;
    if (at + length > text.size()) {
      // Completed with the lowest and with the highest continuation bytes.
      std::string low = text.substr(at) + static_cast<char>(next);
      std::string high = low;
      while (low.size() < length) {
        low += static_cast<char>(0x80);
        high += static_cast<char>(0xBF);
      }
      return encodesValidly(low) || encodesValidly(high) ? text.size() - at : 0;
    }
    if (!encodesValidly(std::string_view(text).substr(at, length))) return 0;
    at += length;
  }
  return 0;
}

inline void appendUtf8(std::string& text, char32_t value) {
  if (value < 0x80) {
    text += static_cast<char>(value);
  } else if (value < 0x800) {
    text += static_cast<char>(0xC0 | value >> 6);
    text += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    text += static_cast<char>(0xE0 | value >> 12);
    text += static_cast<char>(0x80 | (value >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | value >> 18);
    text += static_cast<char>(0x80 | (value >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (value >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (value & 0x3F));
  }
}

// The UTF-16 code units after the mark, whole file at once.
inline std::string utf16ToUtf8(const unsigned char* bytes, std::size_t size, bool bigEndian) {
  std::string text;
  auto unit = [&](std::size_t at) -> char32_t {
    return bigEndian ? char32_t{bytes[at]} << 8 | bytes[at + 1]
                     : char32_t{bytes[at + 1]} << 8 | bytes[at];
  };
  std::size_t at = 2;
  for (; at + 2 <= size; at += 2) {
    const char32_t first = unit(at);
    if (first >= 0xD800 && first <= 0xDBFF && at + 4 <= size) {
      const char32_t second = unit(at + 2);
      if (second >= 0xDC00 && second <= 0xDFFF) {
        appendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        at += 2;
        continue;
      }
    }
    appendUtf8(text, first >= 0xD800 && first <= 0xDFFF ? 0xFFFD : first);
  }
  if (at < size) appendUtf8(text, 0xFFFD);
  return text;
}

class Reader {
 public:
  static constexpr std::size_t TextLimit = 255;
  static constexpr std::size_t TokenLimit = 32;

  // Everything from the first Ctrl-Z on is out of reach: no rule ever consumes one.
  Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes) {
    if (size >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
      converted_ = utf16ToUtf8(bytes, size, bytes[0] == 0xFE);
      isUtf16_ = true;
      bytes_ = reinterpret_cast<const unsigned char*>(converted_.data());
      size = converted_.size();
      bytes = bytes_;
    }
    const void* mark = std::memchr(bytes, 26, size);
    end_ = mark ? static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - bytes) : size;
    if (!isUtf16_ && end_ >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) at_ = 3;
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Bytes of the text consumed: of the file's own bytes unless it is UTF-16.
  std::size_t consumed() const { return at_; }
  bool isUtf16() const { return isUtf16_; }
  bool atEnd() const { return at_ >= end_; }
  bool atEndAfterBlanks() {
    skipBlanks();
    return atEnd();
  }
  std::string textLine() {
    std::string line;
    while (!atEnd() && line.size() < TextLimit && !isLineEnd(bytes_[at_]))
      line += static_cast<char>(bytes_[at_++]);
    if (line.size() == TextLimit && !atEnd())
      line.resize(line.size() - cutCharacter(line, bytes_[at_]));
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

  std::string converted_;  // a UTF-16 file's text
  bool isUtf16_ = false;
  const unsigned char* bytes_;
  std::size_t end_ = 0;
  std::size_t at_ = 0;
};

}  // namespace reference
