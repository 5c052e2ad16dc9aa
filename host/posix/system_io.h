#pragma once

// The system calls behind the host's file bytes: opening by the text files' rules, block reads
// and whole writes through interruptions, closing. Errors come back as errno values.
//
// A call that waits (an open of a FIFO that has no other end yet, a read or write of one, or of
// a device) is taken up again after a signal's interruption unless `endsWait` says the run is to
// stop: the call then gives EINTR. A temporary refusal (EAGAIN) of an open, of the file's status
// or of its emptying is tried again, with the same test.

#include <cstddef>

namespace system_io {

// Asked after each interruption; true ends the wait. None: every interruption is taken up again.
using WaitEnd = bool (*)();

// An existing file for reading: a handle, or -errno; a directory is refused with -EISDIR.
int openForReading(const char* name, WaitEnd endsWait = nullptr);
// A file for writing, created or emptied: a handle, or -errno. A directory is refused with
// -EISDIR, an existing regular file without write permission with -EACCES, and left untouched.
// `isDevice`: the handle is no regular file.
int openForWriting(const char* name, bool& isDevice, WaitEnd endsWait = nullptr);
// What the handle has, up to `capacity` bytes, through interruptions (and, on a handle that does
// not block, through waits): the count, 0 at the end of the input, or -errno.
long readSome(int handle, unsigned char* bytes, std::size_t capacity, WaitEnd endsWait = nullptr);
// All of the bytes, through interruptions, partial writes and waits on a handle that does not
// block: 0, or the errno of the failure; a write that stores nothing is ENOSPC. Only
// async-signal-safe calls: fault handlers write their report with it too.
int writeAll(int handle, const unsigned char* bytes, std::size_t count, WaitEnd endsWait = nullptr);
// As much of the bytes as the handle takes without waiting; the rest is dropped. 0, or the errno
// of a failure other than a wait. Only async-signal-safe calls. A handle that is not set not to
// block takes at most one block of PIPE_BUF bytes for each time it is ready: as much as a pipe
// that is ready takes at once.
int writeWithoutWaiting(int handle, const unsigned char* bytes, std::size_t count);
// Releases the handle: 0, or the errno of the failure. An interrupted close has released it.
int close(int handle);

}  // namespace system_io
