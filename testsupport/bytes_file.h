#pragma once

// Bytes as a file without a folder: an anonymous file in memory that the text files open by its
// name under /proc/self/fd, and read with the same block reads as any other file.

#include <cstddef>
#include <string>
#include <string_view>

class BytesFile {
 public:
  explicit BytesFile(std::string_view bytes);
  BytesFile(const unsigned char* bytes, std::size_t count);
  ~BytesFile();
  BytesFile(const BytesFile&) = delete;
  BytesFile& operator=(const BytesFile&) = delete;

  // The name that opens the bytes from the start.
  const char* name() const { return name_.c_str(); }

 private:
  int handle_ = -1;
  std::string name_;
};
