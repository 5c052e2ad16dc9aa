// Build-time tool: asks the C library, in its UTF-8 locale, how many columns each character
// takes, and prints the runs of characters whose width is not 1 as C++ source.

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>

#include "tools/generated_source.h"

namespace {

constexpr char32_t LastCharacter = 0x10FFFF;

bool isSurrogate(char32_t character) {
  return character >= 0xD800 && character <= 0xDFFF;
}

int widthOf(char32_t character) {
  if (isSurrogate(character)) return -1;
  const int width = ::wcwidth(static_cast<wchar_t>(character));
  return width < 0 ? -1 : width;
}

}  // namespace

// Writes the source to the file named by its argument, whole or not at all.
int main(int argc, char** argv) {
  if (argc != 2) {
    (void)std::fputs("usage: character_widths_gen OUTPUT.cc\n", stderr);
    return 2;
  }
  // C.UTF-8 is built into the C library; the others are tried where it is older.
  const char* locale = nullptr;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if ((locale = std::setlocale(LC_CTYPE, name)) != nullptr) break;
  if (locale == nullptr || ::wcwidth(0x4E00) != 2 || ::wcwidth(0x0301) != 0) {
    (void)std::fputs("character_widths_gen: no UTF-8 locale with character widths\n", stderr);
    return 1;
  }

  std::string source =
      "// Generated at build time by character_widths_gen from the C library's widths.\n\n"
      "#include \"chars/character_width_ranges.h\"\n\n"
      "const CharacterWidthRange characterWidthRanges[] = {\n";
  std::size_t count = 0;
  char32_t character = 0;
  while (character <= LastCharacter) {
    const int width = widthOf(character);
    char32_t last = character;
    while (last < LastCharacter && widthOf(last + 1) == width) ++last;
    if (width != 1) {
      char line[64];
      const int length =
          std::snprintf(line, sizeof line, "    {0x%X, 0x%X, %d},\n",
                        static_cast<unsigned>(character), static_cast<unsigned>(last), width);
      // A cut line would build a table that compiles and lies.
      if (length < 0 || static_cast<std::size_t>(length) >= sizeof line) return 1;
      source += line;
      ++count;
    }
    character = last + 1;
  }
  source += "};\n\nconst std::size_t characterWidthRangeCount = " + std::to_string(count) + ";\n";

  return writeGeneratedSource(argv[1], source);
}
