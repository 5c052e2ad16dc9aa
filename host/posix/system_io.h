#pragma once

// The system calls behind the host's file bytes: opening by the text files' rules, block reads
// and whole writes through interruptions, closing. Errors come back as errno values.
//
// A call that waits (an open of a FIFO that has no other end yet, a read or write of one, or of
// a device) is taken up again after a signal's interruption unless `endsWait` says the run is to
// stop: the call then gives EINTR. A temporary refusal (EAGAIN) of an open, of the file's status
// or of its emptying is tried again, with the same test.

#include <sys/types.h>

#include <cstddef>

namespace system_io {

// Asked after each interruption; true ends the wait. None: every interruption is taken up again.
using WaitEnd = bool (*)();

// Which file a regular file is, whatever name or link it was opened by.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What the caller does about a regular file that an open for writing is about to create or
// empty. `begins` is asked just before, with the file's identity (none for a file about to be
// created), and may refuse it: the open then fails with EACCES and the file stays untouched.
// `undone` is told when the open gives the file up after `begins` said yes.
struct FileChange {
  bool (*begins)(const FileIdentity* existing);
  void (*undone)();
};

// An existing file for reading: a handle, or -errno; a directory is refused with -EISDIR.
// `regularFile`, when given, gets the identity of a regular file opened and is set to no file
// (inode 0 of device 0) for anything else.
int openForReading(const char* name, WaitEnd endsWait = nullptr,
                   FileIdentity* regularFile = nullptr);
// A file for writing, created or emptied: a handle, or -errno. A directory is refused with
// -EISDIR, an existing regular file without write permission with -EACCES, and left untouched.
// `isDevice`: the handle is no regular file.
int openForWriting(const char* name, bool& isDevice, WaitEnd endsWait = nullptr,
                   const FileChange* change = nullptr);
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
