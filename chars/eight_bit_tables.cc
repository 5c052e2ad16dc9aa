/*
 * Finds a character set by name and unpacks its shared tables. findEightBitSet brings the name to
 * the converter's spelling and searches the sorted list; eightBitTableOf then derives the byte for
 * each glyph from the set's characters and lays the listed exceptions over the result.
 */
#include "chars/eight_bit_tables.h"

#include <algorithm>
#include <cstring>

#include "chars/cp852.h"

namespace {

char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool keptInName(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '-' || c == '.' || c == ',' || c == ':' || c == '/';
}

}  // namespace

const EightBitSet* findEightBitSet(const char* codeset) {
  // The converter's own reading of a name: upper case, bytes it does not use dropped, and what
  // follows "//" (its options) left out. An empty name stands for the C locale's set.
  char name[64];
  std::size_t length = 0;
  for (const char* c = codeset; *c != '\0'; ++c) {
    if (!keptInName(*c)) continue;
    // Leaves room for the NUL: a name with more than 63 kept characters counts as unknown.
    if (length + 1 >= sizeof name) return nullptr;
    name[length++] = asciiUpper(*c);
  }
  name[length] = '\0';
  // "iso-8859-2//translit" ends up as "ISO-8859-2". The cut comes before the test for an empty
  // name, so a name of options alone also gets the default set.
  if (char* options = std::strstr(name, "//")) *options = '\0';
  const char* wanted = name[0] == '\0' ? "ANSI_X3.4-1968" : name;

  // The set, if present, lies in [low, high). This relies on the list being in strcmp order.
  std::size_t low = 0;
  std::size_t high = eightBitSetCount;
  while (low < high) {
    std::size_t middle = low + (high - low) / 2;
    int order = std::strcmp(eightBitSetName(eightBitSets[middle]), wanted);
    if (order == 0) return &eightBitSets[middle];
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return nullptr;
}

EightBitCharacters eightBitCharactersOf(const EightBitSet& set) {
  EightBitCharacters characters;
  for (std::size_t block = 0; block < 256 / EightBitBlock; ++block)
    std::copy_n(eightBitCharacterBlocks[eightBitCharacterBlockIndexes[set.characters][block]],
                EightBitBlock, characters.begin() + block * EightBitBlock);
  return characters;
}

EightBitTable eightBitTableOf(const EightBitSet& set) {
  // The exceptions must come second, as they overwrite derived entries. The end of a list is the
  // start of the next, so the last list needs a closing entry too.
  EightBitTable table = cp852::firstBytesShowing(eightBitCharactersOf(set));
  for (std::uint16_t i = eightBitExceptionStarts[set.exceptions];
       i < eightBitExceptionStarts[set.exceptions + 1]; ++i)
    table[eightBitExceptions[i].byte] = eightBitExceptions[i].local;
  return table;
}
