// Every way a run of either program ends, end to end: its exit code or signal, what it adds to the
// screen and to standard output, the terminal's modes afterwards compared with those before, and
// its input files, which no ending changes.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "testing/program_runs.h"

namespace {

// A run of the program on its sample data in a scratch directory; crashes leave no core file.
class ProgramRun {
 public:
  explicit ProgramRun(const ProgramUnderTest& program, void (*prepare)(const ScratchDirectory&))
      : program_(program) {
    copySampleInputs(program, directory_);
    if (prepare) prepare(directory_);
    before_ = fileStates(program, directory_);
  }

  SessionOptions options() const {
    SessionOptions options;
    options.program = program_.path;
    options.workingDirectory = directory_.path();
    options.limits = {{RLIMIT_CORE, 0}};
    return options;
  }
  std::string fifo(const std::string& name) const {
    makeFifo(directory_, name);
    return directory_.file(name);
  }
  void expectInputsUnchanged() const {
    const std::map<std::string, std::string> after = fileStates(program_, directory_);
    for (const std::string& input : program_.inputs)
      EXPECT_EQ(after.at(input), before_.at(input)) << input;
  }

 private:
  const ProgramUnderTest& program_;
  ScratchDirectory directory_;
  std::map<std::string, std::string> before_;
};

// What an ending adds to the screen of the closing line.
enum class Shown : std::uint8_t {
  Nothing,    // the screen stays as it was
  LineEnd,    // Enter: the cursor goes to the next line
  BreakEcho,  // "^C" on the line under the last text
};

struct EndingCase {
  const char* name;
  void (*end)(TerminalSession&);
  int exitCode;  // -1: killed by `signal`
  int signal;
  Shown shown;
  bool modesVisible;  // false once the terminal itself is gone
};

template <int Signal>
void sendSignal(TerminalSession& session) {
  session.sendSignal(Signal);
}

const EndingCase endingCases[] = {
    {"Enter", [](TerminalSession& s) { s.type("\r"); }, 0, 0, Shown::LineEnd, true},
    {"InterruptKey", [](TerminalSession& s) { s.type("\x03"); }, 255, 0, Shown::BreakEcho, true},
    {"Interrupt", sendSignal<SIGINT>, 255, 0, Shown::BreakEcho, true},
    {"Terminate", sendSignal<SIGTERM>, 255, 0, Shown::Nothing, true},
    {"HangUp", sendSignal<SIGHUP>, 255, 0, Shown::Nothing, true},
    {"Quit", sendSignal<SIGQUIT>, 255, 0, Shown::Nothing, true},
    {"TerminalCloses", [](TerminalSession& s) { s.closeTerminal(); }, 255, 0, Shown::Nothing,
     false},
    // Sent from outside, not a fault of the program's own: no report of 202, the same signal.
    {"SegmentationFault", sendSignal<SIGSEGV>, -1, SIGSEGV, Shown::Nothing, true},
    {"Abort", sendSignal<SIGABRT>, -1, SIGABRT, Shown::Nothing, true},
};

class EndingAtTheClosingLine : public testing::TestWithParam<AtProgram<EndingCase>> {};

TEST_P(EndingAtTheClosingLine, EndsAsItShouldAndGivesTheTerminalBack) {
  const ProgramUnderTest& program = GetParam().program();
  const EndingCase& c = GetParam().c;
  ProgramRun run(program, nullptr);
  TerminalSession session(run.options());
  ASSERT_TRUE(session.waitForText(program.lastText)) << session.screenText();
  session.settle(50);
  ASSERT_FALSE(session.exited());
  const std::string screen = session.screenText();
  const int row = session.cursorRow();

  c.end(session);
  ASSERT_TRUE(session.waitForExit()) << "the run must not hang";
  EXPECT_EQ(session.exitCode(), c.exitCode);
  EXPECT_EQ(session.termSignal(), c.signal);
  EXPECT_EQ(session.standardOutput(), "");
  if (c.modesVisible) {
    EXPECT_TRUE(session.modesRestored());
    EXPECT_EQ(session.screenText(), c.shown == Shown::BreakEcho ? screen + "\n^C" : screen);
    EXPECT_EQ(session.cursorRow(), c.shown == Shown::Nothing ? row : row + 1);
  }
  run.expectInputsUnchanged();
}

INSTANTIATE_TEST_SUITE_P(ExitPaths, EndingAtTheClosingLine,
                         testing::ValuesIn(forBothPrograms(endingCases)), ProgramAndCaseName());

// A signal while the program waits in the read of its first input, a FIFO that has given part of
// the file so far: each ends the run in that wait.
struct ReadingCase {
  const char* name;
  int signal;
  int exitCode;  // -1: killed by the signal
  const char* screen;
};

const ReadingCase readingCases[] = {
    // The break acts in the wait, as at a key: "^C", type-ahead dropped.
    {"Interrupt", SIGINT, 255, "^C"},
    {"Terminate", SIGTERM, 255, ""},
    {"HangUp", SIGHUP, 255, ""},
    {"Quit", SIGQUIT, 255, ""},
    {"SegmentationFault", SIGSEGV, -1, ""},
};

class SignalWhileReading : public testing::TestWithParam<AtProgram<ReadingCase>> {};

TEST_P(SignalWhileReading, EndsAsItShouldAndGivesTheTerminalBack) {
  const ProgramUnderTest& program = GetParam().program();
  const ReadingCase& c = GetParam().c;
  ProgramRun run(program, nullptr);
  const std::string& input = program.inputs.front();
  const std::string bytes = sampleInput(program, input);
  const std::string fifo = run.fifo(input);
  TerminalSession session(run.options());

  const int writer = openFifoForWriting(fifo);
  ASSERT_GE(writer, 0) << "the program never opened its input";
  const std::size_t part = bytes.size() / 2;
  ASSERT_TRUE(writeToFifo(writer, bytes.substr(0, part)));
  ASSERT_TRUE(session.waitForRawMode());
  ASSERT_TRUE(waitUntilBlocked(session.pid())) << "the program does not wait for the rest";
  session.sendSignal(c.signal);
  ASSERT_TRUE(session.waitForExit()) << "the signal must end the wait";
  ::close(writer);

  EXPECT_EQ(session.exitCode(), c.exitCode);
  EXPECT_EQ(session.termSignal(), c.exitCode == -1 ? c.signal : 0);
  EXPECT_EQ(session.screenText(), c.screen);
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_EQ(session.typeAheadLeft(), "");
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(ExitPaths, SignalWhileReading,
                         testing::ValuesIn(forBothPrograms(readingCases)), ProgramAndCaseName());

}  // namespace
