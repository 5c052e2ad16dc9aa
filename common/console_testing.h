#pragma once

// Test-only console: `screen` output goes to an in-memory screen of the given size instead of a
// terminal, so program steps can be run in-process and their screen read back.

#include <string>

class ScreenModel;

// Sets up the console on an in-memory screen (no terminal, no signal handlers) and opens
// `screen`; the screen starts blank with the cursor at the top left. `waitForEnter` on it takes
// Enter at once and echoes its line end.
void startMemoryConsoleForTesting(int columns, int rows);
// The row's cells as code page 852 bytes, trailing blanks removed.
std::string memoryScreenRow(int row);
// The in-memory screen itself.
const ScreenModel& memoryScreenModel();
// The cursor's column and row.
int memoryCursorColumn();
int memoryCursorRow();
// Bells rung since the memory console started.
int memoryBellCount();
