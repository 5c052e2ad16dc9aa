#include "run/arguments.h"

#include <array>
#include <cstddef>

#include "host/host.h"

namespace {

// The exit statuses of the BSD convention that the manual pages list: a wrong argument, and an
// answer that standard output did not take.
constexpr int UsageStatus = 64;
constexpr int OutputErrorStatus = 74;

// Lines go out through a fixed buffer, so a line of any length needs no allocation; a line that
// fits is one write.
class LineWriter {
 public:
  explicit LineWriter(int fd) : fd_(fd) {}

  void put(std::string_view text) {
    for (char c : text) putByte(static_cast<unsigned char>(c));
  }
  // An argument as the user can read it safely: printable ASCII as it is, the backslash
  // doubled, every other byte as \xHH, so that no control or escape sequence of the argument
  // reaches the terminal.
  void putQuoted(std::string_view argument) {
    static constexpr std::string_view hexDigits = "0123456789ABCDEF";
    for (char c : argument) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '\\') {
        put("\\\\");
      } else if (byte >= 0x20 && byte < 0x7F) {
        putByte(byte);
      } else {
        put("\\x");
        putByte(static_cast<unsigned char>(hexDigits[byte >> 4]));
        putByte(static_cast<unsigned char>(hexDigits[byte & 0x0F]));
      }
    }
  }
  // True when every byte was written.
  bool finish() {
    flush();
    return ok_;
  }

 private:
  void putByte(unsigned char byte) {
    if (used_ == buffer_.size()) flush();
    buffer_[used_++] = byte;
  }
  void flush() {
    if (used_ > 0 && ok_) ok_ = host::writeAll(fd_, buffer_.data(), used_) == 0;
    used_ = 0;
  }

  int fd_;
  std::array<unsigned char, 512> buffer_{};
  std::size_t used_ = 0;
  bool ok_ = true;
};

// Writes the answer to standard output and ends the process: 0, or 74 when standard
// output did not take it all (closed, or a full disk), so that a script is not told it got the
// text.
[[noreturn]] void answer(std::string_view name, std::string_view first,
                         std::string_view second = {}) {
  LineWriter out(host::StandardOutput);
  out.put(first);
  out.put(second);
  if (out.finish()) host::endProcess(0);
  LineWriter error(host::StandardError);
  error.put(name);
  error.put(": cannot write to standard output\n");
  error.finish();
  host::endProcess(OutputErrorStatus);
}

[[noreturn]] void refuse(std::string_view name, std::string_view argument) {
  LineWriter error(host::StandardError);
  error.put(name);
  error.put(": unexpected argument '");
  error.putQuoted(argument);
  error.put("' (it takes none; see ");
  error.put(name);
  error.put(" --help)\n");
  error.finish();
  host::endProcess(UsageStatus);
}

}  // namespace

void answerCommandLine(int argc, const char* const* argv, const ProgramUsage& usage) {
  if (argc <= 1 || argv[1] == nullptr) return;
  const std::string_view first = argv[1];
  const bool alone = argc == 2 || argv[2] == nullptr;
  if (alone && first == "--help") answer(usage.name, usage.help);
  if (alone && first == "--version")
    answer(usage.name, usage.name, " (" SPORTRESULTS_PACKAGE ") " SPORTRESULTS_VERSION "\n");
  // The first argument that has no place: after --help or --version, the one that follows.
  const bool firstHasPlace = first == "--help" || first == "--version";
  refuse(usage.name, firstHasPlace ? std::string_view(argv[2]) : first);
}
