#pragma once

// Scratch directories for tests: a fresh temporary folder removed with all it holds, and a
// scratch folder as the working directory for a while.

#include <string>
#include <string_view>

// The directory of a fresh temporary folder for one test, removed by its destructor.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const;  // path()/name
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;  // whole file; empty if missing
  bool exists(std::string_view name) const;

 private:
  std::string path_;
};

// Makes a fresh scratch directory the working directory for its lifetime.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

  const ScratchDirectory& directory() const { return scratch_; }

 private:
  ScratchDirectory scratch_;
  std::string previous_;
};
