// --plain on a terminal: the run is exactly one without a terminal. The report and any run-time
// report land on standard output in the same bytes, the closing line is read from standard
// input (the terminal's own line, ended by Enter), the result files are the same, and the
// terminal's modes are never changed.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "testing/program_runs.h"

namespace {

enum class Folder : std::uint8_t { Sample, Empty };

struct PlainCase {
  const char* name;
  Folder folder;
  bool reachesTheClosingLine;
};

const PlainCase plainCases[] = {
    {"Sample", Folder::Sample, true},
    {"MissingInput", Folder::Empty, false},
};

void prepare(const ProgramUnderTest& program, const ScratchDirectory& directory, Folder folder) {
  if (folder == Folder::Sample) copySampleInputs(program, directory);
}

class Plain : public testing::TestWithParam<AtProgram<PlainCase>> {};

TEST_P(Plain, IsARunWithoutATerminalAndLeavesTheTerminalAlone) {
  const ProgramUnderTest& program = GetParam().program();
  const PlainCase& c = GetParam().c;

  // The same folder run without any terminal, Enter on standard input.
  ScratchDirectory without;
  prepare(program, without, c.folder);
  SessionOptions noTerminal;
  noTerminal.withTerminal = false;
  noTerminal.standardInput = "\n";
  const RunOutcome expected = runToEnd(program, without, noTerminal);
  ASSERT_TRUE(expected.ended);

  ScratchDirectory directory;
  prepare(program, directory, c.folder);
  SessionOptions options;
  options.program = program.path;
  options.arguments = {"--plain"};
  options.workingDirectory = directory.path();
  TerminalSession session(options);
  if (c.reachesTheClosingLine) {
    // It waits for the closing line with the terminal as the shell left it: line editing and
    // echo on, nothing written to it.
    ASSERT_TRUE(waitUntilBlocked(session.pid()));
    EXPECT_TRUE(session.modesRestored());
    EXPECT_EQ(session.terminalOutput(), "");
    session.type("\r");
  }
  ASSERT_TRUE(session.waitForExit());

  EXPECT_EQ(session.exitCode(), expected.exitCode);
  EXPECT_EQ(session.standardOutput(), expected.standardOutput);
  EXPECT_EQ(session.standardError(), "");
  EXPECT_EQ(fileStates(program, directory), expected.files);
  EXPECT_TRUE(session.modesRestored());
  // The terminal shows only what its own line editing echoed: the Enter.
  EXPECT_EQ(session.screenText(), "");
  EXPECT_EQ(session.terminalOutput(), c.reachesTheClosingLine ? "\r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Plain, Plain, testing::ValuesIn(forBothPrograms(plainCases)),
                         ProgramAndCaseName());

// The interrupt key at the closing line ends the run as without a terminal: "^C" as a plain
// line on standard output, exit status 255, the modes as they were.
TEST(Plain, TheInterruptKeyAtTheClosingLineEndsTheRun) {
  for (const auto program : {triathlonProgram, ninepinsProgram}) {
    SCOPED_TRACE(program().name);
    ScratchDirectory directory;
    copySampleInputs(program(), directory);
    SessionOptions options;
    options.program = program().path;
    options.arguments = {"--plain"};
    options.workingDirectory = directory.path();
    TerminalSession session(options);
    ASSERT_TRUE(waitUntilBlocked(session.pid()));
    session.type("\x03");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitCode(), 255);
    const std::string& out = session.standardOutput();
    ASSERT_GE(out.size(), 3U);
    EXPECT_EQ(out.substr(out.size() - 3), "^C\n");
    EXPECT_TRUE(session.modesRestored());
  }
}

}  // namespace
