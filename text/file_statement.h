#pragma once

// How the start of the run and the end of a statement reach the text files. Internal to the runtime.

// The text files as a run starts: `screen` open, no device output held.
void startTextFiles();
// Hands every character device written in this statement the bytes its buffer holds, and
// forgets them.
void handOverDeviceOutput();
// Set by every write to a text file; a statement that wrote nothing has nothing to hand over.
extern bool textWrittenThisStatement;
