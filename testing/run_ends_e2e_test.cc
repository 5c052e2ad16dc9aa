// How a run ends when something outside it goes wrong, end to end: a standard output that takes
// no report, a file-size limit, every signal that ends a process, the interrupt key in each wait
// the run blocks in, the break and the ending signals in a write that waits, a result file that
// is the input, a signal while a result file is written, the keys typed after the closing Enter,
// and system calls that fail once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_runs.h"

namespace {

// Standard output that cannot take the report, without a terminal: the first statement that
// shows text fails as a file write would, and the report goes to standard error as well.
struct LostOutputCase {
  const char* name;
  OutputTarget output;
  int number;
};

const LostOutputCase lostOutputCases[] = {
    {"FullDevice", OutputTarget::FullDevice, 101},  // ENOSPC
    {"ClosedAtStart", OutputTarget::Closed, 9},     // EBADF
    {"ReaderGone", OutputTarget::ReaderGone, 32},   // EPIPE, as for `| head -1`
};

class LostOutput : public testing::TestWithParam<AtProgram<LostOutputCase>> {};

TEST_P(LostOutput, IsAFailureReportedOnStandardError) {
  const ProgramUnderTest& program = GetParam().program();
  const LostOutputCase& c = GetParam().c;
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  SessionOptions options;
  options.withTerminal = false;
  options.standardInput = "\n";
  options.output = c.output;
  const RunOutcome outcome = runToEnd(program, directory, options);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exitCode, c.number);
  EXPECT_TRUE(std::regex_match(outcome.standardError, std::regex(reportPattern(c.number))))
      << outcome.standardError;
}

INSTANTIATE_TEST_SUITE_P(RunEnds, LostOutput, testing::ValuesIn(forBothPrograms(lostOutputCases)),
                         ProgramAndCaseName());

// A result file beyond the file-size limit is refused (SIGXFSZ is ignored) and reported as a
// full disk; the terminal gets its modes back.
TEST(RunEnds, FileSizeLimitIsReportedAsAFullDisk) {
  ScratchDirectory directory;
  copySampleInputs(triathlonProgram(), directory);
  SessionOptions options;
  options.limits = {{RLIMIT_FSIZE, 0}, {RLIMIT_CORE, 0}};
  const RunOutcome outcome = runToEnd(triathlonProgram(), directory, options);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exitCode, 101);
  EXPECT_TRUE(std::regex_match(outcome.standardOutput, std::regex(reportPattern(101))))
      << outcome.standardOutput;
  EXPECT_TRUE(outcome.modesRestored);
}

// Every signal whose default ends the process, sent at the closing line after a key was typed:
// the run ends as the signal would have it, with the terminal's modes back and the cursor at the
// start of a fresh line for the shell's prompt.
struct SignalCase {
  const char* name;
  int signal;
  int exitCode;  // -1: the run dies by the signal itself
};

// The real-time signals are known only at run time.
constexpr int FirstRealTime = -1;
constexpr int LastRealTime = -2;

const SignalCase signalCases[] = {
    {"TERM", SIGTERM, 255},      {"HUP", SIGHUP, 255},
    {"QUIT", SIGQUIT, 255},      {"SEGV", SIGSEGV, -1},
    {"ABRT", SIGABRT, -1},       {"BUS", SIGBUS, -1},
    {"FPE", SIGFPE, -1},         {"ILL", SIGILL, -1},
    {"TRAP", SIGTRAP, -1},       {"SYS", SIGSYS, -1},
    {"USR1", SIGUSR1, -1},       {"USR2", SIGUSR2, -1},
    {"ALRM", SIGALRM, -1},       {"XCPU", SIGXCPU, -1},
    {"PROF", SIGPROF, -1},       {"VTALRM", SIGVTALRM, -1},
    {"IO", SIGIO, -1},           {"PWR", SIGPWR, -1},
    {"STKFLT", SIGSTKFLT, -1},   {"RTMIN", FirstRealTime, -1},
    {"RTMAX", LastRealTime, -1},
};

int signalOf(const SignalCase& c) {
  if (c.signal == FirstRealTime) return SIGRTMIN;
  if (c.signal == LastRealTime) return SIGRTMAX;
  return c.signal;
}

class SignalAtTheClosingLine : public testing::TestWithParam<AtProgram<SignalCase>> {};

TEST_P(SignalAtTheClosingLine, GivesTheTerminalBackOnAFreshLine) {
  const ProgramUnderTest& program = GetParam().program();
  const SignalCase& c = GetParam().c;
  const int signal = signalOf(c);
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  SessionOptions options;
  options.program = program.path;
  options.workingDirectory = directory.path();
  options.limits = {{RLIMIT_CORE, 0}};
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForText(program.lastText)) << session.screenText();
  ASSERT_TRUE(session.waitForRawMode());
  session.type("typed");
  ASSERT_TRUE(session.waitForText("typed"));
  const int row = session.cursorRow();

  session.sendSignal(signal);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), c.exitCode);
  EXPECT_EQ(session.termSignal(), c.exitCode == -1 ? signal : 0);
  EXPECT_TRUE(session.modesRestored());
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_EQ(session.cursorRow(), std::min(row + 1, options.rows - 1));
  EXPECT_NE(session.screenText().find("typed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(RunEnds, SignalAtTheClosingLine,
                         testing::ValuesIn(forBothPrograms(signalCases)), ProgramAndCaseName());

// The interrupt key in a wait that no screen output or key would end: "^C", exit 255.
struct WaitCase {
  const char* name;
  // Makes the program's files so that the run blocks; gives the first input's FIFO to hold open
  // with part of the file, or "" when the run needs no feeding.
  std::string (*prepare)(const ProgramUnderTest&, const ScratchDirectory&);
};

std::string endlessInput(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  const std::string& input = program.inputs.front();
  EXPECT_EQ(::symlink("/dev/zero", directory.file(input).c_str()), 0);
  return "";
}

std::string readerlessResultFile(const ProgramUnderTest& program,
                                 const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  makeFifo(directory, program.results.front());
  return "";
}

std::string halfWrittenInput(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  makeFifo(directory, program.inputs.front());
  return directory.file(program.inputs.front());
}

const WaitCase waitCases[] = {
    {"EndlessInput", endlessInput},
    {"InputFifoHalfWritten", halfWrittenInput},
};
// ninepins writes no file.
const AtProgram<WaitCase> triathlonWaitCases[] = {
    {triathlonProgram, {"ResultFifoWithoutReader", readerlessResultFile}},
};

class InterruptKeyInAWait : public testing::TestWithParam<AtProgram<WaitCase>> {};

TEST_P(InterruptKeyInAWait, EndsTheRun) {
  const ProgramUnderTest& program = GetParam().program();
  const WaitCase& c = GetParam().c;
  ScratchDirectory directory;
  const std::string fifo = c.prepare(program, directory);
  SessionOptions options;
  options.program = program.path;
  options.workingDirectory = directory.path();
  TerminalSession session(options);
  int writer = -1;
  if (!fifo.empty()) {
    writer = openFifoForWriting(fifo);
    ASSERT_GE(writer, 0) << "the program never opened its input";
    const std::string bytes = sampleInput(program, program.inputs.front());
    ASSERT_TRUE(writeToFifo(writer, bytes.substr(0, bytes.size() / 2)));
  }
  ASSERT_TRUE(session.waitForRawMode());
  session.settle(100);
  ASSERT_FALSE(session.exited());
  const std::string before = session.screenText();

  session.type("\x03");
  ASSERT_TRUE(session.waitForExit(3000)) << "the interrupt key must end the wait";
  if (writer >= 0) ::close(writer);
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.screenText(), before.empty() ? "^C" : before + "\n^C");
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(RunEnds, InterruptKeyInAWait,
                         testing::ValuesIn(forBothPrograms(waitCases)), ProgramAndCaseName());
INSTANTIATE_TEST_SUITE_P(Triathlon, InterruptKeyInAWait, testing::ValuesIn(triathlonWaitCases),
                         ProgramAndCaseName());

// The break and the ending signals in a write that waits: on a pipe that is full and that nobody
// reads, without a terminal, and on a terminal whose output is suspended (XOFF), in the first
// frame and at the closing line. What is still to be written cannot go out; the run ends at once
// with 255, the terminal in its modes again.
enum class BlockedWrite : std::uint8_t {
  FullPipe,     // no terminal: standard output a full pipe
  FirstFrame,   // the terminal suspended from the start: the clearing of the screen waits
  ClosingLine,  // suspended at the closing line: the echo of the break, or the fresh line, waits
};

struct BlockedWriteCase {
  const char* name;
  BlockedWrite where;
  int signal;  // 0: the interrupt key typed on the terminal
};

const BlockedWriteCase blockedWriteCases[] = {
    {"FullPipeINT", BlockedWrite::FullPipe, SIGINT},
    {"FullPipeTERM", BlockedWrite::FullPipe, SIGTERM},
    {"FirstFrameKey", BlockedWrite::FirstFrame, 0},
    {"FirstFrameTERM", BlockedWrite::FirstFrame, SIGTERM},
    {"FirstFrameQUIT", BlockedWrite::FirstFrame, SIGQUIT},
    {"FirstFrameHUP", BlockedWrite::FirstFrame, SIGHUP},
    {"ClosingLineKey", BlockedWrite::ClosingLine, 0},
    {"ClosingLineTERM", BlockedWrite::ClosingLine, SIGTERM},
    {"ClosingLineQUIT", BlockedWrite::ClosingLine, SIGQUIT},
    {"ClosingLineHUP", BlockedWrite::ClosingLine, SIGHUP},
};

class BreakInABlockedWrite : public testing::TestWithParam<AtProgram<BlockedWriteCase>> {};

TEST_P(BreakInABlockedWrite, EndsTheRunAtOnce) {
  const ProgramUnderTest& program = GetParam().program();
  const BlockedWriteCase& c = GetParam().c;
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  SessionOptions options;
  options.program = program.path;
  options.workingDirectory = directory.path();
  const bool onTerminal = c.where != BlockedWrite::FullPipe;
  if (!onTerminal) {
    options.withTerminal = false;
    options.standardInput = "\n";
    options.output = OutputTarget::FullPipe;
  }
  options.outputSuspended = c.where == BlockedWrite::FirstFrame;
  TerminalSession session(options);
  if (c.where == BlockedWrite::ClosingLine) {
    ASSERT_TRUE(session.waitForText(program.lastText)) << session.screenText();
    ASSERT_TRUE(session.waitForRawMode());
    session.type("typed");
    ASSERT_TRUE(session.waitForText("typed"));
    session.suspendOutput();
  }
  if (onTerminal) {
    ASSERT_TRUE(session.waitForRawMode());
  }
  ASSERT_TRUE(waitUntilBlocked(session.pid()));
  session.settle(100);
  ASSERT_FALSE(session.exited()) << "the write must wait";

  if (c.signal == 0)
    session.type("\x03");
  else
    session.sendSignal(c.signal);
  const bool ended = session.waitForExit(3000);
  session.resumeOutput();
  ASSERT_TRUE(ended || session.waitForExit(0)) << "the run must end without waiting for the write";
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.termSignal(), 0);
  EXPECT_TRUE(session.modesRestored());
  if (onTerminal) {
    EXPECT_EQ(session.standardOutput(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(RunEnds, BreakInABlockedWrite,
                         testing::ValuesIn(forBothPrograms(blockedWriteCases)),
                         ProgramAndCaseName());

// A result file that is the input itself, through a link: refused as an access denied (5)
// before it is emptied, the input left byte for byte as it was. A link to any other file is
// written through.
struct LinkedResultCase {
  const char* name;
  const char* result;  // the result file made a link
  const char* target;  // what it links to
  bool symbolic;
  int exitCode;

  friend void PrintTo(const LinkedResultCase& c, std::ostream* out) { *out << c.name; }
};

const LinkedResultCase linkedResultCases[] = {
    {"TotalTimesSymbolicLink", "triatlon.ki", "triatlon.be", true, 5},
    {"DisciplinesSymbolicLink", "reszer.ki", "triatlon.be", true, 5},
    {"TotalTimesHardLink", "triatlon.ki", "triatlon.be", false, 5},
    {"DisciplinesHardLink", "reszer.ki", "triatlon.be", false, 5},
    {"SymbolicLinkThroughTheFolder", "triatlon.ki", "input/triatlon.be", true, 5},
    {"SymbolicLinkToAnotherFile", "triatlon.ki", "other.txt", true, 0},
    {"HardLinkToAnotherFile", "triatlon.ki", "other.txt", false, 0},
};

class ResultFileThatIsTheInput : public testing::TestWithParam<LinkedResultCase> {};

TEST_P(ResultFileThatIsTheInput, IsRefusedAndTheInputKept) {
  const LinkedResultCase& c = GetParam();
  const ProgramUnderTest& program = triathlonProgram();
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  directory.write("other.txt", "other\r\n");
  // The folder itself under another name, for a link that leaves it and comes back.
  ASSERT_EQ(::symlink(".", directory.file("input").c_str()), 0);
  const std::string link = directory.file(c.result);
  if (c.symbolic)
    ASSERT_EQ(::symlink(c.target, link.c_str()), 0);
  else
    ASSERT_EQ(::link(directory.file(c.target).c_str(), link.c_str()), 0);
  const std::string input = sampleInput(program, "triatlon.be");

  const RunOutcome outcome = runToEnd(program, directory);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.standardOutput;
  EXPECT_EQ(directory.read("triatlon.be"), input);
  if (c.exitCode == 0) {
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_NE(directory.read("other.txt"), "other\r\n") << "written through the link";
  } else {
    EXPECT_TRUE(std::regex_match(outcome.standardOutput, std::regex(reportPattern(c.exitCode))))
        << outcome.standardOutput;
    EXPECT_FALSE(outcome.waitedForEnter);
  }
}

INSTANTIATE_TEST_SUITE_P(RunEnds, ResultFileThatIsTheInput, testing::ValuesIn(linkedResultCases),
                         [](const testing::TestParamInfo<LinkedResultCase>& info) {
                           return std::string(info.param.name);
                         });

// A signal that comes while "triatlon.ki" is written, held by strace to land just after the file
// was emptied: the file is written whole all the same, and the signal ends the run once it is
// closed, before "reszer.ki" is touched. Each result file is left whole or as it was.
struct SignalWhileWritingCase {
  const char* name;
  int signal;
  int exitCode;  // -1: the run dies by the signal itself

  friend void PrintTo(const SignalWhileWritingCase& c, std::ostream* out) { *out << c.name; }
};

const SignalWhileWritingCase signalWhileWritingCases[] = {
    {"TERM", SIGTERM, 255}, {"HUP", SIGHUP, 255},  {"QUIT", SIGQUIT, 255},
    {"USR1", SIGUSR1, -1},  {"ALRM", SIGALRM, -1},
};

// The one child of `parent` (the program that strace runs); -1 until there is one.
pid_t childOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = -1;
  if (!(children >> child)) return -1;
  return child;
}

// Waits until the file's size is 0; false after `timeoutMs`.
bool waitUntilEmpty(const std::string& path, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  struct stat info {};
  while (::stat(path.c_str(), &info) != 0 || info.st_size != 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class SignalWhileAResultFileIsWritten : public testing::TestWithParam<SignalWhileWritingCase> {};

TEST_P(SignalWhileAResultFileIsWritten, LeavesEachFileWholeOrAsItWas) {
  const SignalWhileWritingCase& c = GetParam();
  if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  const ProgramUnderTest& program = triathlonProgram();
  ScratchDirectory whole;
  copySampleInputs(program, whole);
  const RunOutcome normal = runToEnd(program, whole);
  ASSERT_EQ(normal.exitCode, 0);
  const std::string totalTimes = whole.read("triatlon.ki");
  ASSERT_FALSE(totalTimes.empty());

  ScratchDirectory directory;
  copySampleInputs(program, directory);
  directory.write("triatlon.ki", "old results\r\n");
  directory.write("reszer.ki", "old disciplines\r\n");
  SessionOptions options;
  options.program = "/usr/bin/strace";
  options.arguments = {"-o",          "/dev/null", "-P",
                       "triatlon.ki", "-e",        "inject=ftruncate:delay_exit=1500000",
                       program.path};
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  options.workingDirectory = directory.path();
  options.limits = {{RLIMIT_CORE, 0}};
  TerminalSession session(options);
  ASSERT_TRUE(waitUntilEmpty(directory.file("triatlon.ki"), 5000)) << session.screenText();
  const pid_t traced = childOf(session.pid());
  ASSERT_GT(traced, 0);
  ASSERT_EQ(::kill(traced, c.signal), 0);

  ASSERT_TRUE(session.waitForExit(8000)) << session.screenText();
  EXPECT_EQ(session.exitCode(), c.exitCode);
  EXPECT_EQ(session.termSignal(), c.exitCode == -1 ? c.signal : 0);
  EXPECT_TRUE(session.modesRestored());
  EXPECT_EQ(directory.read("triatlon.ki"), totalTimes);
  EXPECT_EQ(directory.read("reszer.ki"), "old disciplines\r\n");
}

INSTANTIATE_TEST_SUITE_P(RunEnds, SignalWhileAResultFileIsWritten,
                         testing::ValuesIn(signalWhileWritingCases),
                         [](const testing::TestParamInfo<SignalWhileWritingCase>& info) {
                           return std::string(info.param.name);
                         });

// Keys typed after the closing Enter in one burst are the shell's: the run leaves them queued.
TEST(RunEnds, KeysAfterTheClosingEnterReachTheShell) {
  for (const ProgramUnderTest* program : {&triathlonProgram(), &ninepinsProgram()}) {
    SCOPED_TRACE(program->name);
    ScratchDirectory directory;
    copySampleInputs(*program, directory);
    SessionOptions options;
    options.program = program->path;
    options.workingDirectory = directory.path();
    TerminalSession session(options);
    ASSERT_TRUE(session.waitForText(program->lastText));
    ASSERT_TRUE(session.waitForRawMode());
    session.type("x\recho hi\r");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitCode(), 0);
    EXPECT_TRUE(session.modesRestored());
    EXPECT_EQ(session.typeAheadLeft(), "echo hi\r");
  }
}

// One system call of a triathlon run made to fail once, by strace, on a terminal: the call that
// is the `when`-th of those that touch `path` (the checked builds' runtime makes calls of its own
// before the program's, which no count of all calls could tell apart).
struct InjectedCase {
  const char* name;
  const char* path;
  const char* injection;  // strace's -e inject= value
  int exitCode;
  bool modesBack;  // false: the terminal refused them, and the run says so by its exit code

  friend void PrintTo(const InjectedCase& c, std::ostream* out) { *out << c.name; }
};

const InjectedCase injectedCases[] = {
    // Opening /dev/tty and reading its modes: taken up again, not the no-terminal form.
    {"TerminalOpenInterrupted", "/dev/tty", "openat:error=EINTR:when=1", 0, true},
    {"TerminalOpenRefusedForNow", "/dev/tty", "openat:error=EAGAIN:when=1", 0, true},
    {"ModesReadInterrupted", "/dev/tty", "ioctl:error=EINTR:when=1", 0, true},
    {"ModesReadRefusedForNow", "/dev/tty", "ioctl:error=EAGAIN:when=1", 0, true},
    // The run's modes: set, not left cooked.
    {"RunModesRefusedForNow", "/dev/tty", "ioctl:error=EAGAIN:when=2", 0, true},
    // The input file's open and status, a result file's emptying: tried again.
    {"InputOpenRefusedForNow", "triatlon.be", "openat:error=EAGAIN:when=1", 0, true},
    {"InputStatusRefusedForNow", "triatlon.be", "newfstatat:error=EAGAIN:when=1", 0, true},
    {"ResultEmptyingRefusedForNow", "triatlon.ki", "ftruncate:error=EAGAIN:when=1", 0, true},
    // The final restore of the modes (after the size and the foreground group are read): tried
    // again on EINTR; any other failure is no success.
    {"FinalModesInterrupted", "/dev/tty", "ioctl:error=EINTR:when=5", 0, true},
    {"FinalModesRefused", "/dev/tty", "ioctl:error=EIO:when=5", 255, false},
    // The first write to the terminal: the terminal is gone, as after a hang-up.
    {"TerminalWriteFails", "/dev/tty", "write:error=EIO:when=1", 255, true},
};

class InjectedFailure : public testing::TestWithParam<InjectedCase> {};

TEST_P(InjectedFailure, IsTakenUpAgainOrEndsTheRun) {
  const InjectedCase& c = GetParam();
  if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  const ProgramUnderTest& program = triathlonProgram();
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  directory.write(program.results.front(), "old results\r\n");  // emptied on opening
  SessionOptions options;
  options.program = "/usr/bin/strace";
  options.arguments = {
      "-o", "/dev/null", "-P", c.path, "-e", std::string("inject=") + c.injection, program.path};
  // LeakSanitizer cannot work under ptrace: a checked build would fail for that instead.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  options.workingDirectory = directory.path();
  TerminalSession session(options);
  const bool reached = session.waitForText(program.lastText, 3000);
  if (c.exitCode == 0) {
    ASSERT_TRUE(reached) << session.screenText() << session.standardOutput();
    EXPECT_TRUE(session.waitForRawMode(1000)) << "the run's modes were not set";
  }
  if (reached) session.type("\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), c.exitCode) << session.standardOutput();
  EXPECT_EQ(session.standardOutput(), "") << "the no-terminal form, or a report";
  EXPECT_EQ(session.modesRestored(), c.modesBack);
}

INSTANTIATE_TEST_SUITE_P(RunEnds, InjectedFailure, testing::ValuesIn(injectedCases),
                         [](const testing::TestParamInfo<InjectedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
