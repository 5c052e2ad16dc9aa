#pragma once

// How the start of the run and the end of a statement reach the text files. Internal to the
// runtime.

#include <cstddef>

// What the text files hand to the console, which lies above them: the screen's texts, and the
// stop when the break ended a wait. The run gives it at its start.
struct ScreenSink {
  // One text written to `screen`, whole.
  void (*show)(const unsigned char* bytes, std::size_t count);
  // Ends the run as the interrupt key does; does not return.
  void (*stopOnBreak)();
};

// The text files as a run starts: `screen` open and sending its texts to `sink`, no device
// output held.
void startTextFiles(ScreenSink sink);
// Hands every character device written in this statement the bytes its buffer holds, and
// forgets them.
void handOverDeviceOutput();
// Set by every write to a text file; a statement that wrote nothing has nothing to hand over.
extern bool textWrittenThisStatement;
