#pragma once

// A valid UTF-8 text as the bytes of a UTF-16 file, for tests of files that Windows editors and
// PowerShell write.

#include <cstdint>
#include <string>

enum class Utf16Order : std::uint8_t { LittleEndian, BigEndian };

// The text's characters as UTF-16 code units, a surrogate pair for each beyond U+FFFF.
std::string utf16Units(const std::string& utf8, Utf16Order order);
// The same after the byte order mark, as such a file starts.
std::string utf16File(const std::string& utf8, Utf16Order order);
