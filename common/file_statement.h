#pragma once

// How the end of a statement reaches the text files. Internal to common/.

// Hands a character device written in this statement the bytes its buffer holds, and forgets it.
void handOverDeviceOutput();
// Forgets the file last written without writing it: the run is stopping, and a stop hook in a
// test may unwind the file away.
void forgetLastWrittenFile();
