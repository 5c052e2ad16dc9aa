#pragma once

// The nine-pin program's run, step by step in the order of its reports, over the game's data in
// score_table.h. The program's main and the fuzz target both run it.

// The whole run, from the start-up to the end of the process.
[[noreturn]] void runNinepins();
