#pragma once

// Build-time helper of the table generators: the source they print goes to its file whole or not
// at all, so an interrupted build never leaves half a table behind.

#include <cstdio>
#include <string>

// Writes `source` to `path` through a temporary file; the process's exit status: 0, or 1 with
// the reason on standard error.
inline int writeGeneratedSource(const char* path, const std::string& source) {
  const std::string temporary = std::string(path) + ".part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  bool written =
      out != nullptr && std::fwrite(source.data(), 1, source.size(), out) == source.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written || std::rename(temporary.c_str(), path) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}
