/*
 * Runs the round readers against real files in a scratch directory and checks what reaches
 * `playerNames` and `roundResults`. The RoundFiles fixture makes that directory current, clears
 * both tables and writes four sample files; a test then overwrites or removes what it needs, calls
 * readAllRounds and compares the tables or the end of the run. The readers open bare file names,
 * so the change of directory has to come before them.
 */
#include "ninepins/round_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testsupport/ninepins_game.h"
#include "testsupport/scratch_directory.h"

namespace {

using namespace ninepins_game;

std::string sampleRoundFile(int round) {
  return roundFile(sampleNames, sampleResults[round - 1]);
}

// Runs the readers in a scratch directory that is the current directory for the test.
class RoundFiles : public testing::Test {
 protected:
  // Both tables are global and outlive a test, so they are cleared here; otherwise a round that is
  // not reached could show an earlier test's results.
  void SetUp() override {
    ASSERT_NE(getcwd(savedDirectory_.data(), savedDirectory_.size()), nullptr);
    ASSERT_EQ(chdir(directory_.path().c_str()), 0);
    playerNames = {};
    roundResults = {};
    startScreen();
    for (int round = 1; round <= RoundCount; ++round) writeRound(round, sampleRoundFile(round));
  }
  // Runs before `directory_` is destroyed, so the process has left the scratch directory by then.
  void TearDown() override { ASSERT_EQ(chdir(savedDirectory_.data()), 0); }

  void writeRound(int round, const std::string& bytes) {
    directory_.write("eredm" + std::to_string(round) + ".txt", bytes);
  }
  void removeRound(int round) {
    ASSERT_EQ(unlink(directory_.file("eredm" + std::to_string(round) + ".txt").c_str()), 0);
  }

  // Both readers in the main run's order; how the run ended, if it did.
  static RunEnd readAllRounds() {
    return endOf([] {
      readFirstRound();
      readLaterRounds();
    });
  }

  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (int player = 1; player <= PlayerCount; ++player)
      names.emplace_back(playerNames[player].view());
    return names;
  }
  // Column 0 is included, so an expected row has six values, the first being the result before
  // player 1's.
  std::vector<int> round(int r) const { return {roundResults[r].begin(), roundResults[r].end()}; }

  ScratchDirectory directory_;

 private:
  std::array<char, PATH_MAX> savedDirectory_{};
};

TEST_F(RoundFiles, SampleGameFillsNamesAndEveryRoundWithItsPredecessorColumn) {
  for (int round = 1; round <= RoundCount; ++round) {
    const std::string name = "eredm" + std::to_string(round) + ".txt";
    // The files under NINEPINS_EXAMPLES replace those SetUp wrote, so the supplied samples are
    // read here and not roundFile's output.
    std::ifstream sample(std::string(NINEPINS_EXAMPLES) + "/" + name, std::ios::binary);
    ASSERT_TRUE(sample) << name;
    std::stringstream bytes;
    bytes << sample.rdbuf();
    writeRound(round, bytes.str());
  }

  EXPECT_FALSE(readAllRounds().ended);

  EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Bela", "Cili", "Dani", "Eva"}));
  EXPECT_EQ(round(1), (std::vector<int>{0, 7, 5, 9, 10, 9}));
  // Round 1 ends in 9, so column 0 of round 2 is 9; the rows below chain the same way.
  EXPECT_EQ(round(2), (std::vector<int>{9, 6, 8, 9, 4, 4}));
  EXPECT_EQ(round(3), (std::vector<int>{4, 3, 9, 1, 10, 5}));
  EXPECT_EQ(round(4), (std::vector<int>{5, 2, 5, 4, 5, 9}));
}

struct FirstFileCase {
  const char* description;
  std::string bytes;
  std::vector<std::string> names;
  std::vector<int> firstRound;  // columns 0 to 5
};

void PrintTo(const FirstFileCase& c, std::ostream* out) {
  *out << c.description;
}

// Longer than the 255 bytes a name keeps: the surplus 45 bytes must not be taken for the result
// line.
const std::string longName(300, 'A');

const FirstFileCase firstFileCases[] = {
    {"an empty file: empty names, zero results", "", {"", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {"three lines: the rest empty and zero",
     "Anna\r\n7\r\nBela\r\n",
     {"Anna", "Bela", "", "", ""},
     {0, 7, 0, 0, 0, 0}},
    {"lines after line 10 change nothing",
     sampleRoundFile(1) + "Zoli\r\n1\r\nAnna\r\n0\r\n",
     {"Anna", "Bela", "Cili", "Dani", "Eva"},
     {0, 7, 5, 9, 10, 9}},
    {"names are kept with their blanks; a word after a result is dropped",
     "  Anna \r\n7 pins\r\nBela\r\n5\r\nCili\r\n9\r\nDani\r\n10\r\nEva\r\n9\r\n",
     {"  Anna ", "Bela", "Cili", "Dani", "Eva"},
     {0, 7, 5, 9, 10, 9}},
    {"a 300-byte name keeps 255 bytes, and the next line is its result",
     longName + "\r\n3\r\nBela\r\n5\r\nCili\r\n9\r\nDani\r\n10\r\nEva\r\n9\r\n",
     {std::string(255, 'A'), "Bela", "Cili", "Dani", "Eva"},
     {0, 3, 5, 9, 10, 9}},
};

class FirstFile : public RoundFiles, public testing::WithParamInterface<FirstFileCase> {};

TEST_P(FirstFile, GivesNamesAndFirstRound) {
  // Rounds 2 to 4 keep SetUp's files, so the readers can go through all four.
  writeRound(1, GetParam().bytes);

  EXPECT_FALSE(readAllRounds().ended);

  EXPECT_EQ(names(), GetParam().names);
  EXPECT_EQ(round(1), GetParam().firstRound);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstFile, testing::ValuesIn(firstFileCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(RoundFiles, LaterRoundNamesAreReadAndDropped) {
  writeRound(2, roundFile({"Zoli", "", "Anna", "X", "Y"}, {6, 8, 9, 4, 4}));
  // An empty name line still counts as a line and is consumed before its result.
  writeRound(3, "\r\n3\r\n\r\n9\r\n\r\n1\r\n\r\n10\r\n\r\n5\r\n");
  writeRound(4, "Ez\r\n2\r\nAz\r\n5\r\n");  // short: the rest reads as empty names and 0

  EXPECT_FALSE(readAllRounds().ended);

  EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Bela", "Cili", "Dani", "Eva"}));
  EXPECT_EQ(round(2), (std::vector<int>{9, 6, 8, 9, 4, 4}));
  EXPECT_EQ(round(3), (std::vector<int>{4, 3, 9, 1, 10, 5}));
  EXPECT_EQ(round(4), (std::vector<int>{5, 2, 5, 0, 0, 0}));
}

// `stopped` picks the branch of the test: 0 expects a stored value, any other number a stop, and
// `stored` is then not looked at.
struct ResultLineCase {
  const char* line;
  int stored;             // when the run goes on
  std::uint16_t stopped;  // else the failure number
};

void PrintTo(const ResultLineCase& c, std::ostream* out) {
  *out << '"' << c.line << '"';
}

// A number that parses but lies outside 0 to 255 fails the range check; text that is no number, or
// a value past signed 32 bits such as 2147483648, is invalid. 265 would become 9 if it were cut to
// its low byte (265 - 256), so it shows that nothing is cut.
const ResultLineCase resultLineCases[] = {
    {"0", 0, 0},
    {"9", 9, 0},
    {"11", 11, 0},
    {"255", 255, 0},
    {"$FF", 255, 0},
    {"+5", 5, 0},
    {"256", 0, failure::RangeCheck},
    {"265", 0, failure::RangeCheck},
    {"-1", 0, failure::RangeCheck},
    {"2147483647", 0, failure::RangeCheck},
    {"2147483648", 0, failure::InvalidNumber},
    {"7x", 0, failure::InvalidNumber},
    // A blank result line: the number is sought on the next player's name line.
    {"", 0, failure::InvalidNumber},
};

class ResultLine : public RoundFiles, public testing::WithParamInterface<ResultLineCase> {};

TEST_P(ResultLine, IsStoredWhenItFitsAByteElseStopsAtTheRead) {
  const ResultLineCase& c = GetParam();
  // Three players only: when the run goes on, the lines after them read as empty names and zeros.
  writeRound(1, "Anna\r\n" + std::string(c.line) + "\r\nBela\r\n5\r\nCili\r\n9\r\n");

  const RunEnd stop = readAllRounds();

  if (c.stopped == 0) {
    EXPECT_FALSE(stop.ended);
    EXPECT_EQ(roundResults[1][1], c.stored);
  } else {
    ASSERT_TRUE(stop.ended);
    EXPECT_EQ(stop.status, c.stopped);
    EXPECT_EQ(unitOf(stop), "round_files.cc");
    // SetUp zeroed this entry, so for a line like 265 a 0 shows that the stop came before the
    // assignment.
    EXPECT_EQ(roundResults[1][1], 0) << "nothing is stored from a line that stops the run";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultLine, testing::ValuesIn(resultLineCases),
                         [](const auto& info) { return std::to_string(info.index); });

struct MissingFileCase {
  int round;
  int roundsFilled;
};

void PrintTo(const MissingFileCase& c, std::ostream* out) {
  *out << "round " << c.round;
}

// The rounds before the missing one are filled: without round 3, rounds 1 and 2 are.
const MissingFileCase missingFileCases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};

class MissingFile : public RoundFiles, public testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFile, StopsWithFileNotFoundAfterTheRoundsBefore) {
  removeRound(GetParam().round);

  const RunEnd stop = readAllRounds();

  ASSERT_TRUE(stop.ended);
  EXPECT_EQ(stop.status, failure::FileNotFound);
  EXPECT_EQ(unitOf(stop), "round_files.cc");
  for (int r = 1; r <= RoundCount; ++r) {
    // Column 1 is checked because column 0 of a later round is set before its file is opened. The
    // sample's values here are 7, 6, 3 and 2, none of them 0, so a filled round cannot pass for a
    // cleared one.
    const int firstPlayer = roundResults[r][1];
    if (r <= GetParam().roundsFilled)
      EXPECT_EQ(firstPlayer, sampleResults[r - 1][0]) << "round " << r;
    else
      EXPECT_EQ(firstPlayer, 0) << "round " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingFile, testing::ValuesIn(missingFileCases),
                         [](const auto& info) { return std::to_string(info.param.round); });

}  // namespace
