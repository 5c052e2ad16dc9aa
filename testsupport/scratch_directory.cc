#include "testsupport/scratch_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

ScratchDirectory::ScratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/session-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    // Without its directory a test would read and write elsewhere: stop the tests instead.
    std::perror("scratch directory");
    std::abort();
  }
  path_ = pattern;
}

namespace {

// Removes a file or a whole tree, giving directories the rights their removal needs first.
void removeTree(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    ::chmod(path.c_str(), 0700);
    if (DIR* dir = ::opendir(path.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") removeTree(path + "/" + std::string(name));
      }
      ::closedir(dir);
    }
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

}  // namespace

ScratchDirectory::~ScratchDirectory() {
  if (!path_.empty()) removeTree(path_);
}

std::string ScratchDirectory::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void ScratchDirectory::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDirectory::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::exists(std::string_view name) const {
  struct stat info {};
  return ::lstat(file(name).c_str(), &info) == 0;
}

InScratchDirectory::InScratchDirectory() {
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) != nullptr) previous_ = here;
  // A test that went on elsewhere would read and write the wrong files: stop the tests instead.
  if (previous_.empty() || ::chdir(scratch_.path().c_str()) != 0) {
    std::perror("scratch working directory");
    std::abort();
  }
}

InScratchDirectory::~InScratchDirectory() {
  if (::chdir(previous_.c_str()) != 0) std::perror("previous working directory");
}
