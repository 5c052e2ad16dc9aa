/*
 * Copies the bytes into a memory file whose descriptor stays open for the object's lifetime,
 * because the name under /proc/self/fd opens them only while that descriptor is open.
 */
#include "testsupport/bytes_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

BytesFile::BytesFile(std::string_view bytes)
    : BytesFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) {}

BytesFile::BytesFile(const unsigned char* bytes, std::size_t count)
    : handle_(::memfd_create("bytes", MFD_CLOEXEC)) {
  std::size_t written = 0;
  // A write may take only part of the bytes, so the next one starts at `written`.
  while (handle_ >= 0 && written < count) {
    const ssize_t put = ::write(handle_, bytes + written, count - written);
    if (put <= 0) break;
    written += static_cast<std::size_t>(put);
  }
  if (handle_ < 0 || written != count) {
    // A test on other bytes than its own would prove nothing: stop the tests instead.
    std::perror("file of bytes");
    std::abort();
  }
  name_ = "/proc/self/fd/" + std::to_string(handle_);
}

BytesFile::~BytesFile() {
  ::close(handle_);
}
