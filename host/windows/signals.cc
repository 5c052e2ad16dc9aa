// The Windows host's interrupt keys, the closing of the console window and crashes: Ctrl-C and
// Ctrl-Break set the break flag; a closed window, a logoff or a shutdown ends the run with 255;
// a stack overflow ends it with its report; every end puts the console's modes back first, and
// no crash asks the user anything.

#include <windows.h>

#include <string_view>

#include "host/host.h"
#include "host/windows/windows_host.h"

namespace {

volatile LONG breakFlag = 0;
HANDLE breakSignal = nullptr;
// Set for the last steps of the process: nothing may cut them short.
volatile LONG endsHeld = 0;
// The clock's count when the console's input was last looked at for the interrupt key.
ULONGLONG lastLookAtInput = 0;

std::string_view overflowReportText;
int overflowExitStatus = 0;

// Room for the handler of a stack overflow on the stack that overflowed.
constexpr ULONG OverflowHandlerStack = 64 * 1024;

}  // namespace

namespace windows_host {

BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // The break also ends the wait for a key in a window kept open after the run.
      if (endsHeld == 0 || windows_host::statusKeptOpen() >= 0) windows_host::noteBreak();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // A window kept open after the run closes with the run's status: the run is over.
      if (windows_host::statusKeptOpen() >= 0) ExitProcess(windows_host::statusKeptOpen());
      // The process is ending already: it ends by its own exit, which this thread must not race.
      if (endsHeld != 0) Sleep(INFINITE);
      windows_host::endOpenLine();
      host::restoreModes();
      // What was written is the system's already; the run ends where it stands, a result file
      // being written included: this host does not yet wait for its close.
      ExitProcess(255);
    default:
      return FALSE;
  }
}

}  // namespace windows_host

namespace {

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
  host::restoreModes();
  if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    WriteFile(output, overflowReportText.data(), static_cast<DWORD>(overflowReportText.size()),
              &written, nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(overflowExitStatus));
  }
  // Any other crash ends the process with its exception code, without a dialog (SetErrorMode).
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

namespace windows_host {

void noteBreak() {
  InterlockedExchange(&breakFlag, 1);
  if (breakSignal != nullptr) SetEvent(breakSignal);
}

HANDLE breakEvent() {
  return breakSignal;
}

}  // namespace windows_host

namespace host {

void installSignalHandlers(std::string_view overflowReport, int overflowStatus) {
  overflowReportText = overflowReport;
  overflowExitStatus = overflowStatus;
  breakFlag = 0;
  // The system answers a drive that is not ready or a write-protected disk itself, with an
  // error for the call; a crash shows no dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (breakSignal == nullptr) breakSignal = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // A process started with Ctrl-C ignored (a job of its own group) still ignores it: the system
  // calls no handler for it then.
  SetConsoleCtrlHandler(windows_host::onConsoleEvent, TRUE);
  ULONG guarantee = OverflowHandlerStack;
  SetThreadStackGuarantee(&guarantee);
  SetUnhandledExceptionFilter(onCrash);
}

void holdEndingSignals() {
  InterlockedExchange(&endsHeld, 1);
}

// The console's writes and the files' are not cut short here: what is still to be written after
// the break goes out as on any other write.
void stopWaitingForWrites() {}

bool breakPending() {
  // On the console, Ctrl-C is a key in the input (its processing is off for the run): one
  // typed while the run reads its files or shows its report waits there. Looking is a call to
  // the console, and the run asks after every block it reads, so the input is looked at once a
  // tick of the system's clock at most; the wait for a key watches the input itself.
  if (breakFlag == 0) {
    const ULONGLONG now = GetTickCount64();
    if (now != lastLookAtInput) {
      lastLookAtInput = now;
      if (windows_host::consoleHoldsBreakKey()) windows_host::noteBreak();
    }
  }
  return breakFlag != 0;
}

void clearBreak() {
  InterlockedExchange(&breakFlag, 0);
  if (breakSignal != nullptr) ResetEvent(breakSignal);
}

// The wait for a key watches the break's event as well, so no break is lost between a test of
// the flag and the wait: there is nothing to hold.
void holdBreak() {}
void releaseBreak() {}

}  // namespace host
