#pragma once

// Between the parts of the real host: the terminal's signal handlers (terminal_modes.cc) install
// the handler of the interrupt key, whose flag the wait for input (input_wait.cc) reads; the file
// bytes (host.cc) stop waiting on the terminal that terminal_modes.cc holds.

namespace host {

// The SIGINT handler: sets the break flag.
void onBreak(int signal);

// The terminal's handle no longer blocks, so a write to it gives what the terminal takes at once.
// Safe in a signal handler.
void stopWaitingOnTerminal();

// Holds off, or lets in again, every signal that ends the run but a crash of the program (the
// ending signals, and those that end it by themselves: SIGUSR1, SIGALRM, the real-time signals
// and the like): one that comes while held acts once let in.
void holdEndsOfTheRun(bool hold);

}  // namespace host
