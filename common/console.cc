// The console: `screen` output shown on the controlling terminal by the screen rules, or as
// plain lines on standard output when the process has no terminal; the closing keyboard line;
// the break; start-up and end of the run.

#include <unistd.h>

#include <cstdlib>

#include "common/console_link.h"
#include "common/console_testing.h"
#include "common/display_charset.h"
#include "common/failure.h"
#include "common/key_decoder.h"
#include "common/line_editor.h"
#include "common/screen_model.h"
#include "common/screen_renderer.h"
#include "common/terminal.h"
#include "common/textio.h"

namespace {

enum class ConsoleMode : std::uint8_t {
  Off,       // before start-up and after the end
  Terminal,  // the controlling terminal
  Lines,     // no terminal: lines on standard output, the line from standard input
  Memory,    // tests: the screen model only
};

ConsoleMode mode = ConsoleMode::Off;
int terminalFd = -1;
bool shownThisStatement = false;
DisplayCharset charset;
ScreenModel model;
ScreenRenderer renderer;
LineEditor editor;

void toTerminal(const unsigned char* bytes, std::size_t count) {
  terminal::writeAll(terminalFd, bytes, count);
}
void toStandardOutput(const unsigned char* bytes, std::size_t count) {
  terminal::writeAll(STDOUT_FILENO, bytes, count);
}

void show(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) renderer.put(bytes[i]);
}

[[noreturn]] void stopWithoutReport() {
  console::shutDown();
  std::exit(255);
}

// One key on the keyboard line: its echo reaches the terminal in one write. True on Enter.
bool pressKey(unsigned char key) {
  LineEditor::Echo echo;
  bool ended = editor.press(key, echo);
  show(echo.bytes.data(), echo.count);
  renderer.flush();
  if (terminal::breakPending()) console::stopOnBreak();
  return ended;
}

void readTerminalLine() {
  KeyDecoder decoder(charset);
  editor.reset();
  terminal::holdBreak();
  while (true) {
    if (terminal::breakPending()) console::stopOnBreak();
    int timeout = decoder.awaitsEscapeEnd() ? KeyDecoder::EscapeWaitMs : -1;
    terminal::Wait waited = terminal::waitForInput(terminalFd, timeout);
    if (waited == terminal::Wait::Interrupted) continue;
    if (waited == terminal::Wait::Closed) stopWithoutReport();
    unsigned char key = 0;
    if (waited == terminal::Wait::TimedOut) {
      if (decoder.timeOut(key) && pressKey(key)) break;
      continue;
    }
    unsigned char bytes[64];
    long count = terminal::readSome(terminalFd, bytes, sizeof bytes);
    // The end of the input or an error: the terminal has hung up, nobody can press Enter.
    if (count <= 0) stopWithoutReport();
    bool ended = false;
    for (long i = 0; i < count && !ended; ++i) ended = decoder.feed(bytes[i], key) && pressKey(key);
    if (ended) break;
  }
  terminal::releaseBreak();
}

// Without a terminal: one line of standard input, not echoed; its end counts as Enter.
void readStandardInputLine() {
  terminal::holdBreak();
  while (true) {
    if (terminal::breakPending()) console::stopOnBreak();
    terminal::Wait waited = terminal::waitForInput(STDIN_FILENO, -1);
    if (waited == terminal::Wait::Interrupted) continue;
    if (waited == terminal::Wait::Closed) break;
    unsigned char byte = 0;
    if (terminal::readSome(STDIN_FILENO, &byte, 1) <= 0 || byte == '\n') break;
  }
  terminal::releaseBreak();
}

void openScreen() {
  shownThisStatement = false;
  screen.state = FileState::Writing;
  screen.isScreen = true;
}

}  // namespace

namespace console {

void showBytes(const unsigned char* bytes, std::size_t count) {
  if (mode == ConsoleMode::Off || count == 0) return;
  show(bytes, count);
  shownThisStatement = true;
}

void finishStatement() {
  if (mode == ConsoleMode::Off) return;
  renderer.flush();
  bool shown = shownThisStatement;
  shownThisStatement = false;
  if (shown && terminal::breakPending()) stopOnBreak();
}

void shutDown() {
  if (mode == ConsoleMode::Off) return;
  renderer.flush();
  ConsoleMode was = mode;
  mode = ConsoleMode::Off;
  if (was == ConsoleMode::Memory) return;
  terminal::restoreModes();
  // Every caller ends the process right after: the handlers need no removing.
  terminal::holdStopSignals();
  terminal::closeTerminal(terminalFd);
  terminalFd = -1;
}

void stopOnBreak() {
  terminal::clearBreak();
  if (mode == ConsoleMode::Terminal) terminal::discardTypeAhead(terminalFd);
  static constexpr unsigned char breakEcho[] = {'^', 'C', '\r', '\n'};
  if (mode != ConsoleMode::Off) show(breakEcho, sizeof breakEcho);
  stopWithoutReport();
}

}  // namespace console

void startProgram() {
  terminal::openStandardDescriptors();
  charset.useEnvironment();
  // Handlers first: a stop signal that comes once the modes are changed finds them.
  terminal::installSignalHandlers();
  terminalFd = terminal::openControllingTerminal();
  if (terminalFd >= 0 && terminal::enterProgramModes(terminalFd)) {
    int columns = 0;
    int rows = 0;
    terminal::readSize(terminalFd, columns, rows);
    model.reset(columns, rows);
    renderer.start(model, charset, OutputForm::Terminal, toTerminal);
    mode = ConsoleMode::Terminal;
  } else {
    terminal::closeTerminal(terminalFd);
    terminalFd = -1;
    renderer.start(model, charset, OutputForm::Lines, toStandardOutput);
    mode = ConsoleMode::Lines;
  }
  openScreen();
}

void clearScreen() {
  if (mode == ConsoleMode::Off || mode == ConsoleMode::Lines) return;
  renderer.clear();
  shownThisStatement = true;
  console::finishStatement();
}

void waitForEnter() {
  if (mode == ConsoleMode::Off || pendingFailure != 0) return;
  renderer.flush();
  switch (mode) {
    case ConsoleMode::Terminal:
      readTerminalLine();
      break;
    case ConsoleMode::Lines:
      readStandardInputLine();
      break;
    default:
      editor.reset();
      pressKey(key::Enter);
      break;
  }
}

void endProgram(std::uint8_t exitCode) {
  console::shutDown();
  std::exit(exitCode);
}

void startMemoryConsoleForTesting(int columns, int rows) {
  charset.useUtf8();
  model.reset(columns, rows);
  model.clear();
  renderer.start(model, charset, OutputForm::Terminal, nullptr);
  terminal::clearBreak();
  mode = ConsoleMode::Memory;
  openScreen();
}

const ScreenModel& memoryScreenModel() {
  return model;
}

int memoryCursorColumn() {
  return model.cursorColumn();
}
int memoryCursorRow() {
  return model.cursorRow();
}
int memoryBellCount() {
  return model.bellCount();
}
