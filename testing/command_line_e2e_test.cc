// The command line of both programs, end to end on a terminal: --help (in Hungarian when the
// locale's language is Hungarian) and --version are answered, every other command line but
// --plain alone is refused with 64, and none of them touches the terminal, the screen or a file
// of the folder it runs in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testing/program_runs.h"

namespace {

// Every event on the files of a directory from construction on: any open, read, change,
// creation or removal there.
class DirectoryWatch {
 public:
  explicit DirectoryWatch(const std::string& path)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, path.c_str(), IN_ALL_EVENTS);
  }
  ~DirectoryWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  bool watching() const { return fd_ >= 0; }

  // The names of the files that had events, "." for the directory itself.
  std::vector<std::string> touched() const {
    std::vector<std::string> names;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    ssize_t count = 0;
    while ((count = ::read(fd_, buffer.data(), buffer.size())) > 0) {
      for (ssize_t at = 0; at < count;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        names.emplace_back(event->len > 0 ? event->name : ".");
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names;
  }

 private:
  int fd_;
};

// A file as a later run must leave it: its bytes, and its modification and change times.
struct FileRecord {
  std::string state;
  timespec modified{};
  timespec changed{};
};

bool operator==(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::map<std::string, FileRecord> recordFiles(const ProgramUnderTest& program,
                                              const ScratchDirectory& directory) {
  std::map<std::string, FileRecord> records;
  for (const auto& [name, state] : fileStates(program, directory)) {
    struct stat info {};
    ::lstat(directory.file(name).c_str(), &info);
    records[name] = {state, info.st_mtim, info.st_ctim};
  }
  return records;
}

// A folder as the program finds it after a run: its inputs, and result files of that run.
void prepareFolder(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  for (const std::string& name : program.results)
    directory.write(name, "the result of an earlier run\r\n");
  // Times far in the past, so that any write would show.
  const timespec past[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
  for (const auto& [name, state] : fileStates(program, directory))
    ::utimensat(AT_FDCWD, directory.file(name).c_str(), past, AT_SYMLINK_NOFOLLOW);
}

enum class Answer : std::uint8_t { Help, HungarianHelp, Version, Refusal };

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  Answer answer;
  const char* refused;  // Refusal: the argument named, as the message shows it
  std::vector<std::string> environment = {};
  // HungarianHelp: the start of the text in the locale's character set
  const char* start = "Haszn\xC3\xA1lat: ";
};

const CommandLineCase commandLineCases[] = {
    {"Help", {"--help"}, Answer::Help, nullptr},
    {"HelpInHungarian", {"--help"}, Answer::HungarianHelp, nullptr, {"LANG=hu_HU.UTF-8"}},
    {"HelpInHungarianLatin2",
     {"--help"},
     Answer::HungarianHelp,
     nullptr,
     {"LANG=hu_HU.ISO-8859-2"},
     "Haszn\xE1lat: "},
    {"HelpInHungarianByMessages",
     {"--help"},
     Answer::HungarianHelp,
     nullptr,
     {"LC_MESSAGES=hu", "LANG=en_US.UTF-8"}},
    {"HelpByLcAllOverHungarian",
     {"--help"},
     Answer::Help,
     nullptr,
     {"LC_ALL=C", "LANG=hu_HU.UTF-8"}},
    {"HelpOfAnotherLanguageStartingWithH", {"--help"}, Answer::Help, nullptr, {"LANG=hr_HR.UTF-8"}},
    {"Version", {"--version"}, Answer::Version, nullptr},
    {"PlainTwice", {"--plain", "--plain"}, Answer::Refusal, "--plain"},
    {"PlainAndAWord", {"--plain", "x"}, Answer::Refusal, "x"},
    {"WordAndPlain", {"x", "--plain"}, Answer::Refusal, "x"},
    {"HelpAndPlain", {"--help", "--plain"}, Answer::Refusal, "--plain"},
    {"ShortPlain", {"-p"}, Answer::Refusal, "-p"},
    {"ShortHelp", {"-h"}, Answer::Refusal, "-h"},
    {"Word", {"x"}, Answer::Refusal, "x"},
    {"HelpAndAWord", {"--help", "x"}, Answer::Refusal, "x"},
    {"WordAndHelp", {"x", "--help"}, Answer::Refusal, "x"},
    {"VersionAndHelp", {"--version", "--help"}, Answer::Refusal, "--help"},
    {"DoubleDash", {"--"}, Answer::Refusal, "--"},
    {"Empty", {""}, Answer::Refusal, ""},
    // Control bytes and escape sequences never reach the terminal raw.
    {"EscapeSequence", {"\x1b]0;x\x07\x1b[2J\\"}, Answer::Refusal, "\\x1B]0;x\\x07\\x1B[2J\\\\"},
    {"Utf8", {"n\xC3\xA9v"}, Answer::Refusal, "n\\xC3\\xA9v"},
    // DEL and the bytes at the edges of printable ASCII.
    {"DeleteAndEdges", {"\x1f \x7e\x7f"}, Answer::Refusal, "\\x1F ~\\x7F"},
};

class CommandLine : public testing::TestWithParam<AtProgram<CommandLineCase>> {};

TEST_P(CommandLine, IsAnsweredWithoutTouchingTheTerminalOrAFile) {
  const ProgramUnderTest& program = GetParam().program();
  const CommandLineCase& c = GetParam().c;
  const std::string name = program.name;
  ScratchDirectory directory;
  prepareFolder(program, directory);
  const std::map<std::string, FileRecord> before = recordFiles(program, directory);
  const DirectoryWatch watch(directory.path());
  ASSERT_TRUE(watch.watching());

  SessionOptions options;
  options.program = program.path;
  options.arguments = c.arguments;
  options.workingDirectory = directory.path();
  options.environment = c.environment;
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());

  switch (c.answer) {
    case Answer::Help: {
      EXPECT_EQ(session.exitCode(), 0);
      const std::string& help = session.standardOutput();
      EXPECT_EQ(help.rfind("Usage: " + name + "\n", 0), 0U) << help;
      for (const std::string& file : program.inputs) EXPECT_NE(help.find(file), std::string::npos);
      for (const std::string& file : program.results) EXPECT_NE(help.find(file), std::string::npos);
      EXPECT_NE(help.find("current folder"), std::string::npos) << help;
      EXPECT_NE(help.find("man " + name), std::string::npos) << help;
      EXPECT_NE(help.find("man -l man/" + name + ".1"), std::string::npos) << help;
      EXPECT_NE(help.find("--plain"), std::string::npos) << help;
      EXPECT_EQ(help.back(), '\n');
      EXPECT_EQ(session.standardError(), "");
      break;
    }
    case Answer::HungarianHelp: {
      EXPECT_EQ(session.exitCode(), 0);
      const std::string& help = session.standardOutput();
      EXPECT_EQ(help.rfind(c.start + name + "\n", 0), 0U) << help;
      for (const std::string& file : program.inputs) EXPECT_NE(help.find(file), std::string::npos);
      EXPECT_NE(help.find("man -L hu " + name), std::string::npos) << help;
      EXPECT_NE(help.find("man -l man/hu/" + name + ".1"), std::string::npos) << help;
      EXPECT_EQ(help.back(), '\n');
      EXPECT_EQ(session.standardError(), "");
      break;
    }
    case Answer::Version:
      EXPECT_EQ(session.exitCode(), 0);
      EXPECT_EQ(session.standardOutput(), name + " (sportresults) " SPORTRESULTS_VERSION "\n");
      EXPECT_EQ(session.standardError(), "");
      break;
    case Answer::Refusal:
      EXPECT_EQ(session.exitCode(), 64);
      EXPECT_EQ(session.standardOutput(), "");
      EXPECT_EQ(session.standardError(), name + ": unexpected argument '" + c.refused +
                                             "' (it takes only --help, --version or --plain, "
                                             "alone; see " +
                                             name + " --help)\n");
      break;
  }

  EXPECT_EQ(session.screenText(), "");
  EXPECT_EQ(session.cursorRow(), 0);
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_EQ(session.bellCount(), 0);
  EXPECT_TRUE(session.modesRestored());
  EXPECT_EQ(watch.touched(), std::vector<std::string>{});
  const std::map<std::string, FileRecord> after = recordFiles(program, directory);
  for (const auto& [file, record] : before) {
    EXPECT_EQ(after.at(file).state, record.state) << file;
    EXPECT_TRUE(after.at(file).modified == record.modified) << file;
    EXPECT_TRUE(after.at(file).changed == record.changed) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLine,
                         testing::ValuesIn(forBothPrograms(commandLineCases)),
                         ProgramAndCaseName());

// An answer that standard output does not take is no success.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
  for (const auto program : {triathlonProgram, ninepinsProgram}) {
    for (const char* argument : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program().name) + " " + argument);
      ScratchDirectory directory;
      SessionOptions options;
      options.program = "/bin/sh";
      options.arguments = {"-c", "exec \"$0\" \"$1\" >/dev/full", program().path, argument};
      options.workingDirectory = directory.path();
      TerminalSession session(options);
      ASSERT_TRUE(session.waitForExit());
      EXPECT_EQ(session.exitCode(), 74);
      EXPECT_EQ(session.standardError(),
                std::string(program().name) + ": cannot write to standard output\n");
      EXPECT_EQ(session.screenText(), "");
      EXPECT_TRUE(session.modesRestored());
    }
  }
}

}  // namespace
