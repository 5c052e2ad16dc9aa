#pragma once

// The console's side of a program's run: the screen is the text file `screen` (textfile.h),
// written like any other and shown by the screen rules on the controlling terminal, or as plain
// lines on standard output when the process has none. Here: the clearing of the screen and the
// closing keyboard line.

// Blanks the screen and puts the cursor at the top left.
void clearScreen();
// Reads one edited line from the keyboard (echoed on the screen) and discards it.
void waitForEnter();
