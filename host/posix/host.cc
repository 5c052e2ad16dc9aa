// The real host's file bytes, standard handles, locale environment and process end; the terminal
// and the signals are in terminal_modes.cc, the wait for input in input_wait.cc.

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/posix/break_signal.h"
#include "host/posix/system_io.h"

namespace host {
namespace {

// Standard output was closed when the run started: the null device holds its place, and its
// writes fail as they would have.
bool standardOutputClosed = false;

// Cleared for the end of a run that the break ends (stopWaitingForWrites).
bool writesWait = true;

// The regular files the run has opened for reading: no result file may be one of them, whatever
// link leads to it. The programs read at most four; more are not told apart.
constexpr std::size_t MaxInputs = 16;
std::array<system_io::FileIdentity, MaxInputs> inputs{};
std::size_t inputCount = 0;

bool isInput(const system_io::FileIdentity& file) {
  return std::find(inputs.begin(), inputs.begin() + inputCount, file) !=
         inputs.begin() + inputCount;
}

// While a regular result file is created or emptied and written, up to its close, the signals
// that end the run wait, so that each result file is left whole or as it was. A write anywhere
// else (only a stop writes while a result file is open, and such a write may wait) lets them in
// first.
bool endsHeld = false;
int heldFile = -1;

// A closed standard output, the end after the break and a held result file each ask more of a
// write than the plain one; most writes test only this.
bool plainWrites = true;
void notePlainWrites() {
  plainWrites = !standardOutputClosed && writesWait && !endsHeld;
}

void letEndsIn() {
  if (!endsHeld) return;
  endsHeld = false;
  heldFile = -1;
  notePlainWrites();
  holdEndsOfTheRun(false);
}

bool beginResultFile(const system_io::FileIdentity* existing) {
  if (existing != nullptr && isInput(*existing)) return false;
  if (!endsHeld) holdEndsOfTheRun(true);
  endsHeld = true;
  notePlainWrites();
  return true;
}

constexpr system_io::FileChange resultFile{beginResultFile, letEndsIn};

// The system calls give EINTR only when the break ended their wait (breakPending, below, is
// their test); the contract gives that its own value.
int breakEndedOr(int error) {
  return error == EINTR ? BreakEnded : error;
}
long negatedBreakEndedOr(long result) {
  return result == -EINTR ? -BreakEnded : result;
}

}  // namespace

int openForReading(const char* name) {
  system_io::FileIdentity file;
  const int handle = system_io::openForReading(name, breakPending, &file);
  if (handle >= 0 && file.inode != 0 && inputCount < MaxInputs && !isInput(file))
    inputs[inputCount++] = file;
  return static_cast<int>(negatedBreakEndedOr(handle));
}
int openForWriting(const char* name, bool& isDevice) {
  const int handle = system_io::openForWriting(name, isDevice, breakPending, &resultFile);
  if (handle < 0) letEndsIn();
  if (handle >= 0 && endsHeld) heldFile = handle;
  return static_cast<int>(negatedBreakEndedOr(handle));
}
long readSome(int handle, unsigned char* bytes, std::size_t capacity) {
  return negatedBreakEndedOr(system_io::readSome(handle, bytes, capacity, breakPending));
}
int writeAll(int handle, const unsigned char* bytes, std::size_t count) {
  if (!plainWrites) {
    if (handle == StandardOutput && standardOutputClosed) return EBADF;
    if (endsHeld && handle != heldFile) letEndsIn();
    if (!writesWait) return system_io::writeWithoutWaiting(handle, bytes, count);
  }
  return breakEndedOr(system_io::writeAll(handle, bytes, count, breakPending));
}
void stopWaitingForWrites() {
  writesWait = false;
  notePlainWrites();
  stopWaitingOnTerminal();
}

int close(int handle) {
  const int error = system_io::close(handle);
  // A signal that came while the result file was written acts now, the file whole.
  if (handle == heldFile) letEndsIn();
  return error;
}

const char* localeVariable(const char* name) {
  return std::getenv(name);
}

// A POSIX system's users read the manual pages with man; "/?" is an argument like any other.
CommandLineHabits commandLineHabits() {
  return {};
}

bool environmentCodeset(char* codeset, std::size_t capacity) {
  if (capacity == 0 || std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* named = nl_langinfo(CODESET);
  const bool known = named != nullptr;
  if (known) {
    const std::size_t length = std::min(std::strlen(named), capacity - 1);
    std::memcpy(codeset, named, length);
    codeset[length] = '\0';
  }
  (void)std::setlocale(LC_CTYPE, "C");  // "C" is always there
  return known;
}

void openStandardDescriptors() {
  // One poll tells every closed descriptor at once (POLLNVAL), without waiting.
  std::array<pollfd, 3> standard{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
  if (poll(standard.data(), standard.size(), 0) < 0) return;
  for (int fd = 0; fd <= 2; ++fd) {
    if ((standard[fd].revents & POLLNVAL) == 0) continue;
    if (fd == StandardOutput) {
      standardOutputClosed = true;
      notePlainWrites();
    }
    int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      ::close(opened);
    }
  }
}

void endProcess(int status) {
  std::exit(status);
}

}  // namespace host
