#include "host/posix/system_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace system_io {
namespace {

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY;
constexpr mode_t NewFileMode = 0666;  // narrowed by the umask

// Whether a failed call is worth making again: an interruption, or a refusal for now, unless
// the run is to stop (errno is then EINTR).
bool tryAgain(WaitEnd endsWait) {
  if (errno != EINTR && errno != EAGAIN) return false;
  if (endsWait == nullptr || !endsWait()) return true;
  errno = EINTR;
  return false;
}

int openRetrying(const char* name, int flags, WaitEnd endsWait) {
  int handle;
  do handle = ::open(name, flags, NewFileMode);
  while (handle < 0 && tryAgain(endsWait));
  return handle;
}

bool statusRetrying(int handle, struct stat& info, WaitEnd endsWait) {
  int result;
  do result = ::fstat(handle, &info);
  while (result != 0 && tryAgain(endsWait));
  return result == 0;
}

bool emptyRetrying(int handle, WaitEnd endsWait) {
  int result;
  do result = ::ftruncate(handle, 0);
  while (result != 0 && tryAgain(endsWait));
  return result == 0;
}

// Gives up a handle just opened: `error` comes back. close is not retried on EINTR: the handle
// is released even then, and a retry could close a handle opened since.
int giveUp(int handle, int error) {
  ::close(handle);
  return -error;
}

void tellUndone(const FileChange* change) {
  if (change == nullptr) return;
  const int savedErrno = errno;
  change->undone();
  errno = savedErrno;
}

// Opens an existing file for writing, or creates it; `created` tells which. Created files are
// never refused for their permission bits, whatever the umask made of them. A file is created
// only once `change` has begun (it never refuses a new one).
int openOrCreateForWriting(const char* name, bool& created, WaitEnd endsWait,
                           const FileChange* change) {
  created = false;
  int handle = openRetrying(name, O_WRONLY | OpenFlags, endsWait);
  if (handle >= 0 || errno != ENOENT) return handle;
  if (change != nullptr && !change->begins(nullptr)) {
    errno = EACCES;
    return -1;
  }
  created = true;
  handle = openRetrying(name, O_WRONLY | O_CREAT | O_EXCL | OpenFlags, endsWait);
  if (handle >= 0) return handle;
  tellUndone(change);
  if (errno != EEXIST) return handle;
  // A symbolic link to nothing yet, or a file that appeared meanwhile: open it as it is now, and
  // treat it as an existing file.
  created = false;
  return openRetrying(name, O_WRONLY | O_CREAT | OpenFlags, endsWait);
}

// Waits until the handle can take (or give) bytes again; false when the wait itself fails, or
// when an interruption ends it (errno EINTR).
bool awaitReady(int handle, short events, WaitEnd endsWait) {
  pollfd watched{handle, events, 0};
  if (::poll(&watched, 1, -1) >= 0) return true;
  return errno == EINTR && (endsWait == nullptr || !endsWait());
}

}  // namespace

int openForReading(const char* name, WaitEnd endsWait, FileIdentity* regularFile) {
  const int handle = openRetrying(name, O_RDONLY | OpenFlags, endsWait);
  if (handle < 0) return -errno;
  struct stat info;
  if (!statusRetrying(handle, info, endsWait)) return giveUp(handle, errno);
  // The host opens a directory for reading; it is no text file.
  if (S_ISDIR(info.st_mode)) return giveUp(handle, EISDIR);
  if (regularFile != nullptr)
    *regularFile = S_ISREG(info.st_mode) ? FileIdentity{info.st_dev, info.st_ino} : FileIdentity{};
  return handle;
}

int openForWriting(const char* name, bool& isDevice, WaitEnd endsWait, const FileChange* change) {
  bool created = false;
  const int handle = openOrCreateForWriting(name, created, endsWait, change);
  if (handle < 0) return -errno;
  struct stat info;
  if (!statusRetrying(handle, info, endsWait)) {
    if (created) tellUndone(change);
    return giveUp(handle, errno);
  }
  const bool regular = S_ISREG(info.st_mode);
  if (S_ISDIR(info.st_mode)) return giveUp(handle, EISDIR);
  if (regular && !created) {
    // A read-only file stays untouched even for a user whom the host lets write it anyway.
    if ((info.st_mode & 0222) == 0) return giveUp(handle, EACCES);
    const FileIdentity identity{info.st_dev, info.st_ino};
    if (change != nullptr && !change->begins(&identity)) return giveUp(handle, EACCES);
    if (!emptyRetrying(handle, endsWait)) {
      tellUndone(change);
      return giveUp(handle, errno);
    }
  }
  isDevice = !regular;
  return handle;
}

long readSome(int handle, unsigned char* bytes, std::size_t capacity, WaitEnd endsWait) {
  while (true) {
    const ssize_t count = ::read(handle, bytes, capacity);
    if (count >= 0) return count;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!awaitReady(handle, POLLIN, endsWait)) return -errno;
    } else if (errno != EINTR || (endsWait != nullptr && endsWait())) {
      return -errno;
    }
  }
}

int writeAll(int handle, const unsigned char* bytes, std::size_t count, WaitEnd endsWait) {
  while (count > 0) {
    const ssize_t written = ::write(handle, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
      // A write that a signal cut short after part of the bytes gives no EINTR: the next one
      // would wait again, the break unseen.
      if (count > 0 && endsWait != nullptr && endsWait()) return EINTR;
    } else if (written == 0) {
      return ENOSPC;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!awaitReady(handle, POLLOUT, endsWait)) return errno;
    } else if (errno != EINTR || (endsWait != nullptr && endsWait())) {
      return errno;
    }
  }
  return 0;
}

int writeWithoutWaiting(int handle, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    pollfd watched{handle, POLLOUT, 0};
    const int ready = ::poll(&watched, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (watched.revents & POLLOUT) == 0) return 0;
    const ssize_t written = ::write(handle, bytes, count < PIPE_BUF ? count : PIPE_BUF);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
    } else if (written == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      return 0;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

int close(int handle) {
  if (::close(handle) == 0 || errno == EINTR) return 0;
  return errno;
}

}  // namespace system_io
