#pragma once

// What the targets that run a program's steps in-process share: a private working directory
// made once per fuzzing process, the stop that comes back as an exception, and the release of
// the files that a stopped step left open.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/failure_testing.h"
#include "fuzz/check.h"

namespace program_steps {

// What `stopWithError` was called with.
struct Stopped {
  std::uint16_t number;
};

[[noreturn]] inline void throwStop(std::uint16_t number, std::uint16_t, std::uint16_t) {
  throw Stopped{number};
}

// Runs `step`; the number it stopped with, or 0 when it returned.
template <typename Step>
std::uint16_t stopNumberOf(Step step) {
  try {
    step();
  } catch (const Stopped& stopped) {
    return stopped.number;
  }
  return 0;
}

inline std::string& directory() {
  static std::string path;
  return path;
}

// A fresh directory as the working directory for the rest of the process, and the stop hook.
inline void enterScratchDirectory() {
  char path[] = "/tmp/sportresults-fuzz-XXXXXX";
  FUZZ_CHECK(::mkdtemp(path) != nullptr);
  FUZZ_CHECK(::chdir(path) == 0);
  directory() = path;
  setStopHookForTesting(throwStop);
}

// The lowest free descriptor, the one the next open takes.
inline int nextDescriptor() {
  const int probe = ::dup(0);
  if (probe >= 0) ::close(probe);
  return probe;
}

// A step stopped with a file open leaves its handle behind; a fuzzing run would run out of them.
// Closes the descriptors from `first` on that name a file in the scratch directory.
inline void releaseLeftOpen(int first) {
  if (first < 0) return;
  for (int fd = first; fd < first + 8; ++fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0) continue;
    target[length] = '\0';
    if (std::string(target).rfind(directory() + "/", 0) == 0) ::close(fd);
  }
}

// The whole content of `name` in the scratch directory; false when it does not exist.
inline bool readWhole(const char* name, std::string& content) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  content.clear();
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) content.append(block, got);
  std::fclose(file);
  return true;
}

}  // namespace program_steps
