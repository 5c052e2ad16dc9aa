// Placeholder console until the terminal console lands: screen bytes go to standard output.
#include <unistd.h>

#include <cstdlib>

#include "common/console_link.h"
#include "common/textio.h"

namespace console {
void showBytes(const unsigned char* bytes, std::size_t count) {
  if (::write(1, bytes, count) < 0) return;
}
void finishStatement() {}
void shutDown() {}
void stopOnBreak() { std::exit(255); }
}  // namespace console

void startProgram() {
  screen.state = FileState::Writing;
  screen.isScreen = true;
}
void clearScreen() {}
void waitForEnter() {}
void endProgram(std::uint8_t exitCode) { std::exit(exitCode); }
