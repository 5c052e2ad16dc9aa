// Build-time tool: asks the C library's converter, for every character set it lists, which byte
// of that set shows each code page 852 glyph and which character each byte of the set stands
// for, and prints the tables as C++ source.

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chars/cp852.h"
#include "chars/eight_bit_tables.h"
#include "tools/generated_source.h"
#include "tools/single_byte_conversion.h"

namespace {

using Table = std::array<unsigned char, 256>;
using Characters = std::array<char16_t, 256>;

// The names of `iconv --list`, without their "//".
std::vector<std::string> listedNames() {
  std::vector<std::string> names;
  // A fixed command of the build machine's own tools; nothing from outside reaches it.
  FILE* list = popen("iconv --list", "r");  // NOLINT(cert-env33-c)
  if (list == nullptr) return names;
  std::string name;
  for (int c = std::fgetc(list);; c = std::fgetc(list)) {
    if (c == EOF || c == ',' || c == '\n' || c == ' ') {
      while (!name.empty() && name.back() == '/') name.pop_back();
      if (!name.empty()) names.push_back(name);
      name.clear();
      if (c == EOF) break;
    } else {
      name += static_cast<char>(c);
    }
  }
  if (pclose(list) != 0) names.clear();
  return names;
}

// Only a glyph that is one byte of the set is shown as itself; anything else is "?".
bool tableOf(const std::string& name, Table& table) {
  iconv_t converter = iconv_open(name.c_str(), "UCS-4LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t glyph = cp852::glyphOf(static_cast<unsigned char>(byte));
    unsigned char ucs4[4] = {
        static_cast<unsigned char>(glyph), static_cast<unsigned char>(glyph >> 8),
        static_cast<unsigned char>(glyph >> 16), static_cast<unsigned char>(glyph >> 24)};
    table[byte] = singleByteOf(converter, ucs4, sizeof ucs4);
  }
  iconv_close(converter);
  return true;
}

// The character that each byte of the set stands for by itself; 0 for none, and for one beyond
// U+FFFF, which no 8-bit set has.
Characters charactersOf(const std::string& name) {
  Characters characters{};
  iconv_t converter = iconv_open("UCS-4LE", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return characters;
  for (int byte = 0; byte < 256; ++byte) {
    char local = static_cast<char>(byte);
    char* from = &local;
    std::size_t inLeft = 1;
    unsigned char ucs4[8];
    char* out = reinterpret_cast<char*>(ucs4);
    std::size_t outLeft = sizeof ucs4;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // A converter that holds a letter back for a combining mark that may follow (CP1258, for
    // one) gives it when told that nothing follows.
    const bool converted = iconv(converter, &from, &inLeft, &out, &outLeft) == 0 && inLeft == 0 &&
                           iconv(converter, nullptr, nullptr, &out, &outLeft) == 0 &&
                           sizeof ucs4 - outLeft == 4;
    const char32_t character = static_cast<char32_t>(ucs4[0] | ucs4[1] << 8 | ucs4[2] << 16 |
                                                     static_cast<char32_t>(ucs4[3]) << 24);
    if (converted && character <= 0xFFFF) characters[byte] = static_cast<char16_t>(character);
  }
  iconv_close(converter);
  return characters;
}

// Appends the printf text of `values` by `format`, up to 127 bytes; a longer one would be cut, and
// a table built from it would compile and lie, so the tool stops.
void append(std::string& text, const char* format, auto... values) {
  char piece[128];
  const int length = std::snprintf(piece, sizeof piece, format, values...);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof piece) std::exit(1);
  text += piece;
}

}  // namespace

// Writes the source to the file named by its argument, whole or not at all.
// Writes the source to the file named by its argument, whole or not at all.
int main(int argc, char** argv) {
  if (argc != 2) {
    (void)std::fputs("usage: eight_bit_tables_gen OUTPUT.cc\n", stderr);
    return 2;
  }
  std::vector<std::string> names = listedNames();
  if (names.empty()) {
    (void)std::fputs("eight_bit_tables_gen: iconv --list gave no names\n", stderr);
    return 1;
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  // The characters of each distinct set, as indexes of distinct blocks.
  using Block = std::array<char16_t, EightBitBlock>;
  using BlockIndexes = std::array<std::size_t, 256 / EightBitBlock>;
  std::vector<Block> blocks;
  std::map<Block, std::size_t> blockIndexOf;
  std::vector<BlockIndexes> characterTables;
  std::map<Characters, std::size_t> characterIndexOf;
  // Where the converter shows a byte otherwise than the derivation from the characters does.
  using Exceptions = std::vector<std::pair<int, int>>;
  std::vector<Exceptions> exceptionLists{{}};
  std::map<Exceptions, std::size_t> exceptionIndexOf{{{}, 0}};
  struct Set {
    std::size_t name;
    std::size_t characters;
    std::size_t exceptions;
  };
  std::vector<Set> sets;
  std::string namePool;
  for (const std::string& name : names) {
    if (name.size() >= EightBitSet::NameCapacity) continue;  // no locale spells a set so
    Table table{};
    if (!tableOf(name, table)) continue;
    const Characters characters = charactersOf(name);
    auto [foundCharacters, addedCharacters] =
        characterIndexOf.emplace(characters, characterTables.size());
    if (addedCharacters) {
      BlockIndexes indexes{};
      for (std::size_t block = 0; block < indexes.size(); ++block) {
        Block values{};
        std::copy_n(characters.begin() + block * EightBitBlock, EightBitBlock, values.begin());
        auto [foundBlock, addedBlock] = blockIndexOf.emplace(values, blocks.size());
        if (addedBlock) blocks.push_back(values);
        indexes[block] = foundBlock->second;
      }
      characterTables.push_back(indexes);
    }
    const Table derived = cp852::firstBytesShowing(characters);
    Exceptions exceptions;
    for (int byte = 0; byte < 256; ++byte)
      if (derived[byte] != table[byte]) exceptions.emplace_back(byte, table[byte]);
    auto [foundExceptions, addedExceptions] =
        exceptionIndexOf.emplace(exceptions, exceptionLists.size());
    if (addedExceptions) exceptionLists.push_back(exceptions);
    sets.push_back({namePool.size(), foundCharacters->second, foundExceptions->second});
    namePool += name;
    namePool += '\0';
  }
  // The offsets and indexes are 16 bits wide.
  if (namePool.size() > 0xFFFF || blocks.size() > 0xFFFF || characterTables.size() > 0xFFFF ||
      exceptionLists.size() > 0xFFFF) {
    (void)std::fputs("eight_bit_tables_gen: the tables outgrow 16-bit indexes\n", stderr);
    return 1;
  }

  std::string source =
      "// Generated at build time by eight_bit_tables_gen from the C library's converter.\n\n"
      "#include \"chars/eight_bit_tables.h\"\n\n"
      "const char eightBitNames[] =";
  for (std::size_t at = 0; at < namePool.size(); at += std::strlen(&namePool[at]) + 1)
    append(source, "\n    \"%s\\0\"", &namePool[at]);
  source += ";\n\nconst char16_t eightBitCharacterBlocks[][EightBitBlock] = {\n";
  for (const Block& block : blocks) {
    source += "    {";
    for (std::size_t i = 0; i < block.size(); ++i)
      append(source, i == 0 ? "%d" : ",%d", static_cast<int>(block[i]));
    source += "},\n";
  }
  source += "};\n\nconst std::uint16_t eightBitCharacterBlockIndexes[][256 / EightBitBlock] = {\n";
  for (const BlockIndexes& indexes : characterTables) {
    source += "    {";
    for (std::size_t i = 0; i < indexes.size(); ++i)
      append(source, i == 0 ? "%zu" : ",%zu", indexes[i]);
    source += "},\n";
  }
  source += "};\n\nconst EightBitException eightBitExceptions[] = {\n";
  std::string starts = "const std::uint16_t eightBitExceptionStarts[] = {0";
  std::size_t count = 0;
  for (const Exceptions& exceptions : exceptionLists) {
    for (const auto& [byte, local] : exceptions) append(source, "    {%d, %d},\n", byte, local);
    count += exceptions.size();
    append(starts, ", %zu", count);
  }
  if (count == 0) source += "    {0, 0},\n";  // an array of no elements is not C++
  source += "};\n\n" + starts + "};\n\nconst EightBitSet eightBitSets[] = {\n";
  for (const Set& set : sets)
    append(source, "    {%zu, %zu, %zu},\n", set.name, set.characters, set.exceptions);
  append(source, "};\n\nconst std::size_t eightBitSetCount = %zu;\n", sets.size());

  return writeGeneratedSource(argv[1], source);
}
