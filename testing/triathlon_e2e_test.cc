// The built triathlon program on a pseudo-terminal: the screen as a user sees it, the run-time
// report on standard output, the exit code, the terminal given back, and the files left in its
// working directory.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "testing/program_runs.h"

namespace {

// Ranking goes by the sum of the three times, smallest first: B has 1380 + 4100 + 2500 = 7980
// seconds, A has 8100 and C has 8320. The names are UTF-8 here, while the input and result files
// hold one byte, \x8b, for the same letter.
const std::string podiumOfExample =
    "1. helyezett: Versenyző B\n2. helyezett: Versenyző A\n3. helyezett: Versenyző C\n";
const std::string speedsOfExample =
    "az 1. helyezett Versenyző B átlagsebességei.\n"
    "Uszás: 3.91 km\\h\n"
    "Kerékpár: 35.12 km\\h\n"
    "Futás: 14.40 km\\h";
const std::string totalTimesLineOfExample =
    "A triatlon.ki fileba az idoeredmenyek kiirasa befejezodott.";
// Built from the strings above, which must stay defined before it: globals of one source file are
// initialized from top to bottom.
const std::string exampleScreen = podiumOfExample + speedsOfExample + "\n" +
                                  totalTimesLineOfExample + "\n" +
                                  "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.";

// Totals as hours, minutes and seconds: 7980 s is 02:13:00, 8100 s is 02:15:00 and 8320 s is
// 02:18:40. The space after \x8b also ends the hex escape; a letter such as B directly behind it
// would be taken as another hex digit.
const std::string exampleTotalTimes =
    "Versenyz\x8b B   02:13:00\r\nVersenyz\x8b A   02:15:00\r\nVersenyz\x8b C   02:18:40\r\n";
// The slowest competitor of each discipline, in the order swimming, cycling, running: C with 1620,
// B with 4100, C with 2900. The overall winner can therefore appear here too.
const std::string exampleDisciplineResults =
    "Versenyz\x8b C\r\nVersenyz\x8b B\r\nVersenyz\x8b C\r\n";

std::string exampleRecords(std::string_view lineEnd) {
  // With "\r\n" a record takes 31 bytes: 11 for the name, 4 for each of the three times and 2 for
  // each of the four line ends. The offset 91 used below depends on these lengths.
  return triathlonRecord("Versenyz\x8b A", "1500", "3900", "2700", lineEnd) +
         triathlonRecord("Versenyz\x8b B", "1380", "4100", "2500", lineEnd) +
         triathlonRecord("Versenyz\x8b C", "1620", "3800", "2900", lineEnd);
}

// Runs the program in `directory`, which holds `input` as "triatlon.be"; the input must come
// through unchanged.
RunOutcome runOn(const ScratchDirectory& directory, const std::string& input,
                 SessionOptions options = {}) {
  directory.write("triatlon.be", input);
  RunOutcome outcome = runToEnd(triathlonProgram(), directory, std::move(options));
  // EXPECT and not ASSERT, because ASSERT contains a plain return and does not compile in a
  // function that returns a value. The caller gets the outcome even when a check here has failed.
  EXPECT_TRUE(outcome.ended) << outcome.screen;
  EXPECT_EQ(outcome.files.at("triatlon.be"), "holds " + input) << "the input file was changed";
  return outcome;
}

TEST(TriathlonRun, TheSampleGivesTheReportAndBothFiles) {
  const std::string input = sampleInput(triathlonProgram(), "triatlon.be");
  // The sample on disk must match the records built in code, since the expected texts are worked
  // out from those. A mismatch stops the test before the program runs.
  ASSERT_EQ(input, exampleRecords("\r\n")) << "examples/triathlon/triatlon.be";

  ScratchDirectory directory;
  const RunOutcome outcome = runOn(directory, input);
  EXPECT_EQ(outcome.screen, exampleScreen);
  // The report fills nine rows, 0 to 8: three for the podium, four for the speeds and two closing
  // lines. The line end after the last one puts the cursor at the start of row 9.
  EXPECT_EQ(outcome.cursorRow, 9);
  EXPECT_EQ(outcome.cursorColumn, 0);
  EXPECT_TRUE(outcome.waitedForEnter);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.standardOutput, "");
  EXPECT_TRUE(outcome.modesRestored);

  // The prefix "holds " adds 6 bytes to each size. A line of total times has 11 bytes of name, 3
  // spaces, 8 of time and 2 of line end, so three lines make 72.
  EXPECT_EQ(outcome.files.at("triatlon.ki").size(), 6 + 72u);
  EXPECT_EQ(outcome.files.at("triatlon.ki"), "holds " + exampleTotalTimes);
  // Three lines of 11 bytes of name and 2 of line end make 39.
  EXPECT_EQ(outcome.files.at("reszer.ki").size(), 6 + 39u);
  EXPECT_EQ(outcome.files.at("reszer.ki"), "holds " + exampleDisciplineResults);
}

// Each variant must give exactly the sample's results. The three records take 93 bytes with
// "\r\n", so cutting at 91 drops just the last line end. The record behind the Ctrl-Z would total
// 3 seconds and win if it were read, so any reading past the mark shows in the podium.
TEST(TriathlonRun, OtherLineEndsAndWhatFollowsTheDataChangeNothing) {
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
       exampleRecords("\r\n") + "\x1a" + triathlonRecord("Versenyz\x8b D", "1", "1", "1")},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.title);
    // A new directory for each case, so that result files from the case before cannot satisfy the
    // checks.
    ScratchDirectory directory;
    const RunOutcome outcome = runOn(directory, each.input);
    EXPECT_EQ(outcome.screen, exampleScreen);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.files.at("triatlon.ki"), "holds " + exampleTotalTimes);
    EXPECT_EQ(outcome.files.at("reszer.ki"), "holds " + exampleDisciplineResults);
  }
}

// D totals 20000 + 10000 + 5000 = 35000 seconds, or 09:43:20. In a signed 16-bit number that would
// wrap to -30536 and rank first. D must come fourth instead, which leaves the three-place podium
// and the winner's speeds unchanged, and D is the slowest in every discipline.
TEST(TriathlonRun, ATotalAbove32767SecondsRanksLast) {
  ScratchDirectory directory;
  const RunOutcome outcome =
      runOn(directory,
            exampleRecords("\r\n") + triathlonRecord("Versenyz\x8b D", "20000", "10000", "5000"));
  EXPECT_EQ(outcome.screen, exampleScreen);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.files.at("triatlon.ki"),
            "holds " + exampleTotalTimes + "Versenyz\x8b D   09:43:20\r\n");
  EXPECT_EQ(outcome.files.at("reszer.ki"),
            "holds Versenyz\x8b D\r\nVersenyz\x8b D\r\nVersenyz\x8b D\r\n");
}

// Preparations of the working directory, after the input is in place.
void chmodInput(const ScratchDirectory& d) {
  // ASSERT needs a function returning void, which also fits the signature that Failure::prepare
  // expects.
  ASSERT_EQ(::chmod(d.file("triatlon.be").c_str(), 0), 0);
}
void directoryInstead(const ScratchDirectory& d, const char* name) {
  ASSERT_EQ(::mkdir(d.file(name).c_str(), 0755), 0) << name;
}
void olderResult(const ScratchDirectory& d, const char* name) {
  // The text differs from anything the program should write, so a file that was emptied or
  // rewritten can be told from one left alone.
  d.write(name, "older results\r\n");
}
void readOnlyResult(const ScratchDirectory& d, const char* name) {
  // Written first and locked afterwards: an ordinary user could not open the file for writing once
  // its mode is 0444.
  olderResult(d, name);
  ASSERT_EQ(::chmod(d.file(name).c_str(), 0444), 0) << name;
}
void fullDeviceInstead(const ScratchDirectory& d, const char* name) {
  // Opening /dev/full for writing succeeds and the writes fail for lack of space. This reaches the
  // error path of writing, not that of opening.
  ASSERT_EQ(::symlink("/dev/full", d.file(name).c_str()), 0) << name;
}

std::string elevenRecords() {
  std::string text;
  // Names run from B to L. Every time is tiny, so the number of records is the only thing that can
  // cause the range error.
  for (int i = 1; i <= 11; ++i)
    text += triathlonRecord(std::string(1, static_cast<char>('A' + i)), "1", "2", "3");
  return text;
}

// These have the form in which file states are reported: "holds " and the content, or a word such
// as "absent" or "directory". An emptied file is thus different from a missing one.
const std::string older = "holds older results\r\n";
const std::string sampleTotalTimes = "holds " + exampleTotalTimes;
const std::string sampleDisciplineResults = "holds " + exampleDisciplineResults;

// A run that ends otherwise than with the sample's report: what it shows, what it reports, and
// what it leaves of the two result files.
struct Failure {
  const char* name;
  // Optional, because an empty string is a case of its own: it creates a file of zero bytes, while
  // nullopt creates none.
  std::optional<std::string> input = exampleRecords("\r\n");  // none: no input file
  // A plain function pointer: a lambda can be used as long as it captures nothing, so file names
  // are written inside its body.
  void (*prepare)(const ScratchDirectory&) = nullptr;
  bool unprivileged = false;  // as user nobody (see SessionOptions)
  bool onlyAsRoot = false;
  rlim_t openFiles = 0;  // the program's limit of open descriptors; 0: as the tests run
  // Has no default of its own, so a case that left it out would silently expect 0.
  int exitCode;
  const char* unit = nullptr;  // the source file the report names; none after a normal end
  // The statement it names: the line that holds this text, or the line `below` lines under it.
  const char* statement = nullptr;
  // Needed where the reported line is not the one that holds the searched text, as with a check
  // that follows the call opening a file.
  int below = 0;
  std::string screen{};
  std::string totalTimes = "absent";         // "triatlon.ki" afterwards
  std::string disciplineResults = "absent";  // "reszer.ki" afterwards

  // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of a dump
  // of the object's bytes.
  friend void PrintTo(const Failure& c, std::ostream* out) { *out << c.name; }
};

// Cases follow the program's progress: reading the input, computing speeds, writing the total
// times, writing the discipline results. The expected screen grows accordingly, from empty to
// podium, speeds and the first closing line. In AWinnerWithoutASwimmingTime, A wins with 0 + 3900
// + 2700 = 6600 against 18001, so the winner's swimming time of 0 becomes the divisor. Designated
// initializers must keep the order of the fields in Failure.
const Failure failures[] = {
    {.name = "NoInputFile",
     .input = std::nullopt,
     .exitCode = 2,
     .unit = "roster.cc",
     .statement = "openForReading(file, \"triatlon.be\");",
     .below = 1},
    {.name = "InputUnreadable",
     .prepare = chmodInput,
     .unprivileged = true,
     .exitCode = 5,
     .unit = "roster.cc",
     .statement = "openForReading(file, \"triatlon.be\");",
     .below = 1},
    // Root reads a file whatever its permission bits, as every tool run by root does.
    {.name = "InputUnreadableReadByRoot",
     .prepare = chmodInput,
     .onlyAsRoot = true,
     .exitCode = 0,
     .screen = exampleScreen,
     .totalTimes = sampleTotalTimes,
     .disciplineResults = sampleDisciplineResults},
    {.name = "InputIsADirectory",
     .input = std::nullopt,
     .prepare = [](const ScratchDirectory& d) { directoryInstead(d, "triatlon.be"); },
     .exitCode = 5,
     .unit = "roster.cc",
     .statement = "openForReading(file, \"triatlon.be\");",
     .below = 1},
    {.name = "NoFreeDescriptorForTheInput",
     .openFiles = 4,  // the standard three and the terminal
     .exitCode = 4,
     .unit = "roster.cc",
     .statement = "openForReading(file, \"triatlon.be\");",
     .below = 1},
    {.name = "ATimeWithAColon",
     .input = triathlonRecord("A", "15:00", "3900", "2700") + exampleRecords("\r\n"),
     .exitCode = 106,
     .unit = "roster.cc",
     .statement = "record.swimSeconds = readSeconds(file);"},
    {.name = "ATimeAbove65535",
     .input = exampleRecords("\r\n") + triathlonRecord("D", "1500", "70000", "2700"),
     .exitCode = 201,
     .unit = "roster.cc",
     .statement = "record.bikeSeconds = readSeconds(file);"},
    {.name = "ElevenRecords",
     .input = elevenRecords(),
     .prepare =
         [](const ScratchDirectory& d) {
           // Both old results must survive, which shows that the input is read completely before
           // either result file is opened for writing.
           olderResult(d, "triatlon.ki");
           olderResult(d, "reszer.ki");
         },
     .exitCode = 201,
     .unit = "roster.cc",
     .statement = "if (!onlyBlanksLeft) stopWithError(failure::RangeCheck);",
     .totalTimes = older,
     .disciplineResults = older},
    {.name = "AWinnerWithoutASwimmingTime",
     .input = triathlonRecord("Versenyz\x8b A", "0", "3900", "2700") +
              triathlonRecord("Versenyz\x8b B", "1", "9000", "9000"),
     .exitCode = 200,
     .unit = "speeds.cc",
     .statement = "swimSpeed = divideReal(SwimFactor, winner.swimSeconds);",
     .screen = "1. helyezett: Versenyző A\n2. helyezett: Versenyző B\n3. helyezett:"},
    {.name = "AnEmptyInputFile",
     .input = "",
     .exitCode = 200,
     .unit = "speeds.cc",
     .statement = "swimSpeed = divideReal(SwimFactor, winner.swimSeconds);",
     .screen = "1. helyezett:\n2. helyezett:\n3. helyezett:"},
    {.name = "OnlyBlankLines",
     .input = "\r\n \r\n\r\n",
     .exitCode = 200,
     .unit = "speeds.cc",
     .statement = "swimSpeed = divideReal(SwimFactor, winner.swimSeconds);",
     .screen = "1. helyezett:\n2. helyezett:\n3. helyezett:"},
    {.name = "TotalTimesFileIsADirectory",
     .prepare = [](const ScratchDirectory& d) { directoryInstead(d, "triatlon.ki"); },
     .exitCode = 5,
     .unit = "total_times.cc",
     .statement = "openForWriting(file, \"triatlon.ki\");",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample,
     .totalTimes = "directory"},
    // Read-only stays read-only for every user: the file is neither emptied nor written, even
    // by root, whom the system would let write it.
    {.name = "TotalTimesFileReadOnly",
     .prepare = [](const ScratchDirectory& d) { readOnlyResult(d, "triatlon.ki"); },
     .exitCode = 5,
     .unit = "total_times.cc",
     .statement = "openForWriting(file, \"triatlon.ki\");",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample,
     .totalTimes = older},
    {.name = "TotalTimesFileReadOnlyForAnUnprivilegedUser",
     .prepare = [](const ScratchDirectory& d) { readOnlyResult(d, "triatlon.ki"); },
     .unprivileged = true,
     .exitCode = 5,
     .unit = "total_times.cc",
     .statement = "openForWriting(file, \"triatlon.ki\");",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample,
     .totalTimes = older},
    // A folder in which the user may not create a file: the first result file cannot be made.
    {.name = "FolderWithoutWritePermission",
     .prepare = [](const ScratchDirectory& d) { ASSERT_EQ(::chmod(d.path().c_str(), 0555), 0); },
     .unprivileged = true,
     .exitCode = 5,
     .unit = "total_times.cc",
     .statement = "openForWriting(file, \"triatlon.ki\");",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample},
    {.name = "TotalTimesOnAFullDevice",
     .prepare = [](const ScratchDirectory& d) { fullDeviceInstead(d, "triatlon.ki"); },
     .exitCode = 101,
     .unit = "total_times.cc",
     .statement = "writeText(file, table[position].name.view());",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample,
     .totalTimes = "link to /dev/full"},
    {.name = "DisciplineFileIsADirectory",
     .prepare = [](const ScratchDirectory& d) { directoryInstead(d, "reszer.ki"); },
     .exitCode = 5,
     .unit = "discipline_results.cc",
     .statement = "openForWriting(file, \"reszer.ki\");",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample + "\n" + totalTimesLineOfExample,
     .totalTimes = sampleTotalTimes,
     .disciplineResults = "directory"},
    {.name = "DisciplineFileReadOnly",
     .prepare = [](const ScratchDirectory& d) { readOnlyResult(d, "reszer.ki"); },
     .exitCode = 5,
     .unit = "discipline_results.cc",
     .statement = "openForWriting(file, \"reszer.ki\");",
     .below = 1,
     .screen = podiumOfExample + speedsOfExample + "\n" + totalTimesLineOfExample,
     .totalTimes = sampleTotalTimes,
     .disciplineResults = older},
    {.name = "DisciplineFileOnAFullDevice",
     .prepare = [](const ScratchDirectory& d) { fullDeviceInstead(d, "reszer.ki"); },
     .exitCode = 101,
     .unit = "discipline_results.cc",
     .statement =
         "writeText(file, table[slowestInDiscipline(count, table, discipline)].name.view());",
     .below = 2,
     .screen = podiumOfExample + speedsOfExample + "\n" + totalTimesLineOfExample,
     .totalTimes = sampleTotalTimes,
     .disciplineResults = "link to /dev/full"},
};

class TriathlonFailure : public testing::TestWithParam<Failure> {};

TEST_P(TriathlonFailure, EndsWithItsReportAndExitCodeAndLeavesTheFilesAsTheyShouldBe) {
  const Failure& c = GetParam();
  // Mode 000 keeps even the file's owner from reading it, so the success this case expects can be
  // had only as root.
  if (c.onlyAsRoot && ::geteuid() != 0) GTEST_SKIP() << "only root reads a file of mode 000";
  ScratchDirectory directory;
  if (c.input) directory.write("triatlon.be", *c.input);
  SessionOptions options;
  // Declared outside the block so that the copy lives until the run is over; options.program holds
  // only its path.
  std::unique_ptr<ProgramCopy> copy;
  if (c.unprivileged) {
    copy = std::make_unique<ProgramCopy>(triathlonProgram());
    options.program = copy->path();
    options.unprivileged = true;
    // The other user does not own the directory and needs write permission to create result files.
    // This must come before prepare, which in one case sets the directory to 0555 again.
    ASSERT_EQ(::chmod(directory.path().c_str(), 0777), 0);
  }
  // With a limit of 4 only descriptors 0 to 3 exist, and they are taken by the time the input is
  // opened.
  if (c.openFiles != 0) options.limits = {{RLIMIT_NOFILE, c.openFiles}};
  if (c.prepare) c.prepare(directory);
  // Taken after prepare, which may have replaced the input with a directory. A missing input is
  // compared as well: it must still be missing afterwards.
  const std::string inputBefore = fileState(directory, "triatlon.be");

  const RunOutcome outcome = runToEnd(triathlonProgram(), directory, options);

  ASSERT_TRUE(outcome.ended) << outcome.screen;
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  // Only a normal end waits for Enter; a run stopped by an error must exit without a key press.
  EXPECT_EQ(outcome.waitedForEnter, c.exitCode == 0);
  EXPECT_EQ(outcome.screen, c.screen);
  if (c.unit != nullptr) {
    // The line number is looked up in the source by its text, so edits that merely move the
    // statement need no change here. A result of 0 means the text was not found, and the check
    // below then stops the test before a report is built from it.
    const int line = lineOf(triathlonProgram(), c.unit, c.statement, c.below);
    ASSERT_NE(line, 0) << c.unit << " holds no " << c.statement;
    EXPECT_EQ(outcome.standardOutput, reportAt(c.exitCode, c.unit, line));
  } else {
    EXPECT_EQ(outcome.standardOutput, "");
  }
  EXPECT_TRUE(outcome.modesRestored);
  EXPECT_EQ(outcome.files.at("triatlon.be"), inputBefore) << "the input was changed";
  EXPECT_EQ(outcome.files.at("triatlon.ki"), c.totalTimes);
  EXPECT_EQ(outcome.files.at("reszer.ki"), c.disciplineResults);
}

// The case names become part of the test names, so each must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Failures, TriathlonFailure, testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
