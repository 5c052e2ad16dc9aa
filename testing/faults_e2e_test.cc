// Faults from outside the programs that both meet alike, end to end: devices and FIFOs as inputs,
// files that end inside a line, and a huge line. (Inputs that cannot be read, result files that
// cannot be written and the system's limits are rows of each program's failure table.) Each run
// is checked for its exit code, its screen and report, the terminal it gives back, and every
// file it reads or writes; no run changes an input.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
       d.write("triatlon.be", sampleInput(triathlonProgram(), "triatlon.be") +
                                  triathlonRecord("Versenyz", "0", "0", "0"));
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
  const std::string input = sampleInput(triathlonProgram(), "triatlon.be") +
                            triathlonRecord(name, "9000", "9000", "9000");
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
