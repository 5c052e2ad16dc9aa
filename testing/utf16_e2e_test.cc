// Both programs on input files in UTF-16 with a byte order mark, as Windows editors and
// PowerShell write them: the same screen, run-time reports and result files as the same names
// in UTF-8, in either byte order, on a terminal and without one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/program_runs.h"
#include "testsupport/utf16_bytes.h"

namespace {

const std::string kovacs = "Kovács Ödön";
const std::string szucs = "Szűcs Éva";
const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16

std::string triathlonInput() {
  return triathlonRecord(kovacs, "1500", "3900", "2700") +
         triathlonRecord(szucs + " " + grin, "1380", "4100", "2500") +
         triathlonRecord("Nagy Ágnes", "1620", "3800", "2900");
}

// The first round with UTF-8 names; the other rounds are the sample's.
std::string firstRound() {
  return "Ágnes\r\n7\r\nBéla\r\n5\r\nCecília\r\n9\r\n大樹\r\n10\r\nÉva\r\n9\r\n";
}

// The inputs in UTF-8 ("triatlon.be", or the first round of ninepins): the names above, a name
// of 254 bytes and a two-byte letter (the cut at 255 bytes falls inside the converted letter,
// which goes whole), and a number that is none.
const char* const fileCases[] = {"Names", "CutInsideALetter", "BadNumber"};

std::string inputOf(const ProgramUnderTest& program, std::string_view caseName) {
  const bool triathlon = std::string_view(program.name) == "triathlon";
  if (caseName == "CutInsideALetter") {
    const std::string name = std::string(254, 'a') + "é";
    return triathlon ? triathlonRecord(name, "1500", "3900", "2700")
                     : name + "\r\n7\r\nB\r\n5\r\nC\r\n9\r\nD\r\n10\r\nE\r\n9\r\n";
  }
  if (caseName == "BadNumber")
    return triathlon ? triathlonRecord(kovacs, "15:00", "3900", "2700")
                     : "Ágnes\r\n7é\r\nB\r\n5\r\nC\r\n9\r\nD\r\n10\r\nE\r\n9\r\n";
  return triathlon ? triathlonInput() : firstRound();
}

struct Utf16Case {
  const char* name;
  Utf16Order order;
  bool withTerminal;
};

const Utf16Case utf16Cases[] = {
    {"LittleEndian", Utf16Order::LittleEndian, true},
    {"BigEndian", Utf16Order::BigEndian, true},
    {"LittleEndianWithoutTerminal", Utf16Order::LittleEndian, false},
    {"BigEndianWithoutTerminal", Utf16Order::BigEndian, false},
};

class Utf16Input : public testing::TestWithParam<AtProgram<Utf16Case>> {};

TEST_P(Utf16Input, GivesWhatTheSameNamesInUtf8Give) {
  const ProgramUnderTest& program = GetParam().program();
  const Utf16Case& c = GetParam().c;
  const std::string file = program.inputs.front();
  for (const char* input : fileCases) {
    SCOPED_TRACE(input);
    const std::string utf8 = inputOf(program, input);
    SessionOptions options;
    options.withTerminal = c.withTerminal;
    options.standardInput = "\n";

    ScratchDirectory inUtf8;
    copySampleInputs(program, inUtf8);
    inUtf8.write(file, utf8);
    const RunOutcome expected = runToEnd(program, inUtf8, options);
    ASSERT_TRUE(expected.ended);

    ScratchDirectory inUtf16;
    copySampleInputs(program, inUtf16);
    inUtf16.write(file, utf16File(utf8, c.order));
    const RunOutcome run = runToEnd(program, inUtf16, options);
    ASSERT_TRUE(run.ended);

    EXPECT_EQ(run.exitCode, expected.exitCode);
    EXPECT_EQ(run.screen, expected.screen);
    EXPECT_EQ(run.standardOutput, expected.standardOutput);
    for (const std::string& result : program.results)
      EXPECT_EQ(run.files.at(result), expected.files.at(result)) << result;
  }
}

INSTANTIATE_TEST_SUITE_P(Utf16Input, Utf16Input, testing::ValuesIn(forBothPrograms(utf16Cases)),
                         ProgramAndCaseName());

const std::string replacement = "\xEF\xBF\xBD";

// The cases above hold no broken unit; here a lone surrogate becomes U+FFFD on the screen and in
// the result files, and so does an odd last byte, which starts one more competitor.
TEST(Utf16Input, BrokenUnitsBecomeTheReplacementCharacter) {
  // "A", a high surrogate with no low one, "B".
  const std::string lone = "\xFF\xFE" +
                           std::string(
                               "A\0\x00\xD8"
                               "B\0",
                               6) +
                           utf16Units("\r\n1500\r\n3900\r\n2700\r\n", Utf16Order::LittleEndian);
  {
    ScratchDirectory directory;
    directory.write("triatlon.be", lone);
    const RunOutcome run = runToEnd(triathlonProgram(), directory);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.screen.substr(0, run.screen.find('\n')),
              "1. helyezett: A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(run.files.at("triatlon.ki"), "holds A" + replacement + "B   02:15:00\r\n");
    EXPECT_EQ(run.files.at("reszer.ki"),
              "holds A" + replacement + "B\r\nA" + replacement + "B\r\nA" + replacement + "B\r\n");
  }
  {
    // An odd byte after the last line: a competitor of that one character and no times, who
    // wins with a zero split time.
    ScratchDirectory directory;
    directory.write(
        "triatlon.be",
        utf16File(triathlonRecord("A", "1500", "3900", "2700"), Utf16Order::LittleEndian) + "x");
    const RunOutcome run = runToEnd(triathlonProgram(), directory);
    EXPECT_EQ(run.exitCode, 200);
    EXPECT_EQ(run.screen.substr(0, run.screen.find('\n')), "1. helyezett: " + replacement);
    EXPECT_EQ(run.files.at("triatlon.ki"), "absent");
  }
}

}  // namespace
