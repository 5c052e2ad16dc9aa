#pragma once

// UTF-8 as it comes in input files: whether a text is UTF-8 at all, its characters one by one,
// and the part of a character that a cut at the text's capacity leaves at its end.

#include <cstddef>
#include <string_view>

namespace utf8 {

// True when the text from `position`, a byte beyond ASCII, to its end is valid UTF-8.
bool isUtf8From(std::string_view text, std::size_t position);

// True when the text as a whole is valid UTF-8 (RFC 3629: shortest forms only, no surrogates,
// nothing above U+10FFFF) and holds at least one character beyond ASCII. Every other text is
// code page 852. Inline up to its first byte beyond ASCII: most texts shown have none, and the
// call would cost as much as their scan.
inline bool isUtf8Text(std::string_view text) {
  for (std::size_t position = 0; position < text.size(); ++position)
    if (static_cast<unsigned char>(text[position]) >= 0x80) return isUtf8From(text, position);
  return false;
}

// The character that starts at `position` of a valid UTF-8 text; `position` moves past it.
char32_t nextCharacter(std::string_view text, std::size_t& position);

// A text cut at its capacity, with `next` the first byte left behind: the length of the start of
// a character at its end that `next` goes on with, when all before it is valid UTF-8; else 0.
std::size_t cutCharacterLength(std::string_view kept, unsigned char next);

}  // namespace utf8
