// The console: `screen` output shown on the controlling terminal by the screen rules, or as
// plain lines on standard output when the process has no terminal; the closing keyboard line;
// the break; the console's start-up and shut-down.

#include "console/console.h"

#include <cerrno>

#include "base/failure.h"
#include "base/host_error.h"
#include "chars/display_charset.h"
#include "console/console_device.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "host/host.h"
#include "screen/line_renderer.h"
#include "screen/screen_model.h"
#include "screen/screen_renderer.h"
#include "screen/terminal_renderer.h"

namespace {

enum class ConsoleMode : std::uint8_t {
  Off,       // before start-up and after the end
  Terminal,  // the controlling terminal
  Lines,     // no terminal: lines on standard output, the line from standard input
};

ConsoleMode mode = ConsoleMode::Off;
int terminalFd = -1;
bool shownThisStatement = false;
// A write to the terminal failed: it is gone, and nothing more is sent to it.
bool terminalGone = false;
DisplayCharset charset;
ScreenModel model;
TerminalRenderer terminalRenderer;
LineRenderer lineRenderer;
LineEditor editor;

// What the run gave to end it.
console::EndOfRun endTheRun = nullptr;

// The run ends: the terminal given back, exit status 255.
[[noreturn]] void stopWithoutReport() {
  endTheRun(255);
  __builtin_unreachable();  // the run's end does not return
}

// A write that the break cut short ends the run as the break does; any other failure means the
// terminal is gone (as after a hang-up): the run ends without a report.
void toTerminal(const unsigned char* bytes, std::size_t count) {
  if (terminalGone) return;
  // Should a signal end the run while these bytes go out, its line end comes after them.
  host::markLineOpen(true);
  const int error = host::writeAll(terminalFd, bytes, count);
  if (error == 0) {
    host::markLineOpen(model.cursorColumn() != 0);
    return;
  }
  if (error == host::BreakEnded) console::stopOnBreak();
  terminalGone = true;
  stopWithoutReport();
}

// Without a terminal the screen text is the report: a write that fails is the statement's
// failure, numbered as a file's write failure would be.
void toStandardOutput(const unsigned char* bytes, std::size_t count) {
  const int error = host::writeAll(host::StandardOutput, bytes, count);
  if (error == host::BreakEnded) console::stopOnBreak();
  if (error != 0 && pendingFailure == 0)
    pendingFailure = failureForHostError(error, Transfer::Writing);
}

// Runs `action` on the renderer of the mode: the terminal's, or that of plain lines.
template <typename Action>
void withRenderer(Action action) {
  if (mode == ConsoleMode::Terminal)
    action(terminalRenderer);
  else
    action(lineRenderer);
}

void flushScreen() {
  withRenderer([](ScreenRenderer auto& renderer) { renderer.flush(); });
}

void show(const unsigned char* bytes, std::size_t count) {
  withRenderer([=](ScreenRenderer auto& renderer) {
    for (std::size_t i = 0; i < count; ++i) renderer.put(bytes[i]);
  });
}

// One key on the keyboard line: its echo reaches the terminal in one write. True on Enter.
bool pressKey(unsigned char key) {
  LineEditor::Echo echo;
  bool ended = editor.press(key, echo);
  show(echo.bytes.data(), echo.count);
  flushScreen();
  if (host::breakPending()) console::stopOnBreak();
  return ended;
}

void readTerminalLine() {
  KeyDecoder decoder(charset);
  editor.reset();
  host::holdBreak();
  while (true) {
    if (host::breakPending()) console::stopOnBreak();
    int timeout = decoder.awaitsEscapeEnd() ? KeyDecoder::EscapeWaitMs : -1;
    host::Wait waited = host::waitForInput(terminalFd, timeout);
    if (waited == host::Wait::Break) console::stopOnBreak();
    if (waited == host::Wait::Closed) stopWithoutReport();
    unsigned char key = 0;
    if (waited == host::Wait::TimedOut) {
      if (decoder.timeOut(key) && pressKey(key)) break;
      continue;
    }
    // One byte at a time: the keys typed after Enter stay queued for the shell.
    unsigned char byte = 0;
    long count = host::readSome(terminalFd, &byte, 1);
    // A break pressed before this key comes first: it is not taken.
    if (host::breakPending()) console::stopOnBreak();
    // The end of the input or an error: the terminal has hung up, nobody can press Enter.
    if (count <= 0) stopWithoutReport();
    if (decoder.feed(byte, key) && pressKey(key)) break;
  }
  host::releaseBreak();
}

// Without a terminal: one line of standard input, not echoed; its end counts as Enter.
void readStandardInputLine() {
  host::holdBreak();
  while (true) {
    if (host::breakPending()) console::stopOnBreak();
    host::Wait waited = host::waitForInput(host::StandardInput, -1);
    if (waited == host::Wait::Break) console::stopOnBreak();
    if (waited == host::Wait::Closed) break;
    unsigned char byte = 0;
    long count = host::readSome(host::StandardInput, &byte, 1);
    if (host::breakPending()) console::stopOnBreak();
    if (count <= 0 || byte == '\n') break;
  }
  host::releaseBreak();
}

}  // namespace

namespace console {

void showBytes(const unsigned char* bytes, std::size_t count) {
  if (mode == ConsoleMode::Off || count == 0) return;
  withRenderer([=](ScreenRenderer auto& renderer) { renderer.putText(bytes, count); });
  shownThisStatement = true;
}

void finishStatement() {
  // A statement that wrote only to files has nothing to send, and leaves a break to the next
  // statement that shows something.
  if (mode == ConsoleMode::Off || !shownThisStatement) return;
  shownThisStatement = false;
  flushScreen();
  if (host::breakPending()) stopOnBreak();
}

bool shutDown() {
  if (mode == ConsoleMode::Off) return true;
  flushScreen();
  const bool onTerminal = mode == ConsoleMode::Terminal;
  mode = ConsoleMode::Off;
  const bool givenBack = host::restoreModes();
  // Every caller ends the process right after: the handlers need no removing. An ending signal
  // from here on would cut short the terminal's closing; without one nothing is left to cut.
  if (onTerminal) host::holdEndingSignals();
  host::closeTerminal(terminalFd);
  terminalFd = -1;
  return givenBack;
}

void start(std::string_view overflowReport, int overflowStatus, EndOfRun endRun,
           ScreenTarget target) {
  endTheRun = endRun;
  host::openStandardDescriptors();
  charset.useEnvironment({host::localeVariable("LC_ALL"), host::localeVariable("LC_CTYPE"),
                          host::localeVariable("LANG"), host::environmentCodeset});
  // Handlers first: an ending signal that comes once the modes are changed finds them.
  host::installSignalHandlers(overflowReport, overflowStatus);
  terminalFd = target == ScreenTarget::TerminalIfAny ? host::openControllingTerminal() : -1;
  if (terminalFd >= 0 && host::enterProgramModes(terminalFd)) {
    int columns = 0;
    int rows = 0;
    host::readSize(terminalFd, columns, rows);
    model.reset(columns, rows);
    terminalRenderer.start(model, charset, toTerminal);
    mode = ConsoleMode::Terminal;
  } else {
    host::closeTerminal(terminalFd);
    terminalFd = -1;
    lineRenderer.start(charset, toStandardOutput);
    mode = ConsoleMode::Lines;
  }
  shownThisStatement = false;
}

void stopOnBreak() {
  host::clearBreak();
  // The break may have cut short a write that waits (a full pipe, a suspended terminal): the
  // echo and the rest of the screen go out only as far as they can at once.
  host::stopWaitingForWrites();
  if (mode == ConsoleMode::Terminal) host::discardTypeAhead(terminalFd);
  static constexpr unsigned char breakEcho[] = {'^', 'C', '\r', '\n'};
  if (mode != ConsoleMode::Off) show(breakEcho, sizeof breakEcho);
  stopWithoutReport();
}

}  // namespace console

void clearScreen() {
  if (mode == ConsoleMode::Off || mode == ConsoleMode::Lines) return;
  terminalRenderer.clear();
  shownThisStatement = true;
  console::finishStatement();
}

void waitForEnter() {
  if (mode == ConsoleMode::Off || pendingFailure != 0) return;
  flushScreen();
  switch (mode) {
    case ConsoleMode::Terminal:
      readTerminalLine();
      break;
    case ConsoleMode::Lines:
      readStandardInputLine();
      break;
    case ConsoleMode::Off:
      break;
  }
}
