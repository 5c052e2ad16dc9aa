// The real host's file bytes and process end; the terminal and the signals are in terminal.cc.

#include <cstdlib>

#include "common/host.h"
#include "common/posix_io.h"

namespace host {

int openForReading(const char* name) {
  return posix::openForReading(name);
}
int openForWriting(const char* name, bool& isDevice) {
  return posix::openForWriting(name, isDevice);
}
long readSome(int handle, unsigned char* bytes, std::size_t capacity) {
  return posix::readSome(handle, bytes, capacity);
}
int writeAll(int handle, const unsigned char* bytes, std::size_t count) {
  return posix::writeAll(handle, bytes, count);
}
int close(int handle) {
  return posix::close(handle);
}

void endProcess(int status) {
  std::exit(status);
}

}  // namespace host
