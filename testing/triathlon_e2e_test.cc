// The built program on a pseudo-terminal: the screen as a user sees it, the run-time report on
// standard output, the exit code and the files left in its working directory.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "common/run.h"
#include "testing/program_runs.h"

namespace {

const std::string closingLine = "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.";

const std::string exampleScreen =
    "1. helyezett: Versenyző B\n"
    "2. helyezett: Versenyző A\n"
    "3. helyezett: Versenyző C\n"
    "az 1. helyezett Versenyző B átlagsebességei.\n"
    "Uszás: 3.91 km\\h\n"
    "Kerékpár: 35.12 km\\h\n"
    "Futás: 14.40 km\\h\n"
    "A triatlon.ki fileba az idoeredmenyek kiirasa befejezodott.\n" +
    closingLine;

const std::string exampleTotalTimes =
    "Versenyz\x8b B   02:13:00\r\nVersenyz\x8b A   02:15:00\r\nVersenyz\x8b C   02:18:40\r\n";
const std::string exampleDisciplineResults =
    "Versenyz\x8b C\r\nVersenyz\x8b B\r\nVersenyz\x8b C\r\n";

std::string sampleInput() {
  std::ifstream file(std::string(triathlonProgram().examples) + "/triatlon.be", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// One record of "triatlon.be": the name line and the three time lines.
std::string record(std::string_view name, std::string_view swim, std::string_view bike,
                   std::string_view run, std::string_view lineEnd = "\r\n") {
  std::string text;
  for (std::string_view line : {name, swim, bike, run}) (text += line) += lineEnd;
  return text;
}

std::string exampleRecords(std::string_view lineEnd) {
  return record("Versenyz\x8b A", "1500", "3900", "2700", lineEnd) +
         record("Versenyz\x8b B", "1380", "4100", "2500", lineEnd) +
         record("Versenyz\x8b C", "1620", "3800", "2900", lineEnd);
}

// The report that a stop with `number` in the source file `unit` writes.
std::string reportPattern(int number, std::string_view unit) {
  auto found = std::find(sourceUnits.begin(), sourceUnits.end(), unit);
  char start[64];
  std::snprintf(start, sizeof start, "Runtime error %03d at %04X:", number,
                static_cast<unsigned>(found - sourceUnits.begin()));
  return std::string(start) + "[0-9A-F]{4}\\.\r\n";
}

struct Outcome {
  std::string screen;
  int cursorRow = -1;
  int cursorColumn = -1;
  bool waitedForEnter = false;
  int exitCode = -1;
  std::string standardOutput;
};

class TriathlonRun : public ::testing::Test {
 protected:
  // Runs the program in the scratch directory. A run expected to finish is looked at while it
  // waits at its closing line, then given Enter; any other is looked at once it has ended.
  static Outcome run(const ScratchDirectory& workingDirectory, bool toClosingLine) {
    SessionOptions options;
    options.program = triathlonProgram().path;
    options.workingDirectory = workingDirectory.path();
    TerminalSession session(options);
    Outcome outcome;
    if (toClosingLine) {
      EXPECT_TRUE(session.waitForText(closingLine)) << session.screenText();
      session.settle();
      outcome.waitedForEnter = !session.exited();
    } else {
      EXPECT_TRUE(session.waitForExit()) << session.screenText();
    }
    outcome.screen = session.screenText();
    outcome.cursorRow = session.cursorRow();
    outcome.cursorColumn = session.cursorColumn();
    if (toClosingLine) {
      session.type("\r");
      EXPECT_TRUE(session.waitForExit());
    }
    outcome.exitCode = session.exitCode();
    outcome.standardOutput = session.standardOutput();
    return outcome;
  }

  // Runs on `input` to the closing line; the input must come through unchanged.
  Outcome finishedRunOn(const std::string& input) {
    directory.write("triatlon.be", input);
    Outcome outcome = run(directory, true);
    EXPECT_EQ(directory.read("triatlon.be"), input) << "the input file was changed";
    return outcome;
  }

  ScratchDirectory directory;
};

TEST_F(TriathlonRun, TheSampleGivesTheReportAndBothFiles) {
  const std::string input = sampleInput();
  ASSERT_EQ(input, exampleRecords("\r\n")) << "examples/triathlon/triatlon.be";

  Outcome outcome = finishedRunOn(input);
  EXPECT_EQ(outcome.screen, exampleScreen);
  EXPECT_EQ(outcome.cursorRow, 9);
  EXPECT_EQ(outcome.cursorColumn, 0);
  EXPECT_TRUE(outcome.waitedForEnter);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.standardOutput, "");

  const std::string totalTimes = directory.read("triatlon.ki");
  EXPECT_EQ(totalTimes.size(), 72u);
  EXPECT_EQ(totalTimes, exampleTotalTimes);
  const std::string disciplineResults = directory.read("reszer.ki");
  EXPECT_EQ(disciplineResults.size(), 39u);
  EXPECT_EQ(disciplineResults, exampleDisciplineResults);
}

TEST_F(TriathlonRun, OtherLineEndsAndWhatFollowsTheDataChangeNothing) {
  struct Case {
    const char* title;
    std::string input;
  };
  const Case cases[] = {
      {"LF line ends", exampleRecords("\n")},
      {"CR line ends", exampleRecords("\r")},
      {"no line end after the last time", exampleRecords("\r\n").substr(0, 91)},
      {"blank lines at the end", exampleRecords("\r\n") + "\r\n\r\n   \r\n\t\r\n"},
      {"blank LF lines at the end", exampleRecords("\n") + "\n\n \n"},
      {"a Ctrl-Z ends the data",
       exampleRecords("\r\n") + "\x1a" + record("Versenyz\x8b D", "1", "1", "1")},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.title);
    std::remove(directory.file("triatlon.ki").c_str());
    std::remove(directory.file("reszer.ki").c_str());
    Outcome outcome = finishedRunOn(each.input);
    EXPECT_EQ(outcome.screen, exampleScreen);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(directory.read("triatlon.ki"), exampleTotalTimes);
    EXPECT_EQ(directory.read("reszer.ki"), exampleDisciplineResults);
  }
}

TEST_F(TriathlonRun, ATotalAbove32767SecondsRanksLast) {
  Outcome outcome =
      finishedRunOn(exampleRecords("\r\n") + record("Versenyz\x8b D", "20000", "10000", "5000"));
  EXPECT_EQ(outcome.screen, exampleScreen);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(directory.read("triatlon.ki"), exampleTotalTimes + "Versenyz\x8b D   09:43:20\r\n");
  EXPECT_EQ(directory.read("reszer.ki"), "Versenyz\x8b D\r\nVersenyz\x8b D\r\nVersenyz\x8b D\r\n");
}

void writeOlderResults(const ScratchDirectory& directory) {
  directory.write("triatlon.ki", "older results\r\n");
  directory.write("reszer.ki", "older results\r\n");
}
void writeReadOnlyTotalTimes(const ScratchDirectory& directory) {
  directory.write("triatlon.ki", "older results\r\n");
  ASSERT_EQ(::chmod(directory.file("triatlon.ki").c_str(), 0444), 0);
}
void linkTotalTimesToAFullDisk(const ScratchDirectory& directory) {
  ASSERT_EQ(::symlink("/dev/full", directory.file("triatlon.ki").c_str()), 0);
}

std::string elevenRecords() {
  std::string text;
  for (int i = 1; i <= 11; ++i)
    text += record(std::string(1, static_cast<char>('A' + i)), "1", "2", "3");
  return text;
}

const std::string podiumOfExample =
    "1. helyezett: Versenyző B\n2. helyezett: Versenyző A\n3. helyezett: Versenyző C\n";
const std::string speedsOfExample =
    "az 1. helyezett Versenyző B átlagsebességei.\n"
    "Uszás: 3.91 km\\h\n"
    "Kerékpár: 35.12 km\\h\n"
    "Futás: 14.40 km\\h";

TEST_F(TriathlonRun, AFailureStopsWithItsReportAndExitCode) {
  struct Case {
    const char* title;
    std::optional<std::string> input;  // none: no input file
    void (*prepare)(const ScratchDirectory&);
    int number;
    std::string_view unit;  // the source file the report names
    std::string screen;
    std::string totalTimesAfter;
    std::string disciplineResultsAfter;
  };
  const std::string example = exampleRecords("\r\n");
  const Case cases[] = {
      {"no input file", std::nullopt, nullptr, 2, "roster.cc", "", "absent", "absent"},
      {"a time with a colon", record("A", "15:00", "3900", "2700") + example, nullptr, 106,
       "roster.cc", "", "absent", "absent"},
      {"a time above 65535", example + record("D", "1500", "70000", "2700"), nullptr, 201,
       "roster.cc", "", "absent", "absent"},
      {"eleven records", elevenRecords(), writeOlderResults, 201, "roster.cc", "",
       "holds older results\r\n", "holds older results\r\n"},
      {"a winner without a swimming time",
       record("Versenyz\x8b A", "0", "3900", "2700") +
           record("Versenyz\x8b B", "1", "9000", "9000"),
       nullptr, 200, "speeds.cc",
       "1. helyezett: Versenyző A\n2. helyezett: Versenyző B\n3. helyezett:", "absent", "absent"},
      {"an empty input file", "", nullptr, 200, "speeds.cc",
       "1. helyezett:\n2. helyezett:\n3. helyezett:", "absent", "absent"},
      {"only blank lines", "\r\n \r\n\r\n", nullptr, 200, "speeds.cc",
       "1. helyezett:\n2. helyezett:\n3. helyezett:", "absent", "absent"},
      {"a read-only total-times file", example, writeReadOnlyTotalTimes, 5, "total_times.cc",
       podiumOfExample + speedsOfExample, "holds older results\r\n", "absent"},
      {"a full disk", example, linkTotalTimesToAFullDisk, 101, "total_times.cc",
       podiumOfExample + speedsOfExample, "link to /dev/full", "absent"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.title);
    ScratchDirectory directory;
    if (each.input) directory.write("triatlon.be", *each.input);
    if (each.prepare) each.prepare(directory);

    Outcome outcome = run(directory, false);
    EXPECT_EQ(outcome.screen, each.screen);
    EXPECT_EQ(outcome.exitCode, each.number);
    EXPECT_TRUE(
        std::regex_match(outcome.standardOutput, std::regex(reportPattern(each.number, each.unit))))
        << outcome.standardOutput;
    EXPECT_EQ(fileState(directory, "triatlon.ki"), each.totalTimesAfter);
    EXPECT_EQ(fileState(directory, "reszer.ki"), each.disciplineResultsAfter);
    EXPECT_EQ(fileState(directory, "triatlon.be"), each.input ? "holds " + *each.input : "absent");
  }
}

}  // namespace
