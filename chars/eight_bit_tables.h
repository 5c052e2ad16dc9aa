#pragma once

// The character sets that the C library's converter knew when the project was built: for each,
// the character that each of its bytes stands for, and the byte that shows each code page 852
// glyph. The programs link statically, and a static program cannot load the converter's modules
// soundly, so the conversion is done at build time.
//
// The tables are held small: the characters in blocks of 16 bytes that the sets share (most
// sets agree on ASCII and on many blocks above it), and the bytes showing each glyph derived at
// run time from the characters, with the few places where the converter does otherwise listed.
// Names and tables are found by offsets and indexes, not pointers: a position-independent
// program then has no address to fix up for each of them at start-up.

#include <array>
#include <cstddef>
#include <cstdint>

// One name of a character set, as the converter spells it (upper case).
struct EightBitSet {
  static constexpr std::size_t NameCapacity = 32;  // with its NUL; longer names are left out
  std::uint16_t name;        // offset into eightBitNames; sorted by byte value across the list
  std::uint16_t characters;  // index into eightBitCharacterBlockIndexes
  std::uint16_t exceptions;  // index into eightBitExceptionStarts
};

// Where the converter shows a code page 852 byte otherwise than by the first byte of the set
// that stands for its glyph.
struct EightBitException {
  unsigned char byte;   // code page 852
  unsigned char local;  // the set's byte that shows it, or '?'
};

static constexpr std::size_t EightBitBlock = 16;

// For each code page 852 byte, the set's byte that shows its glyph, or '?' when the set has no
// single byte for it.
using EightBitTable = std::array<unsigned char, 256>;
// For each byte of a set, the character it stands for by itself, or 0 when it stands for none
// (or for one beyond U+FFFF).
using EightBitCharacters = std::array<char16_t, 256>;

extern const char eightBitNames[];
// Every name the converter accepts for converting to it, in strcmp order.
extern const EightBitSet eightBitSets[];
extern const std::size_t eightBitSetCount;
extern const std::uint16_t eightBitCharacterBlockIndexes[][256 / EightBitBlock];
extern const char16_t eightBitCharacterBlocks[][EightBitBlock];
// The exceptions of list i run from eightBitExceptionStarts[i] to eightBitExceptionStarts[i + 1].
extern const std::uint16_t eightBitExceptionStarts[];
extern const EightBitException eightBitExceptions[];

inline const char* eightBitSetName(const EightBitSet& set) {
  return eightBitNames + set.name;
}

// The character that the set's byte `local` stands for, or 0.
inline char16_t eightBitCharacter(const EightBitSet& set, unsigned char local) {
  return eightBitCharacterBlocks
      [eightBitCharacterBlockIndexes[set.characters][local / EightBitBlock]][local % EightBitBlock];
}

EightBitCharacters eightBitCharactersOf(const EightBitSet& set);
EightBitTable eightBitTableOf(const EightBitSet& set);

// The set that the converter would open for `codeset` (spelt as a locale name or in any case);
// nullptr when the converter does not know it.
const EightBitSet* findEightBitSet(const char* codeset);
