// The browser host: the program runs in a web page, compiled to WebAssembly. Its folder is a
// folder in the page's memory, its terminal the page's terminal widget; both are the host's
// script half (web_host.js), which the page hands the program as `Module.host` at its start.
// This file only carries each call across: the script half speaks in plain codes, which the
// calls here turn into the errno values of the runtime's C library.
//
// The events of the run: the break is Ctrl-C on the page; there is no end of the run from
// outside (closing the tab ends everything at once), and no suspend or resume. A stack overflow
// is caught by the stack check compiled into every function (stack_check.js), which ends the run
// with the report given here.
//
// The closing line's wait is the one call that waits: it returns to the page (Asyncify unwinds
// the program's stack and winds it up again) until a key, the break or the Esc key's time comes.

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/host.h"

namespace host {
namespace {

// The terminal's handle; the script half numbers the folder's files from 4.
constexpr int TerminalHandle = 3;

// The script half's codes for a refused open.
constexpr int Missing = -1;
constexpr int Folder = -2;
constexpr int ReadOnly = -3;

int errnoOf(int code) {
  switch (code) {
    case Missing:
      return ENOENT;
    case Folder:
      return EISDIR;
    case ReadOnly:
      return EACCES;
    default:
      return EIO;
  }
}

// clang-format off
EM_JS(int, hostOpen, (const char* name, int length, int forWriting), {
  return Module.host.open(HEAPU8.slice(name, name + length), forWriting !== 0);
});
EM_JS(int, hostRead, (int handle, unsigned char* bytes, int capacity), {
  var got = Module.host.read(handle, capacity);
  if (got === null) return -1;
  HEAPU8.set(got, bytes);
  return got.length;
});
EM_JS(int, hostWrite, (int handle, const unsigned char* bytes, int count), {
  return Module.host.write(handle, HEAPU8.slice(bytes, bytes + count)) ? 1 : 0;
});
EM_JS(int, hostClose, (int handle), {
  return Module.host.close(handle) ? 1 : 0;
});
EM_JS(int, hostColumns, (), { return Module.host.columns(); });
EM_JS(int, hostRows, (), { return Module.host.rows(); });
EM_JS(void, hostModes, (int program), { Module.host.setProgramModes(program !== 0); });
EM_JS(void, hostDiscardTypeAhead, (), { Module.host.discardTypeAhead(); });
EM_JS(int, hostBreakPending, (), { return Module.host.breakPending() ? 1 : 0; });
EM_JS(void, hostClearBreak, (), { Module.host.clearBreak(); });
EM_JS(void, hostOverflowReport, (const char* report, int length, int status), {
  Module.host.setOverflowReport(HEAPU8.slice(report, report + length), status);
});
// 0: a key is there, 1: the time is up, 2: the break.
EM_ASYNC_JS(int, hostWaitForKey, (int timeoutMs), {
  return await Module.host.waitForKey(timeoutMs);
});
// clang-format on

bool programModes = false;

}  // namespace

int openForReading(const char* name) {
  const int handle = hostOpen(name, static_cast<int>(std::strlen(name)), 0);
  return handle >= 0 ? handle : -errnoOf(handle);
}

int openForWriting(const char* name, bool& isDevice) {
  isDevice = false;
  const int handle = hostOpen(name, static_cast<int>(std::strlen(name)), 1);
  return handle >= 0 ? handle : -errnoOf(handle);
}

long readSome(int handle, unsigned char* bytes, std::size_t capacity) {
  const int got = hostRead(handle, bytes, static_cast<int>(capacity));
  return got >= 0 ? got : -EBADF;
}

int writeAll(int handle, const unsigned char* bytes, std::size_t count) {
  return hostWrite(handle, bytes, static_cast<int>(count)) != 0 ? 0 : EBADF;
}

int close(int handle) {
  return hostClose(handle) != 0 ? 0 : EBADF;
}

// The page's standard handles are always there.
void openStandardDescriptors() {}

// The page's terminal takes UTF-8, as a terminal whose locale is C.UTF-8.
const char* localeVariable(const char* name) {
  return std::strcmp(name, "LANG") == 0 ? "C.UTF-8" : nullptr;
}

// The page's users give no command line; what --help says of the pages is that of a terminal.
CommandLineHabits commandLineHabits() {
  return {};
}

bool environmentCodeset(char* codeset, std::size_t capacity) {
  static constexpr char utf8[] = "UTF-8";
  if (capacity < sizeof utf8) return false;
  std::memcpy(codeset, utf8, sizeof utf8);
  return true;
}

int openControllingTerminal() {
  return TerminalHandle;
}

void readSize(int, int& columns, int& rows) {
  columns = hostColumns();
  rows = hostRows();
}

bool enterProgramModes(int fd) {
  if (fd != TerminalHandle) return false;
  programModes = true;
  hostModes(1);
  return true;
}

bool restoreModes() {
  if (programModes) hostModes(0);
  programModes = false;
  return true;
}

// Nothing from outside ends the run, so no line is left to end.
void markLineOpen(bool) {}

void discardTypeAhead(int fd) {
  if (fd == TerminalHandle) hostDiscardTypeAhead();
}

void closeTerminal(int) {}

void installSignalHandlers(std::string_view overflowReport, int overflowStatus) {
  hostOverflowReport(overflowReport.data(), static_cast<int>(overflowReport.size()),
                     overflowStatus);
}

void holdEndingSignals() {}

// A write to the page's terminal never waits.
void stopWaitingForWrites() {}

// The page queues the break before the keys typed after it, so the flag alone says it all.
bool breakPending() {
  return hostBreakPending() != 0;
}
void clearBreak() {
  hostClearBreak();
}
void holdBreak() {}
void releaseBreak() {}

Wait waitForInput(int fd, int timeoutMs) {
  if (fd != TerminalHandle && fd != StandardInput) return Wait::Closed;
  switch (hostWaitForKey(timeoutMs)) {
    case 0:
      return Wait::Ready;
    case 1:
      return Wait::TimedOut;
    default:
      return Wait::Break;
  }
}

void endProcess(int status) {
  // The script half's runProgram catches the status that this throws out of the program.
  std::_Exit(status);
}

}  // namespace host
