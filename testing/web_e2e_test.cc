// The page end to end: each case runs on the page in headless Chromium (web_page_driver.js,
// through the page's `sportresults` interface) and the Linux program of the same sources runs
// on a pseudo-terminal on the same inputs with the same keys; the terminal's rows and cursor,
// every byte written to the terminal, the exit status and every file of the folder must be the
// same.
//
// Standard output is the terminal in both: the page has nothing else to show it on, so the
// Linux program runs with its standard output on its terminal too, and a report shows at the
// cursor (with the CR that a terminal's output processing puts before its LF).
//
// Where the page cannot do what the terminal does, the case says how it stands in: the break
// during a run is a Ctrl-C typed before the program's first read (the page has no FIFO to keep
// an open waiting; on Linux the first input is one, and the break comes while the open waits).

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/case_inputs.h"
#include "testing/program_runs.h"

namespace {

struct Step {
  enum Kind : std::uint8_t { Wait, Type, Pause } kind;
  std::string keys;  // to type
  int ms = 0;        // to pause
};

Step waitForKey() {
  return {Step::Wait, "", 0};
}
Step typed(std::string keys) {
  return {Step::Type, std::move(keys), 0};
}
// Longer than the key decoder's wait for the rest of an Esc sequence.
Step afterTheEscWait() {
  return {Step::Pause, "", 400};
}

void thirdRoundMissing(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  ::unlink(directory.file("eredm3.txt").c_str());
}

void utf8Names(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  firstNameIs(
      program, directory,
      "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91 T\xC3\xBCk\xC3\xB6rf\xC3\xBAr\xC3\xB3g\xC3\xA9p");
}

// The first input's second line (a time, or the first player's result) replaced by `line`.
void secondLineIs(const ProgramUnderTest& program, const ScratchDirectory& directory,
                  const std::string& line) {
  copySampleInputs(program, directory);
  const std::string& input = program.inputs.front();
  const std::string sample = sampleInput(program, input);
  const std::size_t first = sample.find("\r\n") + 2;
  const std::size_t second = sample.find("\r\n", first);
  directory.write(input, sample.substr(0, first) + line + sample.substr(second));
}

void malformedNumber(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  secondLineIs(program, directory, "12x");
}
void numberOutOfRange(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  secondLineIs(program, directory, program.results.empty() ? "256" : "65536");
}

// Every competitor's swimming time 0: the winner's swimming speed divides by zero.
void zeroTimes(const ProgramUnderTest&, const ScratchDirectory& directory) {
  directory.write("triatlon.be", triathlonRecord("A", "0", "3900", "2700") +
                                     triathlonRecord("B", "0", "4100", "2500"));
}

struct WebCase {
  const char* name;
  const ProgramUnderTest& (*program)();
  Inputs inputs;
  std::vector<Step> steps;
  int exitCode;
  // The break typed before the program's first read (see the top of this file).
  bool breakBeforeFirstRead = false;
  // Runs as user nobody on Linux, where a read-only file is read-only.
  bool unprivileged = false;
  int columns = 80;
  int rows = 25;

  friend void PrintTo(const WebCase& c, std::ostream* out) { *out << c.name; }
};

const ProgramUnderTest& triathlon() {
  return triathlonProgram();
}
const ProgramUnderTest& ninepins() {
  return ninepinsProgram();
}

const std::vector<WebCase>& webCases() {
  const std::vector<Step> enter = {waitForKey(), typed("\r")};
  static const std::vector<WebCase> cases = {
      {"TriathlonSample", triathlon, sampleData, enter, 0},
      {"NinepinsSample", ninepins, sampleData, enter, 0},
      {"TriathlonSample40x10", triathlon, sampleData, enter, 0, false, false, 40, 10},
      {"NinepinsSample40x10", ninepins, sampleData, enter, 0, false, false, 40, 10},
      {"TriathlonUtf8Names", triathlon, utf8Names, enter, 0},
      {"NinepinsUtf8Names", ninepins, utf8Names, enter, 0},
      {"TriathlonCodePage852Names", triathlon, codePage852Names, enter, 0},
      {"NinepinsCodePage852Names", ninepins, codePage852Names, enter, 0},
      {"TriathlonByteOrderMark", triathlon, utf8WithByteOrderMark, enter, 0},
      {"NinepinsByteOrderMark", ninepins, utf8WithByteOrderMark, enter, 0},
      {"TriathlonClosingLineKeys",
       triathlon,
       sampleData,
       {waitForKey(), typed("abc"), waitForKey(), typed("\x7f"), waitForKey(),
        typed("\xC3\xA1rv\xC3\xADz"), waitForKey(), typed("\r")},
       0},
      {"NinepinsClosingLineKeys",
       ninepins,
       sampleData,
       {waitForKey(), typed("xyz"), waitForKey(), typed("\x1b[A"), waitForKey(), typed("\x01"),
        waitForKey(), typed("\r")},
       0},
      {"TriathlonEsc",
       triathlon,
       sampleData,
       {waitForKey(), typed("abcd"), waitForKey(), typed("\x1b"), afterTheEscWait(), waitForKey(),
        typed("xy"), waitForKey(), typed("\r")},
       0},
      {"NinepinsLoneEsc",
       ninepins,
       sampleData,
       {waitForKey(), typed("\x1b"), afterTheEscWait(), waitForKey(), typed("\r")},
       0},
      {"TriathlonCtrlCAtTheClosingLine",
       triathlon,
       sampleData,
       {waitForKey(), typed("ab"), waitForKey(), typed("\x03")},
       255},
      {"NinepinsCtrlCThenKeys", ninepins, sampleData, {waitForKey(), typed("\x03typed\r")}, 255},
      {"TriathlonCtrlCDuringTheRun", triathlon, sampleData, {typed("\x03")}, 255, true},
      {"NinepinsCtrlCDuringTheRun", ninepins, sampleData, {typed("\x03")}, 255, true},
      {"TriathlonMissingInput", triathlon, firstInputMissing, {}, 2},
      {"NinepinsMissingInput", ninepins, firstInputMissing, {}, 2},
      {"NinepinsThirdRoundMissing", ninepins, thirdRoundMissing, {}, 2},
      {"TriathlonInputAFolder", triathlon, firstInputAFolder, {}, 5},
      {"NinepinsInputAFolder", ninepins, firstInputAFolder, {}, 5},
      {"TriathlonResultsReadOnly", triathlon, resultsReadOnly, {}, 5, false, true},
      {"TriathlonMalformedNumber", triathlon, malformedNumber, {}, 106},
      {"NinepinsMalformedNumber", ninepins, malformedNumber, {}, 106},
      {"TriathlonDivisionByZero", triathlon, zeroTimes, {}, 200},
      {"TriathlonTimeOutOfRange", triathlon, numberOutOfRange, {}, 201},
      {"NinepinsResultOutOfRange", ninepins, numberOutOfRange, {}, 201},
  };
  return cases;
}

std::string hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char byte : bytes) {
    (void)std::snprintf(digits, sizeof digits, "%02x", byte);
    out += digits;
  }
  return out;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a file the page left is, as fileState tells a file of a folder.
std::string pageFileState(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "absent";
  if (S_ISDIR(info.st_mode)) return "directory";
  return "holds " + readWhole(path);
}

// What the page showed and left, as the driver wrote it.
struct PageOutcome {
  std::string errors;
  std::vector<std::string> rows;
  int cursorRow = -1;
  int cursorColumn = -1;
  int status = -1;
  std::string output;
  std::map<std::string, std::string> files;  // as fileState gives them
};

// Runs the browser driver to its end: its exit status, or -1.
int runDriver(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  std::transform(arguments.begin(), arguments.end(), std::back_inserter(argv),
                 [](const std::string& argument) { return const_cast<char*>(argument.c_str()); });
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// One folder per case; the driver runs them all in one browser.
class PageRuns {
 public:
  PageRuns() {
    for (const WebCase& c : webCases()) prepare(c);
    driverStatus_ = runDriver({"node", WEB_DRIVER, std::string(WEB_BUILD) + "/npm/node_modules",
                               std::string(WEB_BUILD) + "/sportresults.html", cases_.path()});
  }

  int driverStatus() const { return driverStatus_; }

  PageOutcome outcome(const WebCase& c) const {
    const std::string out = cases_.file(c.name) + "/page";
    PageOutcome outcome;
    outcome.errors = readWhole(out + "/errors");
    std::istringstream rows(readWhole(out + "/rows"));
    for (std::string row; std::getline(rows, row);) outcome.rows.push_back(row);
    std::istringstream cursor(readWhole(out + "/cursor"));
    cursor >> outcome.cursorRow >> outcome.cursorColumn;
    const std::string status = readWhole(out + "/status");
    if (!status.empty()) outcome.status = std::stoi(status);
    outcome.output = readWhole(out + "/output");
    const std::string files = out + "/files";
    const ProgramUnderTest& program = c.program();
    for (const std::string& name : program.inputs) outcome.files[name] = pageFileState(files, name);
    for (const std::string& name : program.results)
      outcome.files[name] = pageFileState(files, name);
    return outcome;
  }

 private:
  void prepare(const WebCase& c) {
    const std::string folder = cases_.file(c.name);
    std::filesystem::create_directories(folder + "/input");
    std::ofstream(folder + "/program") << c.program().name << "\n";
    std::ofstream(folder + "/size") << c.columns << " " << c.rows << "\n";
    std::ofstream steps(folder + "/steps");
    for (const Step& step : c.steps) {
      if (step.kind == Step::Wait) steps << "wait\n";
      if (step.kind == Step::Pause) steps << "pause " << step.ms << "\n";
      if (step.kind == Step::Type) steps << "type " << hex(step.keys) << "\n";
    }
    ScratchDirectory input;
    c.inputs(c.program(), input);
    std::filesystem::copy(input.path(), folder + "/input",
                          std::filesystem::copy_options::recursive);
  }

  ScratchDirectory cases_;
  int driverStatus_ = -1;
};

const PageRuns& pageRuns() {
  static const PageRuns runs;
  return runs;
}

// The Linux program with its standard output on its terminal, as the page has it.
struct LinuxOutcome {
  bool ended = false;
  std::vector<std::string> rows;
  int cursorRow = -1;
  int cursorColumn = -1;
  int exitCode = -1;
  std::string output;
  std::map<std::string, std::string> files;
};

LinuxOutcome runOnLinux(const WebCase& c) {
  const ProgramUnderTest& program = c.program();
  ScratchDirectory directory;
  c.inputs(program, directory);
  if (c.breakBeforeFirstRead) makeFifo(directory, program.inputs.front());
  std::unique_ptr<ProgramCopy> copy;
  SessionOptions options;
  options.program = "/bin/sh";
  std::string path = program.path;
  if (c.unprivileged) {
    copy = std::make_unique<ProgramCopy>(program);
    path = copy->path();
    options.unprivileged = true;
    ::chmod(directory.path().c_str(), 0777);
  }
  options.arguments = {"-c", "exec >/dev/tty && exec \"$0\"", path};
  options.workingDirectory = directory.path();
  options.columns = c.columns;
  options.rows = c.rows;
  LinuxOutcome outcome;
  {
    TerminalSession session(options);
    bool started = false;
    for (const Step& step : c.steps) {
      if (step.kind == Step::Pause) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
      } else if (step.kind == Step::Type) {
        if (c.breakBeforeFirstRead) (void)waitUntilBlocked(session.pid(), 5000);
        session.type(step.keys);
      } else {
        // Waiting for a key: the program has its modes, has written all it had, and sleeps.
        if (!started) started = session.waitForRawMode();
        session.settle(150);
        (void)waitUntilBlocked(session.pid(), 5000);
      }
    }
    outcome.ended = session.waitForExit(10000);
    for (int row = 0; row < c.rows; ++row) outcome.rows.push_back(session.row(row));
    outcome.cursorRow = session.cursorRow();
    outcome.cursorColumn = session.cursorColumn();
    outcome.exitCode = session.exitCode();
    outcome.output = session.terminalOutput();
  }
  outcome.files = fileStates(program, directory);
  if (c.breakBeforeFirstRead) outcome.files.erase(program.inputs.front());
  return outcome;
}

class PageAsOnLinux : public testing::TestWithParam<WebCase> {};

TEST_P(PageAsOnLinux, RowsCursorBytesStatusAndFiles) {
  const WebCase& c = GetParam();
  const PageRuns& runs = pageRuns();
  ASSERT_EQ(runs.driverStatus(), 0) << "the browser driver failed";
  PageOutcome page = runs.outcome(c);
  const LinuxOutcome linux = runOnLinux(c);
  if (c.breakBeforeFirstRead) page.files.erase(c.program().inputs.front());

  ASSERT_TRUE(linux.ended);
  EXPECT_EQ(linux.exitCode, c.exitCode);
  EXPECT_EQ(page.errors, "") << "the page's errors and requests";
  EXPECT_EQ(page.status, linux.exitCode);
  EXPECT_EQ(page.rows, linux.rows);
  EXPECT_EQ(page.cursorRow, linux.cursorRow);
  EXPECT_EQ(page.cursorColumn, linux.cursorColumn);
  EXPECT_EQ(page.output, linux.output);
  EXPECT_EQ(page.files, linux.files);
}

INSTANTIATE_TEST_SUITE_P(Web, PageAsOnLinux, testing::ValuesIn(webCases()),
                         [](const testing::TestParamInfo<WebCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
