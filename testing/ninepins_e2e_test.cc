// The built nine-pin program on a pseudo-terminal, in a scratch copy of the sample game: the
// screen as a user sees it, the run-time report on standard output, the exit code, the terminal
// given back, and the round files, which no run changes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "testing/program_runs.h"

namespace {

// The screen as the terminal shows it, in UTF-8.
const std::vector<std::string> sampleScreen = {
    "Az első körben hibapontot kapott játékosok:",
    "Bela, Eva,",
    "Ledöntött bábuk száma a 4 kör után:",
    "Anna  18",
    "Bela  27",
    "Cili  23",
    "Dani  9",
    "Eva  27",
    "Legjobb eredmény:",
    "Bela  27",
    "Kiesett versenyzök:",
    "Anna kiesett a 3. körben",
    "Cili kiesett a 4. körben",
    "Kilenc bábus döntések:",
    "",
    "Bela  3. kör",
    "Cili  1. kör,  2. kör",
    "",
    "Eva  1. kör,  4. kör",
};

const std::vector<std::string> firstRoundReport(sampleScreen.begin(), sampleScreen.begin() + 2);

// The screen's rows joined as TerminalSession::screenText joins them.
std::string screenOf(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t row = 0; row < rows.size(); ++row) text += (row > 0 ? "\n" : "") + rows[row];
  return text;
}

TEST(NinepinsRun, SampleGameShowsFiveReportsWaitsForEnterAndEndsWithZero) {
  ScratchDirectory directory;
  copySampleInputs(ninepinsProgram(), directory);
  const std::map<std::string, std::string> before = fileStates(ninepinsProgram(), directory);

  const RunOutcome outcome = runToEnd(ninepinsProgram(), directory);

  ASSERT_TRUE(outcome.ended) << outcome.screen;
  EXPECT_EQ(outcome.screen, screenOf(sampleScreen));
  EXPECT_EQ(outcome.cursorRow, 19);
  EXPECT_EQ(outcome.cursorColumn, 0);
  EXPECT_TRUE(outcome.waitedForEnter) << "the program waits for Enter";
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.standardOutput, "");
  EXPECT_TRUE(outcome.modesRestored);
  EXPECT_EQ(outcome.files, before);
}

TEST(NinepinsRun, WithoutTerminalTheFaultLineEndsInCommaAndBlank) {
  // The trailing blank cannot be seen on a screen; as plain lines it can.
  ScratchDirectory directory;
  copySampleInputs(ninepinsProgram(), directory);
  SessionOptions plain;
  plain.withTerminal = false;
  plain.standardInput = "\n";
  const RunOutcome outcome = runToEnd(ninepinsProgram(), directory, plain);

  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.standardOutput.find("\nBela, Eva, \n"), std::string::npos)
      << outcome.standardOutput;
}

// Preparations of the sample game's directory.
std::string roundFile(int round) {
  return "eredm" + std::to_string(round) + ".txt";
}
template <int Round>
void removeRound(const ScratchDirectory& d) {
  ASSERT_EQ(::unlink(d.file(roundFile(Round)).c_str()), 0);
}
template <int Round>
void roundUnreadable(const ScratchDirectory& d) {
  ASSERT_EQ(::chmod(d.file(roundFile(Round)).c_str(), 0), 0);
}
template <int Round>
void roundIsADirectory(const ScratchDirectory& d) {
  removeRound<Round>(d);
  ASSERT_EQ(::mkdir(d.file(roundFile(Round)).c_str(), 0755), 0);
}

// A run on the sample game changed by `prepare`, that ends otherwise than the sample run.
struct Failure {
  const char* name;
  void (*prepare)(const ScratchDirectory&);
  bool unprivileged = false;  // as user nobody (see SessionOptions)
  bool onlyAsRoot = false;
  rlim_t openFiles = 0;  // the program's limit of open descriptors; 0: as the tests run
  int exitCode;
  // The statement of round_files.cc that the report names: the line that holds this text, or the
  // line `below` lines under it.
  const char* statement = nullptr;
  int below = 0;
  std::vector<std::string> screen{};  // its rows from the top; the rest are blank

  friend void PrintTo(const Failure& c, std::ostream* out) { *out << c.name; }
};

const Failure failures[] = {
    {.name = "NoFirstRoundFile",
     .prepare = removeRound<1>,
     .exitCode = 2,
     .statement = "openForReading(file, roundFileNames[round]);",
     .below = 1},
    {.name = "NoThirdRoundFile",
     .prepare = removeRound<3>,
     .exitCode = 2,
     .statement = "openForReading(file, roundFileNames[round]);",
     .below = 1,
     .screen = firstRoundReport},
    {.name = "SecondRoundUnreadable",
     .prepare = roundUnreadable<2>,
     .unprivileged = true,
     .exitCode = 5,
     .statement = "openForReading(file, roundFileNames[round]);",
     .below = 1,
     .screen = firstRoundReport},
    // Root reads a file whatever its permission bits, as every tool run by root does.
    {.name = "FirstRoundUnreadableReadByRoot",
     .prepare = roundUnreadable<1>,
     .onlyAsRoot = true,
     .exitCode = 0,
     .screen = sampleScreen},
    {.name = "ThirdRoundIsADirectory",
     .prepare = roundIsADirectory<3>,
     .exitCode = 5,
     .statement = "openForReading(file, roundFileNames[round]);",
     .below = 1,
     .screen = firstRoundReport},
    {.name = "NoFreeDescriptorForTheFirstRound",
     .prepare = nullptr,
     .openFiles = 4,  // the standard three and the terminal
     .exitCode = 4,
     .statement = "openForReading(file, roundFileNames[round]);",
     .below = 1},
    {.name = "AMalformedResultInRound1",
     .prepare =
         [](const ScratchDirectory& d) { d.write("eredm1.txt", "Anna\r\n7\r\nBela\r\n5x\r\n"); },
     .exitCode = 106,
     .statement = "const std::int32_t result = readIntegerLine(file);",
     .below = 1},
    {.name = "AMalformedResultInRound2",
     .prepare = [](const ScratchDirectory& d) { d.write("eredm2.txt", "Anna\r\n1.5\r\n"); },
     .exitCode = 106,
     .statement = "const std::int32_t result = readIntegerLine(file);",
     .below = 1,
     .screen = firstRoundReport},
    {.name = "AResultOf265InRound1",
     .prepare = [](const ScratchDirectory& d) { d.write("eredm1.txt", "Anna\r\n265\r\n"); },
     .exitCode = 201,
     .statement = "roundResults[round][player] = keepInRange"},
    {.name = "AResultOfMinus1InRound4",
     .prepare =
         [](const ScratchDirectory& d) { d.write("eredm4.txt", "Anna\r\n2\r\nBela\r\n-1\r\n"); },
     .exitCode = 201,
     .statement = "roundResults[round][player] = keepInRange",
     .screen = firstRoundReport},
};

class NinepinsFailure : public testing::TestWithParam<Failure> {};

TEST_P(NinepinsFailure, EndsWithItsReportAndExitCodeAndLeavesTheRoundFiles) {
  const Failure& c = GetParam();
  if (c.onlyAsRoot && ::geteuid() != 0) GTEST_SKIP() << "only root reads a file of mode 000";
  ScratchDirectory directory;
  copySampleInputs(ninepinsProgram(), directory);
  SessionOptions options;
  std::unique_ptr<ProgramCopy> copy;
  if (c.unprivileged) {
    copy = std::make_unique<ProgramCopy>(ninepinsProgram());
    options.program = copy->path();
    options.unprivileged = true;
    ASSERT_EQ(::chmod(directory.path().c_str(), 0777), 0);
  }
  if (c.openFiles != 0) options.limits = {{RLIMIT_NOFILE, c.openFiles}};
  if (c.prepare) c.prepare(directory);
  const std::map<std::string, std::string> before = fileStates(ninepinsProgram(), directory);

  const RunOutcome outcome = runToEnd(ninepinsProgram(), directory, options);

  ASSERT_TRUE(outcome.ended) << outcome.screen;
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  EXPECT_EQ(outcome.waitedForEnter, c.exitCode == 0);
  EXPECT_EQ(outcome.screen, screenOf(c.screen));
  if (c.exitCode != 0) {
    const int line = lineOf(ninepinsProgram(), "round_files.cc", c.statement, c.below);
    ASSERT_NE(line, 0) << "round_files.cc holds no " << c.statement;
    EXPECT_EQ(outcome.standardOutput, reportAt(c.exitCode, "round_files.cc", line));
  } else {
    EXPECT_EQ(outcome.standardOutput, "");
  }
  EXPECT_TRUE(outcome.modesRestored);
  EXPECT_EQ(outcome.files, before) << "a round file was changed";
}

INSTANTIATE_TEST_SUITE_P(Failures, NinepinsFailure, testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
