#pragma once

// Runs of the two built programs for the fault and exit tests: each program's files, a scratch
// directory with its sample data, a run to its end with all that the run leaves behind, and
// FIFOs fed while a program reads them.

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "run/run.h"
#include "testing/terminal_session.h"

struct ProgramUnderTest {
  const char* name;
  const char* path;
  const char* examples;              // the directory of its sample data
  std::vector<std::string> inputs;   // the files it reads
  std::vector<std::string> results;  // the files it writes
  const char* firstText;             // the sample run's first screen row (UTF-8)
  const char* lastText;              // shown last before the sample run's closing line
  const char* sources;               // the directory of its source files
};

const ProgramUnderTest& triathlonProgram();
const ProgramUnderTest& ninepinsProgram();

// One case of a table for one of the programs; each table runs for both.
template <typename Case>
struct AtProgram {
  const ProgramUnderTest& (*program)();
  Case c;

  friend void PrintTo(const AtProgram& p, std::ostream* out) {
    *out << p.program().name << " " << p.c.name;
  }
};

template <typename Case, std::size_t Count>
std::vector<AtProgram<Case>> forBothPrograms(const Case (&cases)[Count]) {
  std::vector<AtProgram<Case>> pairs;
  for (const auto program : {triathlonProgram, ninepinsProgram})
    for (const Case& c : cases) pairs.push_back({program, c});
  return pairs;
}

// The test's name: the program's and the case's.
struct ProgramAndCaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.program().name) + "_" + info.param.c.name;
  }
};

// The program's sample inputs, byte for byte.
std::string sampleInput(const ProgramUnderTest& program, std::string_view name);
void copySampleInputs(const ProgramUnderTest& program, const ScratchDirectory& directory);

// What a file of the directory is: "absent", "directory", "link to TARGET", "fifo", or
// "holds BYTES"; a file that cannot be read is "unreadable".
std::string fileState(const ScratchDirectory& directory, std::string_view name);
// The state of every input and result file of the program.
std::map<std::string, std::string> fileStates(const ProgramUnderTest& program,
                                              const ScratchDirectory& directory);

struct RunOutcome {
  std::string screen;
  // Where the cursor stood at the closing line before Enter, or at the end of any other run.
  int cursorRow = -1;
  int cursorColumn = -1;
  bool waitedForEnter = false;  // reached the closing line and was given Enter there
  bool ended = false;           // within the time allowed
  int exitCode = -1;
  int signal = 0;
  std::string standardOutput;
  std::string standardError;
  std::string terminalOutput;  // every byte the program wrote to its terminal
  bool modesRestored = false;
  std::map<std::string, std::string> files;  // after the run
};

// Runs the program in `directory`: a run that comes to its closing line gets Enter; any other is
// looked at once it has ended. The working directory is set here, and the program unless the
// options name another copy of it.
RunOutcome runToEnd(const ProgramUnderTest& program, const ScratchDirectory& directory,
                    SessionOptions options = {});

// What a session that has ended leaves in the outcome: the screen, the cursor (unless it was
// taken at the closing line), the exit, the outputs and the terminal's modes.
void recordEnd(const TerminalSession& session, RunOutcome& outcome);

// The program copied where any user may run it: the build tree may lie where an unprivileged
// user cannot reach.
class ProgramCopy {
 public:
  explicit ProgramCopy(const ProgramUnderTest& program);
  const std::string& path() const { return path_; }

 private:
  ScratchDirectory directory_;
  std::string path_;
};

// Makes a FIFO in the directory in place of the file `name`.
void makeFifo(const ScratchDirectory& directory, std::string_view name);

// Opens a FIFO for writing once a reader has it open; -1 if none has within `timeoutMs`.
int openFifoForWriting(const std::string& path, int timeoutMs = 5000);
// Writes all of the bytes; false once the reader is gone.
bool writeToFifo(int fd, std::string_view bytes);

// Feeds a FIFO from a thread of its own: opens it when the program does, writes the bytes and
// closes it, giving up when no reader comes in time.
class FifoFeeder {
 public:
  FifoFeeder(std::string path, std::string bytes);
  ~FifoFeeder();  // waits for the thread
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;

 private:
  std::thread thread_;
};

// Waits until the process sleeps in a call (a read that waits for data); false after `timeoutMs`.
bool waitUntilBlocked(pid_t pid, int timeoutMs = 3000);
// Waits until the process is stopped by a signal; false after `timeoutMs`.
bool waitUntilStopped(pid_t pid, int timeoutMs = 3000);
// Waits until the process has ended while its parent, stopped or busy, has not yet collected it.
bool waitUntilEnded(pid_t pid, int timeoutMs = 3000);

// The run-time report of `number` at a statement of the program (not the fault handler's
// FFFF:FFFF), as a regular expression.
std::string reportPattern(int number);
// The source files of the program under test, in segment order: each test executable links
// its program's list.
extern const std::span<const std::string_view> sourceUnits;

// The same at a statement of the source file `unit` of the program's `sourceUnits` (which the
// test executable links from the program).
inline std::string reportPattern(int number, std::string_view unit) {
  const auto found = std::find(sourceUnits.begin(), sourceUnits.end(), unit);
  char start[64];
  (void)std::snprintf(start, sizeof start, "Runtime error %03d at %04X:", number,
                      static_cast<unsigned>(found - sourceUnits.begin()));
  return std::string(start) + "[0-9A-F]{4}\\.\r\n";
}

// The line of the program's source file `unit` that holds `statement`, or the line `below` lines
// under it: the place a report names; 0 when no line holds it.
int lineOf(const ProgramUnderTest& program, std::string_view unit, std::string_view statement,
           int below = 0);
// The whole report of `number` at that line of `unit`, as its exact text.
inline std::string reportAt(int number, std::string_view unit, int line) {
  const auto found = std::find(sourceUnits.begin(), sourceUnits.end(), unit);
  char report[64];
  (void)std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.\r\n", number,
                      static_cast<unsigned>(found - sourceUnits.begin()),
                      static_cast<unsigned>(line));
  return report;
}

// One record of "triatlon.be": the name line and the three time lines.
std::string triathlonRecord(std::string_view name, std::string_view swim, std::string_view bike,
                            std::string_view run, std::string_view lineEnd = "\r\n");
