#pragma once

// What the command line tells about the program: its name and its --help text.

#include "run/arguments.h"

extern const ProgramUsage programUsage;
