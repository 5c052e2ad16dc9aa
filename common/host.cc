// The real host's file bytes and process end; the terminal and the signals are in terminal.cc.

#include <cstdlib>

#include "common/host.h"
#include "common/system_io.h"

namespace host {

int openForReading(const char* name) {
  return system_io::openForReading(name);
}
int openForWriting(const char* name, bool& isDevice) {
  return system_io::openForWriting(name, isDevice);
}
long readSome(int handle, unsigned char* bytes, std::size_t capacity) {
  return system_io::readSome(handle, bytes, capacity);
}
int writeAll(int handle, const unsigned char* bytes, std::size_t count) {
  return system_io::writeAll(handle, bytes, count);
}
int close(int handle) {
  return system_io::close(handle);
}

void endProcess(int status) {
  std::exit(status);
}

}  // namespace host
