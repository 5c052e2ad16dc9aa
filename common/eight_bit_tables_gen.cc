// Build-time tool: asks the C library's converter, for every character set it lists, which byte
// of that set shows each code page 852 glyph, and prints the tables as C++ source.

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/cp852.h"
#include "common/eight_bit_tables.h"
#include "common/single_byte_conversion.h"

namespace {

using Table = std::array<unsigned char, 256>;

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

// Appends the printf text of `values` by `format`, up to 127 bytes.
void append(std::string& text, const char* format, auto... values) {
  char piece[128];
  std::snprintf(piece, sizeof piece, format, values...);
  text += piece;
}

}  // namespace

// Writes the source to the file named by its argument, whole or not at all.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: eight_bit_tables_gen OUTPUT.cc\n", stderr);
    return 2;
  }
  std::vector<std::string> names = listedNames();
  if (names.empty()) {
    std::fputs("eight_bit_tables_gen: iconv --list gave no names\n", stderr);
    return 1;
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  std::vector<Table> tables;
  std::map<Table, std::size_t> indexOf;
  std::vector<std::pair<std::string, std::size_t>> sets;
  for (const std::string& name : names) {
    if (name.size() >= EightBitSet::NameCapacity) continue;  // no locale spells a set so
    Table table{};
    if (!tableOf(name, table)) continue;
    auto [found, added] = indexOf.emplace(table, tables.size());
    if (added) tables.push_back(table);
    sets.emplace_back(name, found->second);
  }

  std::string source =
      "// Generated at build time by eight_bit_tables_gen from the C library's converter.\n\n"
      "#include \"common/eight_bit_tables.h\"\n\n"
      "const EightBitTable eightBitTables[] = {\n";
  for (const Table& table : tables) {
    source += "    {{";
    for (int byte = 0; byte < 256; ++byte) append(source, byte == 0 ? "%d" : ",%d", table[byte]);
    source += "}},\n";
  }
  source += "};\n\nconst EightBitSet eightBitSets[] = {\n";
  for (const auto& [name, table] : sets)
    append(source, "    {\"%s\", %zu},\n", name.c_str(), table);
  append(source, "};\n\nconst std::size_t eightBitSetCount = %zu;\n", sets.size());

  std::string temporary = std::string(argv[1]) + ".part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  bool written =
      out != nullptr && std::fwrite(source.data(), 1, source.size(), out) == source.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
