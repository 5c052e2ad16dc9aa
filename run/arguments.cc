#include "run/arguments.h"

#include <array>
#include <cstddef>

#include "chars/display_charset.h"
#include "chars/utf8.h"
#include "host/host.h"
#include "run/run.h"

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
  // UTF-8 text in the display's character set: as it is, or each character converted to the
  // locale's 8-bit set ("?" for one it lacks).
  void putInCharset(std::string_view text, const DisplayCharset& charset) {
    if (charset.isUtf8()) {
      put(text);
      return;
    }
    std::array<unsigned char, DisplayCharset::MaxGlyphBytes> bytes{};
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t count =
          charset.encodeCharacter(utf8::nextCharacter(text, at), bytes.data());
      for (std::size_t i = 0; i < count; ++i) putByte(bytes[i]);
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

// Ends the process after the answer: 0, or 74 when standard output did not take it all (closed,
// or a full disk), so that a script is not told it got the text.
[[noreturn]] void endAnswer(LineWriter& out, std::string_view name) {
  if (out.finish()) host::endProcess(0);
  LineWriter error(host::StandardError);
  error.put(name);
  error.put(": cannot write to standard output\n");
  error.finish();
  host::endProcess(OutputErrorStatus);
}

// Whether the language of messages that the locale names is Hungarian: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG is "hu", alone or before a territory, a codeset or a modifier.
bool messagesInHungarian() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = host::localeVariable(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view language = value;
    return language.starts_with("hu") &&
           (language.size() == 2 || language[2] == '_' || language[2] == '.' || language[2] == '@');
  }
  return false;
}

// The closing lines of the usage text: where the manual pages are, as the system's users have
// them: for man (and the page's path in the source folder), or as HTML files beside the program.
template <typename Say>
void sayWhereThePagesAre(const Say& say, std::string_view name, bool hungarian, bool asHtml) {
  if (asHtml && hungarian) {
    say("A kézikönyvoldalak a "), say(name), say(".exe mellett vannak: "), say(name);
    say(".hu.html, angolul\n"), say(name), say(".html.\n");
  } else if (asHtml) {
    say("The manual pages are beside "), say(name), say(".exe: "), say(name);
    say(".html, and in Hungarian\n"), say(name), say(".hu.html.\n");
  } else if (hungarian) {
    say("A kézikönyvoldal: man -L hu "), say(name);
    say("; a forráskönyvtárban telepítés előtt:\nman -l man/hu/"), say(name), say(".1\n");
  } else {
    say("The manual page: man "), say(name), say(" (in Hungarian: man -L hu "), say(name);
    say(");\nin the source folder, before installing: man -l man/"), say(name), say(".1\n");
  }
}

[[noreturn]] void answerHelp(const ProgramUsage& usage) {
  LineWriter out(host::StandardOutput);
  const bool hungarian = messagesInHungarian();
  DisplayCharset charset;
  if (hungarian)
    charset.useEnvironment({host::localeVariable("LC_ALL"), host::localeVariable("LC_CTYPE"),
                            host::localeVariable("LANG"), host::environmentCodeset});
  const auto say = [&](std::string_view text) {
    if (hungarian)
      out.putInCharset(text, charset);
    else
      out.put(text);
  };
  say(hungarian ? usage.hungarianHelp : usage.help);
  sayWhereThePagesAre(say, usage.name, hungarian, host::commandLineHabits().manualPagesAsHtml);
  endAnswer(out, usage.name);
}

[[noreturn]] void answerVersion(const ProgramUsage& usage) {
  LineWriter out(host::StandardOutput);
  out.put(usage.name);
  out.put(" (" SPORTRESULTS_PACKAGE ") " SPORTRESULTS_VERSION "\n");
  endAnswer(out, usage.name);
}

[[noreturn]] void refuse(std::string_view name, std::string_view argument) {
  LineWriter error(host::StandardError);
  error.put(name);
  error.put(": unexpected argument '");
  error.putQuoted(argument);
  error.put("' (it takes only --help, --version or --plain, alone; see ");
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
  const bool asksForHelp =
      first == "--help" || (host::commandLineHabits().slashQuestionAsksForHelp && first == "/?");
  if (alone && asksForHelp) answerHelp(usage);
  if (alone && first == "--version") answerVersion(usage);
  if (alone && first == "--plain") {
    runWithoutTerminal();
    return;
  }
  // The first argument that has no place: after an option, the one that follows.
  const bool firstHasPlace = first == "--help" || first == "--version" || first == "--plain";
  refuse(usage.name, firstHasPlace ? std::string_view(argv[2]) : first);
}
