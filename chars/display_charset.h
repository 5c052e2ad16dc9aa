#pragma once

// How the screen's code page 852 bytes and the characters of UTF-8 texts reach the terminal, and
// how typed bytes come back: as UTF-8, or through tables for the 8-bit character set of the
// user's locale.

#include <array>
#include <cstddef>
#include <cstdint>

#include "chars/eight_bit_tables.h"

// Where the terminal's character set is taken from.
enum class CodesetSource : std::uint8_t {
  Utf8,        // UTF-8, also for the C and POSIX locales and an unset environment
  Named,       // the codeset named in the locale name, after its "."
  FromLocale,  // a locale name without a codeset: the C library tells the codeset
};

struct CodesetChoice {
  static constexpr std::size_t NameCapacity = 47;

  CodesetSource source = CodesetSource::Utf8;
  std::array<char, NameCapacity + 1> name{};  // Named: the codeset, NUL-terminated
};

// Chooses by the first non-empty value of LC_ALL, LC_CTYPE and LANG (nullptr counts as unset).
CodesetChoice chooseCodeset(const char* lcAll, const char* lcCtype, const char* lang);

// The locale's environment as the console finds it: the values of LC_ALL, LC_CTYPE and LANG
// (nullptr: unset), and how to learn the codeset of a locale name that names none. That one is
// asked only then, since it costs loading the locale: it puts the codeset, NUL-terminated, into
// `codeset` (cut to `capacity` - 1 bytes), or gives false when the locale is not known.
struct LocaleEnvironment {
  const char* lcAll = nullptr;
  const char* lcCtype = nullptr;
  const char* lang = nullptr;
  bool (*codesetOfLocale)(char* codeset, std::size_t capacity) = nullptr;
};

// True for the spellings of UTF-8 in locale names ("UTF-8", "utf8", ...).
bool namesUtf8(const char* codeset);

// The terminal bytes that show one code page 852 byte's glyph, always 4 bytes to copy at once,
// of which the first `count` count.
struct GlyphForm {
  std::array<unsigned char, 4> bytes{};
  std::uint32_t count = 0;
};
using GlyphForms = std::array<GlyphForm, 256>;

class DisplayCharset {
 public:
  static constexpr std::size_t MaxGlyphBytes = 4;

  // UTF-8, the state a charset starts in.
  void useUtf8();
  // An 8-bit character set that the C library's converter knows by `codeset`; characters it
  // lacks are shown as "?". False, with UTF-8 kept, when the converter does not know the name.
  bool useEightBit(const char* codeset);
  // The character set of the locale environment (see chooseCodeset).
  void useEnvironment(const LocaleEnvironment& environment);

  bool isUtf8() const { return utf8_; }
  // Puts the terminal bytes that show the glyph of `byte` into `out`; gives their count.
  std::size_t encode(unsigned char byte, unsigned char* out) const;
  // The same for every byte, from a table made when the set is chosen.
  const GlyphForms& forms() const;
  // True when the bytes 32 to 126 are shown as themselves.
  bool showsAsciiAsItself() const { return utf8_ || asciiAsItself_; }
  // Puts the terminal bytes that show `character` into `out`; gives their count. An 8-bit set
  // that lacks the character shows "?".
  std::size_t encodeCharacter(char32_t character, unsigned char* out) const;
  // False for a character that an 8-bit set lacks.
  bool hasCharacter(char32_t character) const;
  // 8-bit: the code page 852 byte of a typed byte from 128 up; false when it has none.
  bool fromLocal(unsigned char local, unsigned char& byte) const;

 private:
  static constexpr std::int16_t None = -1;

  bool utf8_ = true;
  bool asciiAsItself_ = false;                 // 8-bit
  GlyphForms eightBitForms_{};                 // 8-bit: each byte's local byte
  std::array<std::int16_t, 128> fromLocal_{};  // for local bytes 128 to 255
  const EightBitSet* set_ = nullptr;  // 8-bit: the set, which tells what each local byte stands for

  // 8-bit: the local byte that stands for `character`, or None.
  std::int16_t localByteOf(char32_t character) const;
};

// Puts the UTF-8 form of `character` into `out` (room for 4 bytes); gives its length.
std::size_t encodeUtf8(char32_t character, unsigned char* out);
