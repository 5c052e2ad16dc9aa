// The built program on a pseudo-terminal, in a scratch copy of the sample game.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/run.h"
#include "testing/program_runs.h"

namespace {

constexpr std::array<const char*, 4> roundFileNames = {"eredm1.txt", "eredm2.txt", "eredm3.txt",
                                                       "eredm4.txt"};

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

std::string sampleFile(const std::string& name) {
  std::ifstream file(std::string(ninepinsProgram().examples) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A run of the program in a scratch directory that holds the sample game.
class NinepinsRun : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : roundFileNames) {
      const std::string bytes = sampleFile(name);
      ASSERT_FALSE(bytes.empty()) << name;
      directory_.write(name, bytes);
    }
  }

  // Takes note of the round files as they are before the run.
  void noteFiles() {
    for (std::size_t i = 0; i < roundFileNames.size(); ++i) {
      present_[i] = directory_.exists(roundFileNames[i]);
      before_[i] = directory_.read(roundFileNames[i]);
    }
  }
  void expectFilesUnchanged() const {
    for (std::size_t i = 0; i < roundFileNames.size(); ++i) {
      EXPECT_EQ(directory_.exists(roundFileNames[i]), present_[i]) << roundFileNames[i];
      EXPECT_EQ(directory_.read(roundFileNames[i]), before_[i]) << roundFileNames[i];
    }
  }

  SessionOptions options() const {
    SessionOptions options;
    options.program = ninepinsProgram().path;
    options.workingDirectory = directory_.path();
    return options;
  }

  static void expectScreen(const TerminalSession& session, const std::vector<std::string>& rows) {
    for (int row = 0; row < 25; ++row) {
      const std::string expected = row < static_cast<int>(rows.size()) ? rows[row] : "";
      EXPECT_EQ(session.row(row), expected) << "row " << row;
    }
  }

  ScratchDirectory directory_;
  std::array<bool, 4> present_{};
  std::array<std::string, 4> before_{};
};

TEST_F(NinepinsRun, SampleGameShowsFiveReportsWaitsForEnterAndEndsWithZero) {
  noteFiles();
  TerminalSession session(options());

  ASSERT_TRUE(session.waitForText("Eva  1. kör,  4. kör")) << session.screenText();
  session.settle();
  expectScreen(session, sampleScreen);
  EXPECT_EQ(session.cursorRow(), 19);
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_FALSE(session.exited()) << "the program waits for Enter";

  session.type("\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_EQ(session.standardOutput(), "");
  expectFilesUnchanged();
}

TEST_F(NinepinsRun, WithoutTerminalTheFaultLineEndsInCommaAndBlank) {
  // The trailing blank cannot be seen on a screen; as plain lines it can.
  SessionOptions plain = options();
  plain.withTerminal = false;
  plain.standardInput = "\n";
  TerminalSession session(plain);

  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_NE(session.standardOutput().find("\nBela, Eva, \n"), std::string::npos)
      << session.standardOutput();
}

struct FailureCase {
  const char* description;
  int missingRound;         // 0: none
  int changedRound;         // 0: none
  const char* changedFile;  // the bytes of the changed round file
  std::vector<std::string> screen;
  int number;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.description;
}

const FailureCase failureCases[] = {
    {"no first round file: nothing of the reports", 1, 0, "", {}, failure::FileNotFound},
    {"no third round file: after the first-round report", 3, 0, "", firstRoundReport,
     failure::FileNotFound},
    {"a malformed result in round 1",
     0,
     1,
     "Anna\r\n7\r\nBela\r\n5x\r\n",
     {},
     failure::InvalidNumber},
    {"a malformed result in round 2", 0, 2, "Anna\r\n1.5\r\n", firstRoundReport,
     failure::InvalidNumber},
    {"a result of 265 in round 1", 0, 1, "Anna\r\n265\r\n", {}, failure::RangeCheck},
    {"a result of -1 in round 4", 0, 4, "Anna\r\n2\r\nBela\r\n-1\r\n", firstRoundReport,
     failure::RangeCheck},
};

class NinepinsFailure : public NinepinsRun, public testing::WithParamInterface<FailureCase> {};

TEST_P(NinepinsFailure, StopsWithTheReportAndTheNumberAsExitCode) {
  const FailureCase& c = GetParam();
  if (c.missingRound != 0) {
    ASSERT_EQ(std::remove(directory_.file(roundFileNames[c.missingRound - 1]).c_str()), 0);
  }
  if (c.changedRound != 0) directory_.write(roundFileNames[c.changedRound - 1], c.changedFile);
  noteFiles();

  TerminalSession session(options());

  ASSERT_TRUE(session.waitForExit()) << "a failure ends the run without waiting for Enter";
  EXPECT_EQ(session.exitCode(), c.number);
  expectScreen(session, c.screen);
  const std::regex report("Runtime error (\\d{3}) at ([0-9A-F]{4}):([0-9A-F]{4})\\.\r\n");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(session.standardOutput(), parts, report))
      << session.standardOutput();
  EXPECT_EQ(std::stoi(parts[1].str()), c.number);
  const auto segment = static_cast<std::size_t>(std::stoul(parts[2].str(), nullptr, 16));
  ASSERT_LT(segment, sourceUnits.size());
  EXPECT_EQ(sourceUnits[segment], "round_files.cc");
  expectFilesUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Cases, NinepinsFailure, testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
