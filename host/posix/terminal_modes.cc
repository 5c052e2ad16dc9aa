// The real host's terminal: the controlling terminal and its modes, and the signals of the run,
// whose handlers give the modes back (the wait for input is in input_wait.cc).
//
// The events of the run (host.h) are signals here: the break is SIGINT, which only sets the
// break flag; the end of the run is SIGTERM, SIGHUP or SIGQUIT, ending with 255; suspend is
// SIGTSTP, SIGTTIN or SIGTTOU, giving the terminal its saved modes and stopping the process, and
// resume is SIGCONT, entering the run's modes again after any stop (SIGSTOP included) once the
// run has the terminal in the foreground; a stack overflow is a SIGSEGV on the handlers' own
// stack. Other crashes and every other signal whose default ends the process die by their
// signal, re-raised with the disposition found at start. SIGPIPE and SIGXFSZ are ignored, so the
// write fails instead. A signal ignored at start stays ignored, but for SIGCONT and the crashes,
// which a fault of the program raises.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/host.h"
#include "host/posix/break_signal.h"
#include "host/posix/system_io.h"

namespace host {
namespace {

constexpr int DefaultColumns = 80;
constexpr int DefaultRows = 25;

int modesFd = -1;
termios savedModes{};
termios runModes{};
// The run holds the terminal: from entering its modes to giving them back at the end. While it
// does, a suspended run gives the saved modes back and a continued one enters its own again.
// The handlers read the modes once they see the flag: a signal fence keeps the modes' stores
// before it is set and after it is cleared.
volatile sig_atomic_t modesChanged = 0;
// The terminal's cursor stands past the start of its line (see markLineOpen).
volatile sig_atomic_t lineOpen = 0;

// What the run does with each signal.
enum class Role : std::uint8_t {
  Break,     // SIGINT: the break flag
  Ending,    // SIGTERM, SIGHUP, SIGQUIT: exit code 255
  Ignored,   // SIGPIPE, SIGXFSZ: the write fails instead, and the run reports it
  Fatal,     // every other signal whose default ends the process: it still does, by that signal
  Suspend,   // SIGTSTP, SIGTTIN, SIGTTOU
  Continue,  // SIGCONT
};

// The signals the run takes, with their roles; any other keeps its default (it does not end
// the run, or it cannot be caught). The real-time signals, from SIGRTMIN to SIGRTMAX, end a
// process too and are Fatal as well (see enterProgramModes); those below SIGRTMIN belong to the
// C library.
struct SignalRole {
  int signal;
  Role role;
};
constexpr std::array<SignalRole, 26> signalRoles = {{
    {SIGINT, Role::Break},    {SIGTERM, Role::Ending},   {SIGHUP, Role::Ending},
    {SIGQUIT, Role::Ending},  {SIGPIPE, Role::Ignored},  {SIGXFSZ, Role::Ignored},
    {SIGSEGV, Role::Fatal},   {SIGBUS, Role::Fatal},     {SIGFPE, Role::Fatal},
    {SIGILL, Role::Fatal},    {SIGABRT, Role::Fatal},    {SIGTRAP, Role::Fatal},
    {SIGSYS, Role::Fatal},    {SIGUSR1, Role::Fatal},    {SIGUSR2, Role::Fatal},
    {SIGALRM, Role::Fatal},   {SIGXCPU, Role::Fatal},    {SIGPROF, Role::Fatal},
    {SIGVTALRM, Role::Fatal}, {SIGIO, Role::Fatal},      {SIGPWR, Role::Fatal},
    {SIGSTKFLT, Role::Fatal}, {SIGTSTP, Role::Suspend},  {SIGTTIN, Role::Suspend},
    {SIGTTOU, Role::Suspend}, {SIGCONT, Role::Continue},
}};

// The last steps of the process have begun (holdEndingSignals): what they hold stays held.
bool processEnding = false;

// What each signal's disposition was at start, by its number.
std::array<struct sigaction, NSIG> previousActions{};

// Crash handlers run here, so that a stack overflow still gives the terminal back.
alignas(16) std::array<unsigned char, 64 * 1024> crashStack{};

// The main stack as start-up found it: an address near its top, and how far below that it may
// grow (its size limit, plus room for a frame that jumps past the limit). 0: no known limit, so
// no fault is taken for a stack overflow.
std::uintptr_t stackTop = 0;
std::uintptr_t stackReach = 0;
constexpr std::uintptr_t FrameSlack = 1024 * 1024;

// What a stack overflow ends the run with. The faulting statement is not known in a handler, so
// the report names none.
std::string_view overflowReportText;
int overflowExitStatus = 0;

// The modes set straight by the kernel's call, as tcsetattr would after reading them once
// before and once after; safe in a signal handler. False when the terminal refused them.
bool setModes(const termios& modes) {
  while (ioctl(modesFd, TCSETS, &modes) != 0)
    if (errno != EINTR && errno != EAGAIN) return false;
  return true;
}

// Another process group has the terminal in the foreground (the run was put in the background):
// the modes are theirs, not the run's to change.
bool inBackground() {
  const pid_t foreground = tcgetpgrp(modesFd);
  return foreground > 0 && foreground != getpgrp();
}

// The suspend signals and SIGCONT.
sigset_t jobControlSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGTTIN);
  sigaddset(&set, SIGTTOU);
  sigaddset(&set, SIGCONT);
  return set;
}

// The run's modes again, once it has the terminal: a run continued in the background (`bg`, or
// `kill` of a stopped job, which continues it to end) leaves the terminal alone, and gets its
// modes back when `fg` continues it once more.
void takeTheTerminalAgain() {
  if (modesChanged != 0 && !inBackground()) (void)setModes(runModes);
}

void onContinue(int) {
  const int savedErrno = errno;
  takeTheTerminalAgain();
  errno = savedErrno;
}

// The shell gets the terminal back as it was, then the process stops as the signal's default
// would; once continued, the run enters its modes again and goes on where it was.
void onSuspend(int signal) {
  const int savedErrno = errno;
  if (modesChanged != 0 && !inBackground()) (void)setModes(savedModes);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction handler {};
  sigaction(signal, &stop, &handler);
  // Held while its handler runs, the raised signal waits: raise() returns at once.
  (void)raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // Let in, it stops the process here.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  sigaction(signal, &handler, nullptr);
  takeTheTerminalAgain();
  errno = savedErrno;
}

// A run ended by a signal on a terminal that is still there leaves the cursor at the start of a
// line, for the shell's prompt, if the terminal takes the line end at once (one whose output is
// suspended must not hold the end); then the terminal gets its modes back.
void giveTerminalBack() {
  if (modesChanged != 0 && lineOpen != 0 && !inBackground()) {
    static constexpr unsigned char lineEnd[] = {'\r', '\n'};
    stopWaitingOnTerminal();
    (void)system_io::writeWithoutWaiting(modesFd, lineEnd, sizeof lineEnd);
    lineOpen = 0;
  }
  (void)restoreModes();
}

void onEndingSignal(int) {
  giveTerminalBack();
  _exit(255);
}

void noteStack() {
  stackTop = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  rlimit limit{};
  stackReach = 0;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < stackTop - FrameSlack)
    stackReach = static_cast<std::uintptr_t>(limit.rlim_cur) + FrameSlack;
}

// A fault of the processor at an address where only the main stack can be: the stack grew into
// its limit. A SIGSEGV that another process or the program itself sent has no fault address.
bool isStackOverflow(int signal, const siginfo_t* info) {
  if (signal != SIGSEGV || info == nullptr || stackReach == 0) return false;
  if (info->si_code != SEGV_MAPERR && info->si_code != SEGV_ACCERR) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  return address < stackTop && address >= stackTop - stackReach;
}

// A crash, or any other signal that ends the process by default.
void onFatalSignal(int signal, siginfo_t* info, void*) {
  giveTerminalBack();
  if (isStackOverflow(signal, info)) {
    system_io::writeAll(StandardOutput,
                        reinterpret_cast<const unsigned char*>(overflowReportText.data()),
                        overflowReportText.size());
    _exit(overflowExitStatus);
  }
  // The disposition found at start (a sanitizer's handler, or the default) deals with it.
  sigaction(signal, &previousActions[signal], nullptr);
  (void)raise(signal);
}

// A fault of the program itself, or an abort: such a signal may end the run where it stands.
constexpr bool isCrash(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
         signal == SIGABRT || signal == SIGTRAP || signal == SIGSYS;
}

// What holdEndsOfTheRun holds of the signals below the real-time ones, as the kernel's signal
// mask (bit n - 1 for signal n): the ending signals and the others that end the run, no crash.
constexpr std::uint64_t heldEnds = [] {
  std::uint64_t mask = 0;
  for (const SignalRole& taken : signalRoles)
    if (taken.role == Role::Ending || (taken.role == Role::Fatal && !isCrash(taken.signal)))
      mask |= std::uint64_t{1} << (taken.signal - 1);
  return mask;
}();

// A crash that the program's own fault raises is never ignored: the kernel would raise it again
// at once. SIGCONT continues a stopped process even when ignored, and the run must then take its
// modes again. Any other signal ignored at start stays ignored.
bool staysIgnored(int signal) {
  return signal != SIGSEGV && signal != SIGBUS && signal != SIGFPE && signal != SIGILL &&
         signal != SIGCONT;
}

bool ignoredAtStart(int signal) {
  return previousActions[signal].sa_handler == SIG_IGN &&
         (previousActions[signal].sa_flags & SA_SIGINFO) == 0;
}

// Handlers taken at start, with or without a terminal: the break and the ending signals, the
// writes that fail instead of killing the run, and a stack overflow's report. The others only
// matter while the run holds the terminal's modes, which they give back before the signal acts
// (a suspended or continued run only gives back or takes again its modes); they are installed
// with the modes.
bool takenAtStart(const SignalRole& taken) {
  return taken.role == Role::Break || taken.role == Role::Ending || taken.role == Role::Ignored ||
         taken.signal == SIGSEGV;
}

struct sigaction actionOf(Role role) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  switch (role) {
    case Role::Break:
    case Role::Ending:
      // No SA_RESTART: a wait for a key returns, and the break is acted on at once.
      action.sa_handler = role == Role::Break ? onBreak : onEndingSignal;
      break;
    case Role::Ignored:
      // A closed standard output or a file beyond the size limit must not kill the run before
      // its report: the writes just fail.
      action.sa_handler = SIG_IGN;
      break;
    case Role::Suspend:
    case Role::Continue:
      // A stopped and continued run goes on: its reads and writes carry on where they were.
      action.sa_handler = role == Role::Continue ? onContinue : onSuspend;
      action.sa_flags = SA_RESTART;
      break;
    case Role::Fatal:
      action.sa_sigaction = onFatalSignal;
      action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
      break;
  }
  return action;
}

// Each role's action, by the role's value: built once for a loop over the signals, not once for
// each signal, which would clear and fill a whole action each time (what that saves is in
// bench/RESULTS.md).
using RoleActions = std::array<struct sigaction, 6>;
// Listed in the order of Role, which actionFor indexes by (a loop over the roles costs more).
static_assert(static_cast<int>(Role::Break) == 0 && static_cast<int>(Role::Ending) == 1 &&
              static_cast<int>(Role::Ignored) == 2 && static_cast<int>(Role::Fatal) == 3 &&
              static_cast<int>(Role::Suspend) == 4 && static_cast<int>(Role::Continue) == 5);
RoleActions roleActions() {
  return {actionOf(Role::Break), actionOf(Role::Ending),  actionOf(Role::Ignored),
          actionOf(Role::Fatal), actionOf(Role::Suspend), actionOf(Role::Continue)};
}

const struct sigaction& actionFor(const RoleActions& actions, Role role) {
  return actions[static_cast<std::size_t>(role)];
}

void installHandler(int signal, const struct sigaction& action) {
  // Set and read back in one call.
  const bool installed = sigaction(signal, &action, &previousActions[signal]) == 0;
  // A signal that the caller chose to ignore (nohup, a background job, a shell without job
  // control) stays ignored: put back at once (for the few instructions between, it would act as
  // its handler does).
  if (installed && ignoredAtStart(signal) && staysIgnored(signal))
    sigaction(signal, &previousActions[signal], nullptr);
}

}  // namespace

int openControllingTerminal() {
  // Whether it is a terminal at all is told by reading its modes (enterProgramModes), which the
  // run needs anyway.
  int fd;
  do fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && (errno == EINTR || errno == EAGAIN));
  return fd;
}

void readSize(int fd, int& columns, int& rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) size = winsize{};
  columns = size.ws_col > 0 ? size.ws_col : DefaultColumns;
  rows = size.ws_row > 0 ? size.ws_row : DefaultRows;
}

bool enterProgramModes(int fd) {
  // The kernel's call, as tcgetattr makes it.
  while (ioctl(fd, TCGETS, &savedModes) != 0)
    if (errno != EINTR && errno != EAGAIN) return false;
  // Handlers first: a signal that comes once the modes are changed finds them.
  const RoleActions actions = roleActions();
  for (const SignalRole& taken : signalRoles)
    if (!takenAtStart(taken)) installHandler(taken.signal, actionFor(actions, taken.role));
  const struct sigaction& fatal = actionFor(actions, Role::Fatal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) installHandler(signal, fatal);
  termios& modes = runModes;
  modes = savedModes;
  // Type-ahead is not echoed until the line is read; keys come one at a time.
  modes.c_lflag &= ~(ECHO | ICANON | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  // Ctrl-S, Ctrl-Q, Ctrl-Z, Ctrl-V and CR reach the line editor as the keys they are, with all
  // eight bits.
  modes.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  // The renderer sends CR LF itself; a lone LF must keep its column.
  modes.c_oflag &= ~OPOST;
  // Both sets of modes are complete before a suspend or continue handler can use them.
  modesFd = fd;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  modesChanged = 1;
  (void)setModes(runModes);
  return true;
}

bool restoreModes() {
  if (modesChanged == 0) return true;
  int savedErrno = errno;
  // Held, a suspend signal cannot stop the end, nor can a continued run enter its modes again
  // behind it. A run in the background left the terminal to the foreground's modes already.
  const sigset_t held = jobControlSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &held, &before);
  const bool givenBack = inBackground() || setModes(savedModes);
  modesChanged = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = savedErrno;
  return givenBack;
}

void installSignalHandlers(std::string_view overflowReport, int overflowStatus) {
  overflowReportText = overflowReport;
  overflowExitStatus = overflowStatus;
  clearBreak();
  noteStack();
  stack_t stack{};
  stack.ss_sp = crashStack.data();
  stack.ss_size = crashStack.size();
  sigaltstack(&stack, nullptr);
  const RoleActions actions = roleActions();
  for (const SignalRole& taken : signalRoles)
    if (takenAtStart(taken)) installHandler(taken.signal, actionFor(actions, taken.role));
}

void holdEndingSignals() {
  processEnding = true;
  sigset_t set;
  sigemptyset(&set);
  for (const SignalRole& taken : signalRoles)
    if (taken.role == Role::Break || taken.role == Role::Ending) sigaddset(&set, taken.signal);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void discardTypeAhead(int fd) {
  // Keys typed while the run is in the background are the foreground's.
  if (!inBackground()) tcflush(fd, TCIFLUSH);
}

void holdEndsOfTheRun(bool hold) {
  // The kernel's calls, with the mask made at compile time: the C library's would cost a set
  // built signal by signal on every call, several times what the file's writing costs. Let in
  // again, the mask is the one from before the hold: a signal blocked by the run's starter stays
  // blocked. Once the process is ending, nothing is let in.
  static std::uint64_t before = 0;
  if (hold) {
    const std::uint64_t ends = heldEnds | ~std::uint64_t{0} << (SIGRTMIN - 1);
    (void)syscall(SYS_rt_sigprocmask, SIG_BLOCK, &ends, &before, sizeof ends);
  } else if (!processEnding) {
    (void)syscall(SYS_rt_sigprocmask, SIG_SETMASK, &before, nullptr, sizeof before);
  }
}

void stopWaitingOnTerminal() {
  // The run opened the terminal itself: nobody else shares what this changes.
  if (modesFd < 0) return;
  const int flags = fcntl(modesFd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) (void)fcntl(modesFd, F_SETFL, flags | O_NONBLOCK);
}

void markLineOpen(bool open) {
  lineOpen = open ? 1 : 0;
}

void closeTerminal(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace host
