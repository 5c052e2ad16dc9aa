#pragma once

// The command line. A run takes no arguments, or "--plain" alone for a run without a terminal.
// "--help" or "--version" as the only argument is answered on standard output with exit status
// 0 (and "/?" as "--help" where the system's users expect it); anything else is refused with one
// line on standard error and exit status 64 (EX_USAGE), since 2 already means a missing file.
// Either answer ends the process before the console is set up: no terminal mode changes, nothing
// reaches the screen, and no file is opened.

#include <string_view>

// What the command line tells about a program; each program has its own.
struct ProgramUsage {
  std::string_view name;  // the command's name, as --version and the refusal show it
  // The --help text, every line ended by "\n"; the lines that say where the manual pages are
  // follow it, as the system has them.
  std::string_view help;
  std::string_view hungarianHelp;  // the same in Hungarian, UTF-8
};

// Returns only when the command line asks for a run: no argument, or "--plain" alone, which
// makes it a run without a terminal (see runWithoutTerminal). `usage` names the program and gives
// its --help texts; the Hungarian one answers when the locale's language is Hungarian.
void answerCommandLine(int argc, const char* const* argv, const ProgramUsage& usage);
