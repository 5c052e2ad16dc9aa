#pragma once

// Between the two halves of the real host: the terminal's signal handlers (terminal_modes.cc)
// install the handler of the interrupt key, whose flag the wait for input (input_wait.cc) reads.

namespace host {

// The SIGINT handler: sets the break flag.
void onBreak(int signal);

}  // namespace host
