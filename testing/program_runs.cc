/*
 * Drives a built program through a pseudo-terminal session and gathers what the run leaves behind
 * into one RunOutcome. A run polls the screen and the process state until the program waits at its
 * closing line, presses Enter once, waits for the exit and only then reads the files' states. One
 * deadline covers the whole run, so time spent reaching the closing line shortens the wait for the
 * exit. The FIFO helpers work beside a run from their own threads, and the process-state helpers
 * poll /proc, which ties them to Linux.
 */
#include "testing/program_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RunLimitMs = 5000;
constexpr int QuietAtClosingLineMs = 150;

// Clamped at 0, so a deadline already passed gives a wait of no length and not a negative timeout.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

bool pastDeadline(Clock::time_point deadline) {
  return Clock::now() >= deadline;
}

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

const ProgramUnderTest& triathlonProgram() {
  static const ProgramUnderTest program{
      "triathlon",
      TRIATHLON_PROGRAM,
      TRIATHLON_EXAMPLES,
      {"triatlon.be"},
      {"triatlon.ki", "reszer.ki"},
      "1. helyezett: Versenyz\xC5\x91 B",
      "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.",
      TRIATHLON_SOURCES,
  };
  return program;
}

const ProgramUnderTest& ninepinsProgram() {
  // The texts are searched for in the UTF-8 screen, hence the byte escapes. A hex escape takes in
  // every hex digit after it, so a letter from a to f directly behind one would need the literal
  // split in two.
  static const ProgramUnderTest program{
      "ninepins",
      NINEPINS_PROGRAM,
      NINEPINS_EXAMPLES,
      {"eredm1.txt", "eredm2.txt", "eredm3.txt", "eredm4.txt"},
      {},
      "Az els\xC5\x91 k\xC3\xB6rben hibapontot kapott j\xC3\xA1t\xC3\xA9kosok:",
      "Eva  1. k\xC3\xB6r,  4. k\xC3\xB6r",
      NINEPINS_SOURCES,
  };
  return program;
}

// Binary mode keeps the CR LF line ends. A file that cannot be opened gives an empty string, not
// an error.
std::string sampleInput(const ProgramUnderTest& program, std::string_view name) {
  std::ifstream in(std::string(program.examples) + "/" + std::string(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void copySampleInputs(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  for (const std::string& name : program.inputs) directory.write(name, sampleInput(program, name));
}

std::string fileState(const ScratchDirectory& directory, std::string_view name) {
  const std::string path = directory.file(name);
  struct stat info {};
  // lstat looks at the link itself, so an input linked to /dev/null is told apart from an empty
  // file. The kinds must be sorted out before the open below, which would block on a FIFO that has
  // no writer.
  if (::lstat(path.c_str(), &info) != 0) return "absent";
  if (S_ISDIR(info.st_mode)) return "directory";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISLNK(info.st_mode)) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    // readlink writes no terminating zero, so its return value alone bounds the text; a failure
    // (-1) leaves the target empty.
    return "link to " + std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "unreadable";
  return "holds " +
         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> fileStates(const ProgramUnderTest& program,
                                              const ScratchDirectory& directory) {
  std::map<std::string, std::string> states;
  for (const std::string& name : program.inputs) states[name] = fileState(directory, name);
  for (const std::string& name : program.results) states[name] = fileState(directory, name);
  return states;
}

RunOutcome runToEnd(const ProgramUnderTest& program, const ScratchDirectory& directory,
                    SessionOptions options) {
  if (options.program.empty()) options.program = program.path;
  options.workingDirectory = directory.path();
  RunOutcome outcome;
  {
    TerminalSession session(options);
    const auto deadline = Clock::now() + std::chrono::milliseconds(RunLimitMs);
    // At the closing line: the sample's last text is shown, or (for other data) the screen has
    // stayed still a while and the program waits for a key.
    while (!session.exited() && !pastDeadline(deadline)) {
      session.settle(30);
      if (session.exited()) break;
      if (session.screenText().find(program.lastText) == std::string::npos) {
        // A timeout of 0 makes this a single look. One sleeping moment proves little, so the
        // process must be found asleep again after the quiet time; otherwise the loop goes on.
        if (!waitUntilBlocked(session.pid(), 0)) continue;
        session.settle(QuietAtClosingLineMs);
        if (session.exited() || !waitUntilBlocked(session.pid(), 0)) continue;
      }
      outcome.waitedForEnter = true;
      // Taken before Enter is typed, since the key and the program's ending can move the cursor;
      // recordEnd then leaves these values alone.
      outcome.cursorRow = session.cursorRow();
      outcome.cursorColumn = session.cursorColumn();
      session.type("\r");
      break;
    }
    outcome.ended = session.waitForExit(millisecondsLeft(deadline));
    recordEnd(session, outcome);
  }
  outcome.files = fileStates(program, directory);
  return outcome;
}

void recordEnd(const TerminalSession& session, RunOutcome& outcome) {
  outcome.screen = session.screenText();
  if (!outcome.waitedForEnter) {
    outcome.cursorRow = session.cursorRow();
    outcome.cursorColumn = session.cursorColumn();
  }
  outcome.exitCode = session.exitCode();
  outcome.signal = session.termSignal();
  outcome.standardOutput = session.standardOutput();
  outcome.standardError = session.standardError();
  outcome.terminalOutput = session.terminalOutput();
  outcome.modesRestored = session.modesRestored();
}

// The path is built from directory_, so directory_ must stay declared before path_ in the class.
ProgramCopy::ProgramCopy(const ProgramUnderTest& program) : path_(directory_.file(program.name)) {
  std::filesystem::copy_file(program.path, path_);
  ::chmod(directory_.path().c_str(), 0755);
  ::chmod(path_.c_str(), 0755);
}

void makeFifo(const ScratchDirectory& directory, std::string_view name) {
  ::unlink(directory.file(name).c_str());
  ::mkfifo(directory.file(name).c_str(), 0644);
}

int openFifoForWriting(const std::string& path, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Without a reader the open fails at once (ENXIO) instead of waiting without end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // With a reader present, blocking mode is restored, so that later writes wait when the pipe is
    // full instead of failing with EAGAIN.
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    // Only ENXIO is worth another try; any other error, such as a missing path, gives up at once.
    if (errno != ENXIO || pastDeadline(deadline)) return -1;
    pause(1);
  }
}

bool writeToFifo(int fd, std::string_view bytes) {
  // A reader that stops early must not kill the tests with SIGPIPE: the write fails instead.
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
  while (!bytes.empty()) {
    // A write may take only part of the bytes, so the loop drops what was written and carries on
    // with the rest.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (!bytes.empty()) {
    const timespec noWait{};
    // The failed write left SIGPIPE pending on this thread. It must be consumed before the
    // unblocking below, which would otherwise deliver it.
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_UNBLOCK, &pipeOnly, nullptr);
  return bytes.empty();
}

// The thread owns both strings by move, so the caller's arguments may be gone before the program
// opens the FIFO.
FifoFeeder::FifoFeeder(std::string path, std::string bytes)
    : thread_([path = std::move(path), bytes = std::move(bytes)] {
        const int fd = openFifoForWriting(path);
        if (fd < 0) return;
        writeToFifo(fd, bytes);
        ::close(fd);
      }) {}

// Destroying a thread that is still joinable would terminate the tests. The join can last as long
// as the open's timeout when no reader comes.
FifoFeeder::~FifoFeeder() {
  thread_.join();
}

namespace {

// Waits until the process is in the state of /proc's letter ('S' asleep, 'T' stopped, 'Z' ended).
bool waitForState(pid_t pid, char state, int timeoutMs) {
  const std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::ifstream in(statPath);
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const std::size_t close = stat.rfind(')');
    // The last parenthesis counts because the name may hold some itself: in "12 (a) b) S" it is at
    // index 8 and the state at 10, while the first one would lead to 'b'.
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == state)
      return true;
    if (pastDeadline(deadline)) return false;
    pause(2);
  }
}

}  // namespace

bool waitUntilBlocked(pid_t pid, int timeoutMs) {
  return waitForState(pid, 'S', timeoutMs);
}

bool waitUntilStopped(pid_t pid, int timeoutMs) {
  return waitForState(pid, 'T', timeoutMs);
}

bool waitUntilEnded(pid_t pid, int timeoutMs) {
  return waitForState(pid, 'Z', timeoutMs);
}

int lineOf(const ProgramUnderTest& program, std::string_view unit, std::string_view statement,
           int below) {
  std::ifstream source(std::string(program.sources) + "/" + std::string(unit));
  std::string text;
  for (int line = 1; std::getline(source, text); ++line)
    if (text.find(statement) != std::string::npos) return line + below;
  return 0;
}

// The number is padded to three digits: 5 becomes "005", as in "Runtime error 005 at 0001:002A."
std::string reportPattern(int number) {
  char start[32];
  (void)std::snprintf(start, sizeof start, "Runtime error %03d at ", number);
  // A segment of FFFF names no source file of the program.
  return std::string(start) + "(?!FFFF)[0-9A-F]{4}:[0-9A-F]{4}\\.\r\n";
}

std::string triathlonRecord(std::string_view name, std::string_view swim, std::string_view bike,
                            std::string_view run, std::string_view lineEnd) {
  std::string text;
  // The inner parentheses make both appends go to `text`. The last line gets its end too: D with
  // three times of 9000 gives "D\r\n9000\r\n9000\r\n9000\r\n".
  for (std::string_view line : {name, swim, bike, run}) (text += line) += lineEnd;
  return text;
}
