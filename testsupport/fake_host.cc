// The tests' host: the system's file calls, a fake terminal, standard streams in memory, and a
// process end that throws.

#include "testsupport/fake_host.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <set>

#include "host/host.h"
#include "host/posix/system_io.h"

namespace {

// Far above any descriptor the system gives out.
constexpr int TerminalHandle = 1 << 20;

// The one state behind both halves of the fake: tests set and inspect it through fake_host, while
// the program under test changes it through host. It lasts from one reset to the next, so the
// screen and the output can still be examined after the process end has been thrown.
struct State {
  fake_host::Setup setup;
  TerminalScreen screen;
  std::string keys;
  std::size_t inputRead = 0;
  std::string standardOutput;
  bool programModes = false;
  bool breakFlag = false;
  std::set<int> openFiles;
};

State& state() {
  static State instance;
  return instance;
}

// Closes through system_io and not through host::close, which would erase from the set while this
// loop walks it.
void releaseOpenFiles() {
  for (int handle : state().openFiles) system_io::close(handle);
  state().openFiles.clear();
}

// Records a descriptor for release at the end of the run; a negative result, a failed open, passes
// through unrecorded.
int keepOpened(int handle) {
  if (handle >= 0) state().openFiles.insert(handle);
  return handle;
}

}  // namespace

namespace fake_host {

void reset(const Setup& setup) {
  releaseOpenFiles();
  State& s = state();
  s.setup = setup;
  s.screen.reset(setup.columns, setup.rows);
  s.keys.clear();
  s.inputRead = 0;
  s.standardOutput.clear();
  s.programModes = false;
  s.breakFlag = false;
}

void type(std::string_view keys) {
  state().keys += keys;
}

// Queues no byte among the keys. The flag stays set until clearBreak, installSignalHandlers or the
// next reset.
void pressInterruptKey() {
  state().breakFlag = true;
}

const TerminalScreen& screen() {
  return state().screen;
}

const std::string& standardOutput() {
  return state().standardOutput;
}

bool inProgramModes() {
  return state().programModes;
}

std::size_t keysLeft() {
  return state().keys.size();
}

}  // namespace fake_host

namespace host {

// An empty value counts as unset and gives null, as does a name other than these three. The
// pointer leads into the setup's own string, so it holds only until the next reset.
const char* localeVariable(const char* name) {
  const fake_host::Setup& setup = state().setup;
  const std::string* value = nullptr;
  if (std::strcmp(name, "LC_ALL") == 0) value = &setup.lcAll;
  if (std::strcmp(name, "LC_CTYPE") == 0) value = &setup.lcCtype;
  if (std::strcmp(name, "LANG") == 0) value = &setup.lang;
  return value == nullptr || value->empty() ? nullptr : value->c_str();
}

// The C library's codeset of the locale the setup names, without touching the tests' own locale.
CommandLineHabits commandLineHabits() {
  return {};
}

bool environmentCodeset(char* codeset, std::size_t capacity) {
  const char* name = "C";
  // Later names overwrite earlier ones, so LC_ALL wins over LC_CTYPE and LC_CTYPE over LANG; with
  // none set the name stays "C".
  for (const char* variable : {"LANG", "LC_CTYPE", "LC_ALL"})
    if (localeVariable(variable) != nullptr) name = localeVariable(variable);
  if (capacity == 0) return false;
  locale_t locale = newlocale(LC_CTYPE_MASK, name, nullptr);
  if (locale == nullptr) return false;
  const char* named = nl_langinfo_l(CODESET, locale);
  const std::size_t length = std::min(std::strlen(named), capacity - 1);
  // The codeset's name belongs to the locale object, so it is copied before freelocale. A longer
  // name is cut to fit: with capacity 4, "UTF-8" becomes "UTF" and the ending zero.
  std::memcpy(codeset, named, length);
  codeset[length] = '\0';
  freelocale(locale);
  return true;
}

int openForReading(const char* name) {
  return keepOpened(system_io::openForReading(name));
}

int openForWriting(const char* name, bool& isDevice) {
  return keepOpened(system_io::openForWriting(name, isDevice));
}

// Terminal keys are consumed from the front: with "abc" typed and capacity 2, the first read gives
// "ab", the next "c", and then 0. Standard input keeps its string and moves inputRead forward
// instead.
long readSome(int handle, unsigned char* bytes, std::size_t capacity) {
  State& s = state();
  if (handle == TerminalHandle) {
    const std::size_t count = std::min(capacity, s.keys.size());
    std::copy_n(s.keys.begin(), count, bytes);
    s.keys.erase(0, count);
    return static_cast<long>(count);
  }
  if (handle == StandardInput) {
    const std::string_view left = std::string_view(s.setup.standardInput).substr(s.inputRead);
    const std::size_t count = std::min(capacity, left.size());
    std::copy_n(left.begin(), count, bytes);
    s.inputRead += count;
    return static_cast<long>(count);
  }
  return system_io::readSome(handle, bytes, capacity);
}

int writeAll(int handle, const unsigned char* bytes, std::size_t count) {
  if (handle == TerminalHandle) {
    state().screen.receive(bytes, count);
    return 0;
  }
  if (handle == StandardOutput) {
    state().standardOutput.append(reinterpret_cast<const char*>(bytes), count);
    return 0;
  }
  return system_io::writeAll(handle, bytes, count);
}

int close(int handle) {
  // The number is forgotten here because the system may give it to another file; releaseOpenFiles
  // must not close it a second time.
  state().openFiles.erase(handle);
  return system_io::close(handle);
}

void openStandardDescriptors() {}

int openControllingTerminal() {
  return state().setup.terminal ? TerminalHandle : -1;
}

void readSize(int, int& columns, int& rows) {
  columns = state().setup.columns;
  rows = state().setup.rows;
}

bool enterProgramModes(int fd) {
  if (fd != TerminalHandle) return false;
  state().programModes = true;
  return true;
}

bool restoreModes() {
  state().programModes = false;
  return true;
}

void markLineOpen(bool) {}

void discardTypeAhead(int) {
  state().keys.clear();
}

void closeTerminal(int) {}

void installSignalHandlers(std::string_view, int) {
  // A break set before the handlers are installed is lost, so a test must press the interrupt key
  // after this point of the run.
  state().breakFlag = false;
}

void holdEndingSignals() {}
// The fake terminal and standard output never make a write wait.
void stopWaitingForWrites() {}

bool breakPending() {
  return state().breakFlag;
}

void clearBreak() {
  state().breakFlag = false;
}

void holdBreak() {}
void releaseBreak() {}

Wait waitForInput(int fd, int timeoutMs) {
  // With no key left and a negative timeout the answer is still Ready: the read that follows
  // returns 0, which stands for the hang-up.
  if (fd == TerminalHandle && state().keys.empty() && timeoutMs >= 0) return Wait::TimedOut;
  return Wait::Ready;
}

void endProcess(int status) {
  // Released before the throw, since nothing after it runs.
  releaseOpenFiles();
  throw fake_host::ProcessEnd{status};
}

}  // namespace host
