#pragma once

// How many columns a terminal gives a character: the C library's own widths, turned into tables
// when the project is built, so nothing is loaded at run time.

namespace character_widths {

// -1 for a character that the C library cannot show (controls, unassigned code points), 0 for
// combining marks and zero-width characters, 2 for East Asian wide and fullwidth characters,
// else 1.
int columnsOf(char32_t character);

}  // namespace character_widths
