// The real host's wait for input, and the break flag that the interrupt key sets: while the
// break is held, SIGINT is let in only inside the wait, so a break is never lost between a test
// of the flag and the wait.

#include <poll.h>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "host/host.h"
#include "host/posix/break_signal.h"

namespace host {
namespace {

volatile sig_atomic_t breakFlag = 0;

// The signal mask while the break is held, less SIGINT: the mask of a wait.
sigset_t waitMask;

void breakMask(int how) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigset_t before;
  sigprocmask(how, &set, &before);
  if (how == SIG_BLOCK) {
    waitMask = before;
    sigdelset(&waitMask, SIGINT);
  }
}

bool breakHeld = false;

// The terminal raises SIGINT for the interrupt key before it queues the keys that follow it; a
// wait that finds those keys reports them and leaves the held signal pending. Let in, the signal
// sets the break flag before any of them is acted on.
void letInHeldBreak() {
  sigset_t pending;
  if (sigpending(&pending) != 0 || sigismember(&pending, SIGINT) != 1) return;
  breakMask(SIG_UNBLOCK);
  breakMask(SIG_BLOCK);
}

}  // namespace

void onBreak(int) {
  breakFlag = 1;
}

bool breakPending() {
  if (breakFlag == 0 && breakHeld) letInHeldBreak();
  return breakFlag != 0;
}
void clearBreak() {
  breakFlag = 0;
}

void holdBreak() {
  breakMask(SIG_BLOCK);
  breakHeld = true;
}
void releaseBreak() {
  breakHeld = false;
  breakMask(SIG_UNBLOCK);
}

Wait waitForInput(int fd, int timeoutMs) {
  // Without the hold, the wait's mask is not known and a break could be lost before it.
  assert(breakHeld);
  pollfd watched{fd, POLLIN, 0};
  timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  int result = 0;
  // SIGINT is the break; any other signal (SIGCONT after a stop, say) is taken up again, with
  // the wait's whole time, as the Esc key's wait starts afresh after it.
  do {
    result = ppoll(&watched, 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask);
  } while (result < 0 && errno == EINTR && breakFlag == 0);
  if (result < 0) return errno == EINTR ? Wait::Break : Wait::Closed;
  if (result == 0) return Wait::TimedOut;
  return (watched.revents & POLLNVAL) != 0 ? Wait::Closed : Wait::Ready;
}

}  // namespace host
