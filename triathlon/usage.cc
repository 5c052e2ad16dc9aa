// What the command line tells about the program (see run/arguments.h).

#include "triathlon/usage.h"

// Holds the program's name and its help text, one literal joined from adjacent pieces, so each
// line needs its own \n. The text repeats file names and behaviour that the code sets elsewhere,
// such as triatlon.ki, and has to be changed along with them.
const ProgramUsage programUsage{
    "triathlon",
    "Usage: triathlon\n"
    "       triathlon --help | --version\n"
    "\n"
    "Evaluates one triathlon in the current folder. Reads the competitors from\n"
    "triatlon.be, shows the podium and the winner's average speeds on the terminal\n"
    "in Hungarian, writes every total time to triatlon.ki and the slowest competitor\n"
    "of each discipline to reszer.ki (both files are overwritten), then waits for\n"
    "Enter. The files are plain text, code page 852 or UTF-8. A failure ends the run\n"
    "with a one-line report and its number as the exit status.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual page: man triathlon (in Hungarian: man -L hu triathlon).\n"};
