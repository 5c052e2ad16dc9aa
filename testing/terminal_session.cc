#include "testing/terminal_session.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Clock = std::chrono::steady_clock;

// Longest single poll: the child's end is noticed by polling waitpid at this pace.
constexpr int PollSliceMs = 10;
// settle() gives up after this long even if the program never falls quiet.
constexpr int SettleLimitMs = 5000;

// What the address, leak and undefined-behaviour checkers of a checked build write on standard
// error when they find a fault.
bool holdsCheckerReport(const std::string& error) {
  return error.find("Sanitizer") != std::string::npos ||
         error.find(": runtime error: ") != std::string::npos;
}

int millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string withoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The line modes a terminal is in at a shell prompt: line editing, echo, interrupt keys, flow
// control, CR to NL on input and NL to CR NL on output.
void makeCooked(termios& modes) {
  modes.c_iflag |= ICRNL | IXON | IUTF8;
  modes.c_iflag &= ~(INLCR | IGNCR | IXOFF);
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN | ECHOCTL | ECHOKE;
  modes.c_lflag &= ~(NOFLSH | TOSTOP);
  modes.c_cflag |= CREAD | CS8;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// "NAME=value" entries: the fixed ones, then the caller's, a later name replacing an earlier.
std::vector<std::string> environmentFor(const SessionOptions& options) {
  std::vector<std::string> entries = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TERM=xterm-256color"};
  for (const std::string& entry : options.environment) {
    std::string name = entry.substr(0, entry.find('=') + 1);
    auto same = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) {
      return e.compare(0, name.size(), name) == 0;
    });
    if (same != entries.end())
      *same = entry;
    else
      entries.push_back(entry);
  }
  return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The user and group that an unprivileged program runs as.
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

// In the forked child: says why the program cannot be started and ends as a shell would.
template <std::size_t Length>
[[noreturn]] void childCannotStart(const char (&message)[Length]) {
  [[maybe_unused]] ssize_t ignored = ::write(2, message, Length - 1);
  ::_exit(127);
}

// Writes to a pipe whose reader may be gone without a SIGPIPE reaching the test process.
ssize_t writeWithoutSigpipe(int fd, const char* bytes, std::size_t count) {
  sigset_t pipeOnly, previous;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  ssize_t written = ::write(fd, bytes, count);
  if (written < 0 && errno == EPIPE) {
    const timespec noWait{};
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) == SIGPIPE) {
    }
    errno = EPIPE;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

}  // namespace

struct TerminalSession::State {
  SessionOptions options;
  pid_t pid = -1;
  bool reaped = false;
  int waitStatus = 0;

  int master = -1;  // the terminal's master side; -1 without a terminal or once closed
  int slave = -1;   // held open so the terminal and its modes outlive the program
  int outputPipe = -1;
  int errorPipe = -1;
  int inputPipe = -1;       // without a terminal: standard input, until all of it is sent
  int fullPipeReader = -1;  // the unread end of a full standard output, kept to the end
  std::size_t inputSent = 0;
  bool masterDrainedAfterExit = false;
  bool masterHungUp = false;

  std::string output;
  std::string error;
  std::string terminalBytes;
  termios startModes{};
  termios lastModes{};

  VTerm* terminal = nullptr;
  VTermScreen* vtScreen = nullptr;
  int bells = 0;
  bool cursorVisible = true;
  Clock::time_point lastTerminalOutput = Clock::now();

  void start();
  void failToStart();
  [[noreturn]] void runChild(std::vector<char*>& argv, std::vector<char*>& envp, int outWrite,
                             int errWrite, int inRead);
  void reap(int flags);
  bool pump(int timeoutMs);
  void readMaster();
  void readPipe(int& fd, std::string& into);
  void sendInput();
  bool drained() const {
    return reaped && outputPipe < 0 && errorPipe < 0 &&
           (master < 0 || masterHungUp || masterDrainedAfterExit);
  }
  template <typename Done>
  bool waitUntil(Done done, int timeoutMs);
};

void TerminalSession::State::start() {
  // libvterm's answers to the program's queries (cursor position, device attributes) go back
  // to the program as a real terminal would send them.
  auto answer = [](const char* bytes, std::size_t count, void* user) {
    auto* state = static_cast<State*>(user);
    while (count > 0 && state->master >= 0) {
      ssize_t n = ::write(state->master, bytes, count);
      if (n <= 0) break;
      bytes += n;
      count -= static_cast<std::size_t>(n);
    }
  };
  static const VTermScreenCallbacks callbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop =
          [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE)
              static_cast<State*>(user)->cursorVisible = value->boolean != 0;
            return 1;
          },
      .bell =
          [](void* user) {
            ++static_cast<State*>(user)->bells;
            return 1;
          },
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  terminal = vterm_new(options.rows, options.columns);
  vterm_set_utf8(terminal, 1);
  vterm_output_set_callback(terminal, answer, this);
  vtScreen = vterm_obtain_screen(terminal);
  vterm_screen_set_callbacks(vtScreen, &callbacks, this);
  vterm_screen_reset(vtScreen, 1);

  if (options.withTerminal) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) return failToStart();
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    termios modes{};
    ::tcgetattr(slave, &modes);
    makeCooked(modes);
    modes.c_iflag |= options.extraInputModes;
    ::tcsetattr(slave, TCSANOW, &modes);
    if (options.outputSuspended) ::tcflow(slave, TCOOFF);
    ::tcgetattr(master, &startModes);
    lastModes = startModes;
    setNonBlocking(master);
  }

  int out[2], err[2], in[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return failToStart();
  if (!options.withTerminal && ::pipe2(in, O_CLOEXEC) != 0) return failToStart();

  std::vector<std::string> argumentStrings = {options.program};
  argumentStrings.insert(argumentStrings.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environmentStrings = environmentFor(options);
  std::vector<char*> argv = pointersTo(argumentStrings);
  std::vector<char*> envp = pointersTo(environmentStrings);

  // A standard output of its own, apart from the session's pipe (which then stays empty): one
  // with no reader from the start, or one full from the start.
  int apart[2] = {-1, -1};
  if (options.output == OutputTarget::ReaderGone) {
    if (::pipe2(apart, O_CLOEXEC) != 0) return failToStart();
    ::close(apart[0]);
  }
  // A pipe filled to the last byte, whose writing end then blocks as the program gets it.
  if (options.output == OutputTarget::FullPipe) {
    if (::pipe2(apart, O_CLOEXEC) != 0) return failToStart();
    fullPipeReader = apart[0];
    setNonBlocking(apart[1]);
    static const char filling[4096] = {};
    while (::write(apart[1], filling, sizeof filling) > 0) {
    }
    while (::write(apart[1], filling, 1) > 0) {
    }
    ::fcntl(apart[1], F_SETFL, ::fcntl(apart[1], F_GETFL) & ~O_NONBLOCK);
  }
  pid = ::fork();
  if (pid == 0) runChild(argv, envp, apart[1] >= 0 ? apart[1] : out[1], err[1], in[0]);
  if (apart[1] >= 0) ::close(apart[1]);

  ::close(out[1]);
  ::close(err[1]);
  outputPipe = out[0];
  errorPipe = err[0];
  setNonBlocking(outputPipe);
  setNonBlocking(errorPipe);
  if (in[0] >= 0) {
    ::close(in[0]);
    inputPipe = in[1];
    setNonBlocking(inputPipe);
  }
  if (pid < 0) failToStart();
}

// A program that could not be started counts as one that ended at once with 127, as a shell
// reports a command it cannot run.
void TerminalSession::State::failToStart() {
  pid = -1;
  reaped = true;
  waitStatus = 127 << 8;
  closeFd(outputPipe);
  closeFd(errorPipe);
  closeFd(inputPipe);
}

// In the forked child: only async-signal-safe calls from here to exec.
void TerminalSession::State::runChild(std::vector<char*>& argv, std::vector<char*>& envp,
                                      int outWrite, int errWrite, int inRead) {
  ::setsid();
  if (slave >= 0) {
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
  } else {
    ::dup2(inRead, 0);
  }
  switch (options.output) {
    case OutputTarget::Pipe:
    case OutputTarget::ReaderGone:
    case OutputTarget::FullPipe:
      ::dup2(outWrite, 1);
      break;
    case OutputTarget::FullDevice: {
      const int full = ::open("/dev/full", O_WRONLY);
      if (full < 0) childCannotStart("terminal session: cannot open /dev/full\n");
      ::dup2(full, 1);
      break;
    }
    case OutputTarget::Closed:
      ::close(1);
      break;
  }
  ::dup2(errWrite, 2);
  ::close_range(3, ~0U, 0);

  for (const ResourceLimit& limit : options.limits) {
    rlimit value{};
    ::getrlimit(limit.resource, &value);
    value.rlim_cur = limit.value;
    if (value.rlim_max != RLIM_INFINITY && value.rlim_max < limit.value)
      value.rlim_max = limit.value;
    if (::setrlimit(limit.resource, &value) != 0)
      childCannotStart("terminal session: cannot set a resource limit\n");
  }
  // The group first: once the user is changed, the group can no longer be.
  if (options.unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGroup) != 0 || ::setuid(NobodyUser) != 0))
    childCannotStart("terminal session: cannot run as an unprivileged user\n");

  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaultAction, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) {
    static const char message[] = "terminal session: cannot enter the working directory\n";
    [[maybe_unused]] ssize_t ignored = ::write(2, message, sizeof message - 1);
    ::_exit(127);
  }
  ::execve(argv[0], argv.data(), envp.data());
  static const char message[] = "terminal session: cannot start the program\n";
  [[maybe_unused]] ssize_t ignored = ::write(2, message, sizeof message - 1);
  ::_exit(127);
}

void TerminalSession::State::reap(int flags) {
  if (reaped || pid <= 0) return;
  if (::waitpid(pid, &waitStatus, flags) == pid) reaped = true;
}

void TerminalSession::State::readMaster() {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      vterm_input_write(terminal, buffer, static_cast<std::size_t>(n));
      terminalBytes.append(buffer, static_cast<std::size_t>(n));
      lastTerminalOutput = Clock::now();
      continue;
    }
    // Empty for now (EAGAIN); or the terminal hung up (EIO) and nothing more will come, so it is
    // no longer polled.
    if (n < 0 && errno != EAGAIN && errno != EINTR) masterHungUp = true;
    return;
  }
}

void TerminalSession::State::readPipe(int& fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EAGAIN) {
      closeFd(fd);
      return;
    } else {
      return;
    }
  }
}

void TerminalSession::State::sendInput() {
  const std::string& bytes = options.standardInput;
  while (inputSent < bytes.size()) {
    ssize_t n = writeWithoutSigpipe(inputPipe, bytes.data() + inputSent, bytes.size() - inputSent);
    if (n < 0) {
      if (errno == EAGAIN) return;
      break;  // the program closed its standard input
    }
    inputSent += static_cast<std::size_t>(n);
  }
  if (!options.standardInputStaysOpen || reaped) closeFd(inputPipe);
}

// One round of the reader: waits up to `timeoutMs` for any of the program's outputs, takes all
// that is there, and notices the program's end. True when the terminal got output.
bool TerminalSession::State::pump(int timeoutMs) {
  if (inputPipe >= 0) sendInput();
  bool wasReaped = reaped;
  pollfd fds[4];
  int count = 0;
  // Standard input held open with all of it sent has nothing more to wait for.
  const bool inputLeft = inputSent < options.standardInput.size();
  for (int fd : {masterHungUp ? -1 : master, outputPipe, errorPipe, inputLeft ? inputPipe : -1}) {
    if (fd < 0) continue;
    fds[count++] = {fd, static_cast<short>(fd == inputPipe ? POLLOUT : POLLIN), 0};
  }
  if (count > 0 && !drained()) ::poll(fds, static_cast<nfds_t>(count), timeoutMs);

  auto before = lastTerminalOutput;
  if (master >= 0 && !masterHungUp) readMaster();
  if (outputPipe >= 0) readPipe(outputPipe, output);
  if (errorPipe >= 0) readPipe(errorPipe, error);
  if (inputPipe >= 0) sendInput();
  reap(WNOHANG);
  // Output the program wrote before it ended is readable by then: a read after the reap that
  // finds the master empty has seen all of it.
  if (wasReaped && master >= 0 && !masterDrainedAfterExit) {
    readMaster();
    masterDrainedAfterExit = true;
  }
  if (count == 0 && !reaped) ::poll(nullptr, 0, timeoutMs);
  return lastTerminalOutput != before;
}

template <typename Done>
bool TerminalSession::State::waitUntil(Done done, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (drained() || Clock::now() >= deadline) return false;
    pump(std::min(PollSliceMs, millisecondsLeft(deadline)));
  }
}

TerminalSession::TerminalSession(const SessionOptions& options)
    : state_(std::make_unique<State>()) {
  state_->options = options;
  state_->start();
}

TerminalSession::~TerminalSession() {
  State& s = *state_;
  if (!s.reaped && s.pid > 0) {
    ::kill(-s.pid, SIGKILL);  // the program's process group: whatever it started goes too
    ::kill(s.pid, SIGKILL);
    s.reap(0);
  }
  // A fault the checkers found fails the test that ran the program, whatever else it looked at.
  if (s.errorPipe >= 0) s.readPipe(s.errorPipe, s.error);
  if (holdsCheckerReport(s.error))
    ADD_FAILURE() << "the program " << s.options.program << " met a fault:\n" << s.error;
  closeFd(s.master);
  closeFd(s.slave);
  closeFd(s.outputPipe);
  closeFd(s.errorPipe);
  closeFd(s.inputPipe);
  closeFd(s.fullPipeReader);
  if (s.terminal) vterm_free(s.terminal);
}

void TerminalSession::type(std::string_view bytes) {
  State& s = *state_;
  auto deadline = Clock::now() + std::chrono::milliseconds(SettleLimitMs);
  while (!bytes.empty() && s.master >= 0) {
    ssize_t n = ::write(s.master, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN && Clock::now() < deadline) {
      s.pump(PollSliceMs);  // the program reads slower than we type
    } else {
      return;
    }
  }
}

bool TerminalSession::waitForText(std::string_view text, int timeoutMs) {
  return state_->waitUntil([&] { return screenText().find(text) != std::string::npos; }, timeoutMs);
}

bool TerminalSession::waitForExit(int timeoutMs) {
  return state_->waitUntil([&] { return state_->drained(); }, timeoutMs);
}

void TerminalSession::settle(int quietMs) {
  State& s = *state_;
  auto limit = Clock::now() + std::chrono::milliseconds(SettleLimitMs + quietMs);
  auto quietSince = Clock::now();
  while (!s.drained() && Clock::now() < limit) {
    int left = quietMs - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              Clock::now() - quietSince)
                                              .count());
    if (left <= 0) return;
    if (s.pump(std::min(PollSliceMs, left))) quietSince = Clock::now();
  }
}

bool TerminalSession::waitForRawMode(int timeoutMs) {
  if (state_->master < 0) return false;
  return state_->waitUntil([&] { return (modesNow().c_lflag & (ICANON | ECHO)) == 0; }, timeoutMs);
}

bool TerminalSession::exited() const {
  state_->reap(WNOHANG);
  return state_->reaped;
}

int TerminalSession::exitCode() const {
  if (!exited() || !WIFEXITED(state_->waitStatus)) return -1;
  return WEXITSTATUS(state_->waitStatus);
}

int TerminalSession::termSignal() const {
  if (!exited() || !WIFSIGNALED(state_->waitStatus)) return 0;
  return WTERMSIG(state_->waitStatus);
}

std::string TerminalSession::row(int r) const {
  std::string text;
  int rows = 0, columns = 0;
  vterm_get_size(state_->terminal, &rows, &columns);
  if (r < 0 || r >= rows) return text;
  for (int c = 0; c < columns; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(state_->vtScreen, VTermPos{r, c}, &cell);
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide glyph
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      appendUtf8(text, cell.chars[i]);
  }
  return withoutTrailingBlanks(std::move(text));
}

std::string TerminalSession::screenText() const {
  int rows = 0, columns = 0;
  vterm_get_size(state_->terminal, &rows, &columns);
  std::string text;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) text += '\n';
    text += row(r);
  }
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

int TerminalSession::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(state_->terminal), &position);
  return position.row;
}

int TerminalSession::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(state_->terminal), &position);
  return position.col;
}

bool TerminalSession::cursorVisible() const {
  return state_->cursorVisible;
}

int TerminalSession::bellCount() const {
  return state_->bells;
}

const std::string& TerminalSession::terminalOutput() const {
  return state_->terminalBytes;
}

int TerminalSession::styledCells() const {
  int rows = 0, columns = 0;
  vterm_get_size(state_->terminal, &rows, &columns);
  int styled = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(state_->vtScreen, VTermPos{r, c}, &cell);
      const VTermScreenCellAttrs& a = cell.attrs;
      if (a.bold || a.underline || a.italic || a.blink || a.reverse || a.strike || a.font ||
          !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
        ++styled;
    }
  return styled;
}

const std::string& TerminalSession::standardOutput() const {
  return state_->output;
}
const std::string& TerminalSession::standardError() const {
  return state_->error;
}

const termios& TerminalSession::modesAtStart() const {
  return state_->startModes;
}

termios TerminalSession::modesNow() const {
  if (state_->master >= 0) ::tcgetattr(state_->master, &state_->lastModes);
  return state_->lastModes;
}

bool TerminalSession::modesRestored() const {
  return sameModes(modesNow(), modesAtStart());
}

pid_t TerminalSession::foregroundGroup() const {
  return state_->master >= 0 ? ::tcgetpgrp(state_->master) : -1;
}

void TerminalSession::sendSignal(int signal) {
  if (!state_->reaped && state_->pid > 0) ::kill(state_->pid, signal);
}

void TerminalSession::closeTerminal() {
  State& s = *state_;
  if (s.master < 0) return;
  modesNow();
  closeFd(s.master);
  closeFd(s.slave);
}

void TerminalSession::suspendOutput() {
  if (state_->slave >= 0) ::tcflow(state_->slave, TCOOFF);
}

void TerminalSession::resumeOutput() {
  if (state_->slave >= 0) ::tcflow(state_->slave, TCOON);
}

pid_t TerminalSession::pid() const {
  return state_->pid;
}

std::string TerminalSession::typeAheadLeft() {
  State& s = *state_;
  std::string left;
  if (s.slave < 0) return left;
  // Read without line editing and without waiting, then put the modes back.
  termios modes{};
  if (::tcgetattr(s.slave, &modes) != 0) return left;
  termios raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(s.slave, TCSANOW, &raw);
  char buffer[256];
  ssize_t n;
  while ((n = ::read(s.slave, buffer, sizeof buffer)) > 0)
    left.append(buffer, static_cast<std::size_t>(n));
  ::tcsetattr(s.slave, TCSANOW, &modes);
  return left;
}
