// Faults from outside the programs, end to end: inputs that cannot be read or are no plain files,
// result files that cannot be written, the system's limits, FIFOs and devices as inputs, files
// that end inside a line, and a huge line. Each run is checked for its exit code, its screen and
// report, the terminal it gives back, and every file it reads or writes; no run changes an input.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_runs.h"

namespace {

// The sample run of each program, made once: the fault runs are measured against its screen and
// its result files.
const RunOutcome& sampleRun(const ProgramUnderTest& program) {
  static std::map<std::string, RunOutcome> runs;
  auto found = runs.find(program.name);
  if (found == runs.end()) {
    ScratchDirectory directory;
    copySampleInputs(program, directory);
    found = runs.emplace(program.name, runToEnd(program, directory)).first;
  }
  return found->second;
}

// The first `rows` rows of the sample run's screen; all of it for -1.
std::string sampleScreen(const ProgramUnderTest& program, int rows = -1) {
  std::istringstream lines(sampleRun(program).screen);
  std::string screen;
  std::string line;
  for (int row = 0; (rows < 0 || row < rows) && std::getline(lines, line); ++row)
    screen += (row > 0 ? "\n" : "") + line;
  return screen;
}

// The report on standard output that a run ending with `exitCode` leaves: none after a normal
// end.
void expectReport(const RunOutcome& outcome, int exitCode) {
  if (exitCode == 0) {
    EXPECT_EQ(outcome.standardOutput, "");
  } else {
    EXPECT_TRUE(std::regex_match(outcome.standardOutput, std::regex(reportPattern(exitCode))))
        << outcome.standardOutput;
  }
}

// One record of "triatlon.be".
std::string record(std::string_view name, std::string_view swim, std::string_view bike,
                   std::string_view run) {
  std::string text;
  for (std::string_view line : {name, swim, bike, run}) (text += line) += "\r\n";
  return text;
}

bool runAsRoot() {
  return ::geteuid() == 0;
}

// What a result file holds after a fault run.
enum class After : std::uint8_t {
  Absent,    // never created
  AsBefore,  // untouched
  AsSample,  // complete, as the sample run writes it
};

struct FaultCase {
  const char* name;
  const ProgramUnderTest& (*program)();
  void (*prepare)(const ScratchDirectory&);  // after the sample inputs are in place
  bool unprivileged;
  rlim_t openFiles;  // the program's limit of open descriptors; 0: as the tests run
  int exitCode;
  int sampleRows;  // the screen holds this many rows of the sample run's screen; -1: all
  std::vector<std::pair<const char*, After>> results;
  bool onlyAsRoot = false;

  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

void chmodFile(const ScratchDirectory& directory, const char* name, mode_t mode) {
  ASSERT_EQ(::chmod(directory.file(name).c_str(), mode), 0) << name;
}
void directoryInstead(const ScratchDirectory& directory, const char* name) {
  ::unlink(directory.file(name).c_str());
  ASSERT_EQ(::mkdir(directory.file(name).c_str(), 0755), 0) << name;
}
void readOnlyResult(const ScratchDirectory& directory, const char* name) {
  directory.write(name, "older results\r\n");
  chmodFile(directory, name, 0444);
}

// The program copied where any user may run it: the build tree may lie where an unprivileged
// user cannot reach.
class ProgramCopy {
 public:
  explicit ProgramCopy(const ProgramUnderTest& program) : path_(directory_.file(program.name)) {
    std::filesystem::copy_file(program.path, path_);
    ::chmod(directory_.path().c_str(), 0755);
    ::chmod(path_.c_str(), 0755);
  }
  const std::string& path() const { return path_; }

 private:
  ScratchDirectory directory_;
  std::string path_;
};

const FaultCase faultCases[] = {
    {"TriathlonInputUnreadable",
     triathlonProgram,
     [](const ScratchDirectory& d) { chmodFile(d, "triatlon.be", 0); },
     true,
     0,
     5,
     0,
     {{"triatlon.ki", After::Absent}, {"reszer.ki", After::Absent}}},
    {"NinepinsSecondRoundUnreadable",
     ninepinsProgram,
     [](const ScratchDirectory& d) { chmodFile(d, "eredm2.txt", 0); },
     true,
     0,
     5,
     2,
     {}},
    // Root reads a file whatever its permission bits, as every tool run by root does.
    {"TriathlonInputUnreadableReadByRoot",
     triathlonProgram,
     [](const ScratchDirectory& d) { chmodFile(d, "triatlon.be", 0); },
     false,
     0,
     0,
     -1,
     {{"triatlon.ki", After::AsSample}, {"reszer.ki", After::AsSample}},
     true},
    {"NinepinsInputUnreadableReadByRoot",
     ninepinsProgram,
     [](const ScratchDirectory& d) { chmodFile(d, "eredm1.txt", 0); },
     false,
     0,
     0,
     -1,
     {},
     true},
    {"TriathlonInputIsADirectory",
     triathlonProgram,
     [](const ScratchDirectory& d) { directoryInstead(d, "triatlon.be"); },
     false,
     0,
     5,
     0,
     {{"triatlon.ki", After::Absent}, {"reszer.ki", After::Absent}}},
    {"NinepinsThirdRoundIsADirectory",
     ninepinsProgram,
     [](const ScratchDirectory& d) { directoryInstead(d, "eredm3.txt"); },
     false,
     0,
     5,
     2,
     {}},
    {"TotalTimesFileIsADirectory",
     triathlonProgram,
     [](const ScratchDirectory& d) { directoryInstead(d, "triatlon.ki"); },
     false,
     0,
     5,
     7,
     {{"triatlon.ki", After::AsBefore}, {"reszer.ki", After::Absent}}},
    {"DisciplineFileIsADirectory",
     triathlonProgram,
     [](const ScratchDirectory& d) { directoryInstead(d, "reszer.ki"); },
     false,
     0,
     5,
     8,
     {{"triatlon.ki", After::AsSample}, {"reszer.ki", After::AsBefore}}},
    // Read-only stays read-only for every user: the file is neither emptied nor written.
    {"DisciplineFileReadOnly",
     triathlonProgram,
     [](const ScratchDirectory& d) { readOnlyResult(d, "reszer.ki"); },
     false,
     0,
     5,
     8,
     {{"triatlon.ki", After::AsSample}, {"reszer.ki", After::AsBefore}}},
    {"TotalTimesFileReadOnlyForAnUnprivilegedUser",
     triathlonProgram,
     [](const ScratchDirectory& d) { readOnlyResult(d, "triatlon.ki"); },
     true,
     0,
     5,
     7,
     {{"triatlon.ki", After::AsBefore}, {"reszer.ki", After::Absent}}},
    {"DisciplineFileOnAFullDevice",
     triathlonProgram,
     [](const ScratchDirectory& d) {
       ASSERT_EQ(::symlink("/dev/full", d.file("reszer.ki").c_str()), 0);
     },
     false,
     0,
     101,
     8,
     {{"triatlon.ki", After::AsSample}, {"reszer.ki", After::AsBefore}}},
    // Four descriptors: the standard three and the terminal; the input's open finds none free.
    {"TriathlonWithoutAFreeDescriptor",
     triathlonProgram,
     nullptr,
     false,
     4,
     4,
     0,
     {{"triatlon.ki", After::Absent}, {"reszer.ki", After::Absent}}},
    {"NinepinsWithoutAFreeDescriptor", ninepinsProgram, nullptr, false, 4, 4, 0, {}},
};

class Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(Fault, EndsAsItShouldAndLeavesTheFilesAsTheyShouldBe) {
  const FaultCase& c = GetParam();
  if (c.onlyAsRoot && !runAsRoot()) GTEST_SKIP() << "only root reads a file of mode 000";
  const ProgramUnderTest& program = c.program();
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  SessionOptions options;
  std::unique_ptr<ProgramCopy> copy;
  if (c.unprivileged) {
    copy = std::make_unique<ProgramCopy>(program);
    options.program = copy->path();
    options.unprivileged = true;
    ASSERT_EQ(::chmod(directory.path().c_str(), 0777), 0);
  }
  if (c.openFiles != 0) options.limits = {{RLIMIT_NOFILE, c.openFiles}};
  if (c.prepare) c.prepare(directory);
  const std::map<std::string, std::string> before = fileStates(program, directory);

  const RunOutcome outcome = runToEnd(program, directory, options);

  ASSERT_TRUE(outcome.ended) << outcome.screen;
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  EXPECT_EQ(outcome.waitedForEnter, c.exitCode == 0);
  EXPECT_EQ(outcome.screen, sampleScreen(program, c.sampleRows));
  expectReport(outcome, c.exitCode);
  EXPECT_TRUE(outcome.modesRestored);
  for (const std::string& input : program.inputs)
    EXPECT_EQ(outcome.files.at(input), before.at(input)) << input;
  for (const auto& [name, after] : c.results) {
    const std::string expected = after == After::Absent     ? "absent"
                                 : after == After::AsBefore ? before.at(name)
                                                            : sampleRun(program).files.at(name);
    EXPECT_EQ(outcome.files.at(name), expected) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, Fault, testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An input that is no plain file, or that ends inside a line, and the plain file that the
// program must read it as: both runs end alike, with the same screen, report and result files.
struct LikeCase {
  const char* name;
  const ProgramUnderTest& (*program)();
  void (*odd)(const ScratchDirectory&);
  void (*plain)(const ScratchDirectory&);

  friend void PrintTo(const LikeCase& c, std::ostream* out) { *out << c.name; }
};

void linkToNullDevice(const ScratchDirectory& directory, const char* name) {
  ::unlink(directory.file(name).c_str());
  ASSERT_EQ(::symlink("/dev/null", directory.file(name).c_str()), 0);
}

// The sample round file of the last round with its last player's name cut after two letters.
std::string lastRoundCutInAName() {
  const std::string round = sampleInput(ninepinsProgram(), "eredm4.txt");
  const std::size_t lastName = round.rfind("eva");
  return lastName == std::string::npos ? round : round.substr(0, lastName + 2);
}

const LikeCase likeCases[] = {
    {"NullDeviceIsAnEmptyTriathlonInput", triathlonProgram,
     [](const ScratchDirectory& d) { linkToNullDevice(d, "triatlon.be"); },
     [](const ScratchDirectory& d) { d.write("triatlon.be", ""); }},
    {"NullDeviceIsAnEmptyRoundFile", ninepinsProgram,
     [](const ScratchDirectory& d) { linkToNullDevice(d, "eredm1.txt"); },
     [](const ScratchDirectory& d) { d.write("eredm1.txt", ""); }},
    // A record cut inside its name: the name as far as it goes, the missing times 0.
    {"TriathlonInputEndsInsideAName", triathlonProgram,
     [](const ScratchDirectory& d) {
       d.write("triatlon.be", sampleInput(triathlonProgram(), "triatlon.be") + "Versenyz");
     },
     [](const ScratchDirectory& d) {
       d.write("triatlon.be",
               sampleInput(triathlonProgram(), "triatlon.be") + record("Versenyz", "0", "0", "0"));
     }},
    {"RoundFileEndsInsideAName", ninepinsProgram,
     [](const ScratchDirectory& d) { d.write("eredm4.txt", lastRoundCutInAName()); },
     [](const ScratchDirectory& d) { d.write("eredm4.txt", lastRoundCutInAName() + "\r\n0\r\n"); }},
};

class ReadAlike : public testing::TestWithParam<LikeCase> {};

TEST_P(ReadAlike, AsThePlainFile) {
  const LikeCase& c = GetParam();
  const ProgramUnderTest& program = c.program();
  RunOutcome outcomes[2];
  for (int plain = 0; plain < 2; ++plain) {
    ScratchDirectory directory;
    copySampleInputs(program, directory);
    (plain ? c.plain : c.odd)(directory);
    const std::map<std::string, std::string> before = fileStates(program, directory);
    outcomes[plain] = runToEnd(program, directory);
    ASSERT_TRUE(outcomes[plain].ended) << outcomes[plain].screen;
    EXPECT_TRUE(outcomes[plain].modesRestored);
    for (const std::string& input : program.inputs)
      EXPECT_EQ(outcomes[plain].files.at(input), before.at(input)) << input;
  }
  const RunOutcome& odd = outcomes[0];
  const RunOutcome& plain = outcomes[1];
  EXPECT_EQ(odd.exitCode, plain.exitCode);
  EXPECT_EQ(odd.screen, plain.screen);
  EXPECT_EQ(odd.standardOutput, plain.standardOutput);
  for (const std::string& result : program.results)
    EXPECT_EQ(odd.files.at(result), plain.files.at(result)) << result;
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadAlike, testing::ValuesIn(likeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs that are FIFOs, each fed by a writer while the program reads: the run is the sample run.
TEST(Faults, FifoInputsAreReadAsTheFilesWouldBe) {
  for (const ProgramUnderTest* program : {&triathlonProgram(), &ninepinsProgram()}) {
    SCOPED_TRACE(program->name);
    ScratchDirectory directory;
    RunOutcome outcome;
    {
      std::vector<std::unique_ptr<FifoFeeder>> feeders;
      for (const std::string& input : program->inputs) {
        makeFifo(directory, input);
        feeders.push_back(
            std::make_unique<FifoFeeder>(directory.file(input), sampleInput(*program, input)));
      }
      outcome = runToEnd(*program, directory);
    }
    ASSERT_TRUE(outcome.ended) << outcome.screen;
    const RunOutcome& sample = sampleRun(*program);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.waitedForEnter);
    EXPECT_EQ(outcome.screen, sample.screen);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_TRUE(outcome.modesRestored);
    for (const std::string& input : program->inputs) EXPECT_EQ(outcome.files.at(input), "fifo");
    for (const std::string& result : program->results)
      EXPECT_EQ(outcome.files.at(result), sample.files.at(result)) << result;
  }
}

// A file that ends inside its last line, a time of 9000 cut after "900": the digits that are
// there are the time.
TEST(Faults, TriathlonInputEndingInsideATime) {
  const std::string input =
      sampleInput(triathlonProgram(), "triatlon.be") + "D\r\n9000\r\n9000\r\n900";
  ScratchDirectory directory;
  directory.write("triatlon.be", input);
  const RunOutcome outcome = runToEnd(triathlonProgram(), directory);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.screen, sampleScreen(triathlonProgram()));
  EXPECT_EQ(outcome.files.at("triatlon.be"), "holds " + input);
  const RunOutcome& sample = sampleRun(triathlonProgram());
  EXPECT_EQ(outcome.files.at("triatlon.ki"), sample.files.at("triatlon.ki") + "D   05:15:00\r\n");
  EXPECT_EQ(outcome.files.at("reszer.ki"), "holds D\r\nD\r\nVersenyz\x8b C\r\n");
}

// A name line of 10 MB: its first 255 bytes are the name, the rest of the line is passed over,
// and the run stays quick.
constexpr std::size_t HugeLine = 10 * 1024 * 1024;
constexpr int QuickRunMs = 3000;

int millisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

TEST(Faults, TriathlonKeepsTheFirst255BytesOfAHugeName) {
  const std::string name(HugeLine, 'N');
  const std::string kept(255, 'N');
  const std::string input =
      sampleInput(triathlonProgram(), "triatlon.be") + record(name, "9000", "9000", "9000");
  ScratchDirectory directory;
  directory.write("triatlon.be", input);
  const auto start = std::chrono::steady_clock::now();
  const RunOutcome outcome = runToEnd(triathlonProgram(), directory);
  EXPECT_LT(millisecondsSince(start), QuickRunMs);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.screen, sampleScreen(triathlonProgram()));  // the slowest: on no podium
  EXPECT_TRUE(outcome.files.at("triatlon.be") == "holds " + input) << "the input was changed";
  const RunOutcome& sample = sampleRun(triathlonProgram());
  EXPECT_EQ(outcome.files.at("triatlon.ki"),
            sample.files.at("triatlon.ki") + kept + "   07:30:00\r\n");
  EXPECT_EQ(outcome.files.at("reszer.ki"),
            "holds " + kept + "\r\n" + kept + "\r\n" + kept + "\r\n");
}

TEST(Faults, NinepinsKeepsTheFirst255BytesOfAHugeName) {
  const std::string kept(255, 'N');
  std::string round = sampleInput(ninepinsProgram(), "eredm1.txt");
  ASSERT_EQ(round.substr(0, 4), "Anna");
  round.replace(0, 4, std::string(HugeLine, 'N'));
  ScratchDirectory directory;
  copySampleInputs(ninepinsProgram(), directory);
  directory.write("eredm1.txt", round);
  // As plain lines, so that the whole name can be seen and counted.
  SessionOptions options;
  options.withTerminal = false;
  options.standardInput = "\n";
  const auto start = std::chrono::steady_clock::now();
  const RunOutcome outcome = runToEnd(ninepinsProgram(), directory, options);
  EXPECT_LT(millisecondsSince(start), QuickRunMs);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.standardOutput.find("\n" + kept + "  18\n"), std::string::npos)
      << outcome.standardOutput.substr(0, 400);
  EXPECT_EQ(outcome.standardOutput.find(kept + "N"), std::string::npos);
  EXPECT_TRUE(outcome.files.at("eredm1.txt") == "holds " + round) << "the input was changed";
}

}  // namespace
