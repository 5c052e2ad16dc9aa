// What the command line tells about the program (see run/arguments.h).

#include "ninepins/usage.h"

// Gives the command-line answers this program's name and its --help text. The strings fill
// ProgramUsage by position, so their order must follow its members. Adjacent literals join into
// one string and are written with no line breaks added, so a piece without its "\n" would run into
// the next.
const ProgramUsage programUsage{
    "ninepins",
    "Usage: ninepins\n"
    "       ninepins --help | --version\n"
    "\n"
    "Evaluates a game of nine-pins in the current folder: five players, four rounds.\n"
    "Reads the rounds from eredm1.txt, eredm2.txt, eredm3.txt and eredm4.txt, shows\n"
    "five reports on the terminal in Hungarian (fault points, pins knocked down, the\n"
    "best result, eliminations, knock-downs of all nine pins), then waits for Enter.\n"
    "It writes no file. The files are plain text, code page 852 or UTF-8. A failure\n"
    "ends the run with a one-line report and its number as the exit status.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual page: man ninepins (in Hungarian: man -L hu ninepins).\n"};
