#pragma once

// The character sets that the C library's converter knew when the project was built, as tables
// from code page 852 bytes to the set's own bytes, and from the set's bytes to the characters
// they stand for. The programs link statically, and a static
// program cannot load the converter's modules soundly, so the conversion is done at build time.

#include <array>
#include <cstddef>
#include <cstdint>

// One name of a character set, as the converter spells it (upper case), with its table. The
// name is held in place, not pointed to: a position-independent program then has no address to
// fix up for each of the many names at start-up.
struct EightBitSet {
  static constexpr std::size_t NameCapacity = 32;  // with its NUL; longer names are left out
  char name[NameCapacity];                         // sorted by byte value across the list
  std::uint16_t table;                             // index into eightBitTables
  std::uint16_t characters;                        // index into eightBitCharacters
};

using EightBitTable = std::array<unsigned char, 256>;
// For each byte of a set, the character it stands for by itself, or 0 when it stands for none
// (or for one beyond U+FFFF).
using EightBitCharacters = std::array<char16_t, 256>;

// For each code page 852 byte, the set's byte that shows its glyph, or '?' when the set has no
// single byte for it.
extern const EightBitTable eightBitTables[];
extern const EightBitCharacters eightBitCharacters[];
// Every name the converter accepts for converting to it, in strcmp order.
extern const EightBitSet eightBitSets[];
extern const std::size_t eightBitSetCount;

// The set that the converter would open for `codeset` (spelt as a locale name or in any case);
// nullptr when the converter does not know it.
const EightBitSet* findEightBitSet(const char* codeset);
// The table of that set, or nullptr.
const EightBitTable* findEightBitTable(const char* codeset);
