#pragma once

// The command line. A run takes no arguments. "--help" or "--version" as the only argument is
// answered on standard output with exit status 0; anything else is refused with one line on
// standard error and exit status 64 (EX_USAGE), since 2 already means a missing file. Either
// answer ends the process before the console is set up: no terminal mode changes, nothing
// reaches the screen, and no file is opened.

#include <string_view>

// What the command line tells about a program; each program has its own.
struct ProgramUsage {
  std::string_view name;  // the command's name, as --version and the refusal show it
  std::string_view help;  // the --help text, every line ended by "\n"
};

// Returns only when the command line holds no argument; `usage` names the program and gives its
// --help text.
void answerCommandLine(int argc, const char* const* argv, const ProgramUsage& usage);
