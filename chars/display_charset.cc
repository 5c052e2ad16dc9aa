/*
 * Turns screen bytes and characters into terminal bytes, through a UTF-8 table built at compile
 * time or through tables filled when an 8-bit set is chosen. chooseCodeset reads the locale name,
 * and useEnvironment acts on it, with UTF-8 in force until useEightBit has found a set. After that
 * the encoding methods go by utf8_ alone. fromLocal does not look at that flag: its table has a
 * meaning only once useEightBit has succeeded.
 */
#include "chars/display_charset.h"

#include <array>
#include <cstring>

#include "chars/cp852.h"
#include "chars/eight_bit_tables.h"

namespace {

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares codeset names as locale names spell them: case and "-" or "_" do not count.
bool sameCodeset(const char* name, const char* wanted) {
  while (true) {
    while (*name == '-' || *name == '_') ++name;
    while (*wanted == '-' || *wanted == '_') ++wanted;
    // The closing NUL is compared like any other byte, so a name that is only the beginning of the
    // other fails here: "utf" against "utf8" compares NUL with '8'. "UTF-8" matches, its dash
    // having been skipped.
    if (asciiLower(*name) != asciiLower(*wanted)) return false;
    if (*name == '\0') return true;
    ++name;
    ++wanted;
  }
}

const char* firstNonEmpty(const char* a, const char* b, const char* c) {
  for (const char* value : {a, b, c})
    if (value != nullptr && value[0] != '\0') return value;
  return nullptr;
}

}  // namespace

bool namesUtf8(const char* codeset) {
  return sameCodeset(codeset, "utf8");
}

CodesetChoice chooseCodeset(const char* lcAll, const char* lcCtype, const char* lang) {
  CodesetChoice choice;
  const char* locale = firstNonEmpty(lcAll, lcCtype, lang);
  // Terminals are UTF-8 nowadays, so the C locale and an unset environment mean UTF-8 too.
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
    return choice;
  const char* dot = std::strchr(locale, '.');
  if (dot != nullptr) {
    const char* codeset = dot + 1;
    const std::size_t length = std::strcspn(codeset, "@");
    // An empty codeset ("hu_HU.") or one longer than 47 bytes goes on to FromLocale with the name
    // still empty. In "hu_HU.iso88592@euro" the length is 8, up to the "@".
    if (length > 0 && length <= CodesetChoice::NameCapacity) {
      std::memcpy(choice.name.data(), codeset, length);
      choice.name[length] = '\0';
      choice.source = namesUtf8(choice.name.data()) ? CodesetSource::Utf8 : CodesetSource::Named;
      if (choice.source == CodesetSource::Utf8) choice.name[0] = '\0';
      return choice;
    }
  }
  choice.source = CodesetSource::FromLocale;
  return choice;
}

namespace {

constexpr std::size_t utf8Form(char32_t character, unsigned char* out) {
  if (character < 0x80) {
    out[0] = static_cast<unsigned char>(character);
    return 1;
  }
  if (character < 0x800) {
    // For U+0151, 0x151 >> 6 is 5 and the low six bits are 0x11, which gives C5 91.
    out[0] = static_cast<unsigned char>(0xC0 | (character >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return 2;
  }
  if (character < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (character >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (character >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((character >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (character & 0x3F));
  return 4;
}

// Built while compiling: choosing UTF-8 costs nothing at start-up.
constexpr GlyphForms utf8Forms = [] {
  GlyphForms forms{};
  for (int byte = 0; byte < 256; ++byte) {
    GlyphForm& form = forms[byte];
    form.count = static_cast<std::uint8_t>(
        utf8Form(cp852::glyphOf(static_cast<unsigned char>(byte)), form.bytes.data()));
  }
  return forms;
}();

}  // namespace

std::size_t encodeUtf8(char32_t character, unsigned char* out) {
  return utf8Form(character, out);
}

void DisplayCharset::useUtf8() {
  utf8_ = true;
}

bool DisplayCharset::useEightBit(const char* codeset) {
  const EightBitSet* set = findEightBitSet(codeset);
  // Nothing has been changed up to here, so an unknown name leaves the earlier choice whole.
  if (set == nullptr) return false;
  const EightBitTable toLocal = eightBitTableOf(*set);
  // Starts true; one byte from 32 to 126 that the set shows differently is enough to clear it.
  asciiAsItself_ = true;
  for (int byte = 0; byte < 256; ++byte) {
    eightBitForms_[byte] = GlyphForm{{toLocal[byte]}, 1};
    if (byte >= 32 && byte < 127 && toLocal[byte] != byte) asciiAsItself_ = false;
  }
  set_ = set;
  // Entries of a set chosen earlier must go, since the loop below writes only where the new set
  // has a glyph. A glyph that the set lacks is '?' (63) in toLocal, below 128, and so makes no
  // entry.
  fromLocal_.fill(None);
  // A byte of the set typed back stands for the last code page 852 byte shown as it.
  for (int byte = 32; byte < 256; ++byte)
    if (toLocal[byte] >= 128) fromLocal_[toLocal[byte] - 128] = static_cast<std::int16_t>(byte);
  utf8_ = false;
  return true;
}

void DisplayCharset::useEnvironment(const LocaleEnvironment& environment) {
  // Done first, so that each early return and each failed lookup below ends in UTF-8.
  useUtf8();
  CodesetChoice choice = chooseCodeset(environment.lcAll, environment.lcCtype, environment.lang);
  if (choice.source == CodesetSource::Utf8) return;
  // A named codeset that no table knows does not end the search: the locale itself is asked next.
  if (choice.source == CodesetSource::Named && useEightBit(choice.name.data())) return;
  // Only an unusual locale name costs loading the locale: the C library names its codeset.
  std::array<char, 64> codeset{};
  if (environment.codesetOfLocale != nullptr &&
      environment.codesetOfLocale(codeset.data(), codeset.size()) && !namesUtf8(codeset.data()))
    useEightBit(codeset.data());
}

const GlyphForms& DisplayCharset::forms() const {
  return utf8_ ? utf8Forms : eightBitForms_;
}

std::size_t DisplayCharset::encode(unsigned char byte, unsigned char* out) const {
  const GlyphForm& form = forms()[byte];
  std::memcpy(out, form.bytes.data(), form.count);
  return form.count;
}

bool DisplayCharset::fromLocal(unsigned char local, unsigned char& byte) const {
  // The table begins at local byte 128, so 0xF5 (245) is looked up at index 117. When the answer
  // is false, `byte` keeps its value.
  if (local < 128 || fromLocal_[local - 128] == None) return false;
  byte = static_cast<unsigned char>(fromLocal_[local - 128]);
  return true;
}

std::int16_t DisplayCharset::localByteOf(char32_t character) const {
  // In the set's table 0 marks a byte that stands for no character; a search for 0 would take such
  // a gap for a match.
  if (character == 0 || set_ == nullptr) return None;
  // The lowest matching byte wins. This walks the set for each character, while screen bytes go
  // through the ready table of forms().
  for (int local = 0; local < 256; ++local)
    if (eightBitCharacter(*set_, static_cast<unsigned char>(local)) == character)
      return static_cast<std::int16_t>(local);
  return None;
}

bool DisplayCharset::hasCharacter(char32_t character) const {
  return utf8_ || localByteOf(character) != None;
}

std::size_t DisplayCharset::encodeCharacter(char32_t character, unsigned char* out) const {
  if (utf8_) return encodeUtf8(character, out);
  const std::int16_t local = localByteOf(character);
  out[0] = local == None ? '?' : static_cast<unsigned char>(local);
  return 1;
}
