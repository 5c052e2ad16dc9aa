// Both programs on input files written in UTF-8, as a text editor on this host writes them: the
// screen shows the names as typed, in as many columns as the terminal gives each character, and
// the result files keep the names' bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_runs.h"
#include "testing/terminal_session.h"

namespace {

const std::string kovacs =
    "Kov\xC3\xA1"
    "cs \xC3\x96"
    "d\xC3\xB6n";  // Kovács Ödön
const std::string szucs =
    "Sz\xC5\xB1"
    "cs \xC3\x89va";                           // Szűcs Éva
const std::string nagy = "Nagy \xC3\x81gnes";  // Nagy Ágnes
const std::string byteOrderMark = "\xEF\xBB\xBF";

// One record of "triatlon.be" with LF line ends, as written on this host.
std::string record(const std::string& name, const char* swim, const char* bike, const char* run) {
  return name + "\n" + swim + "\n" + bike + "\n" + run + "\n";
}

// The sample's times: the second competitor wins, the first comes second, the third is last and
// the slowest swimmer and runner; the winner is the slowest cyclist.
std::string roster(const std::string& second, const std::string& first, const std::string& third) {
  return record(second, "1500", "3900", "2700") + record(first, "1380", "4100", "2500") +
         record(third, "1620", "3800", "2900");
}

const std::string closingLines =
    "A triatlon.ki fileba az idoeredmenyek kiirasa befejezodott.\n"
    "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.";

std::string speedsOf(const std::string& winner) {
  return "az 1. helyezett " + winner + " \xC3\xA1tlagsebess\xC3\xA9gei.\n" +
         "Usz\xC3\xA1s: 3.91 km\\h\nKer\xC3\xA9kp\xC3\xA1r: 35.12 km\\h\nFut\xC3\xA1s: 14.40 "
         "km\\h\n";
}

const std::string namesScreen = "1. helyezett: " + kovacs + "\n2. helyezett: " + nagy +
                                "\n3. helyezett: " + szucs + "\n" + speedsOf(kovacs) + closingLines;
const std::string namesTotalTimes =
    kovacs + "   02:13:00\r\n" + nagy + "   02:15:00\r\n" + szucs + "   02:18:40\r\n";
const std::string namesDisciplines = szucs + "\r\n" + kovacs + "\r\n" + szucs + "\r\n";

struct TriathlonCase {
  const char* title;
  std::string input;
  bool withTerminal;
};

TEST(Utf8Names, TriathlonShowsThemAndKeepsTheirBytes) {
  const TriathlonCase cases[] = {
      {"LF line ends", roster(nagy, kovacs, szucs), true},
      {"byte order mark", byteOrderMark + roster(nagy, kovacs, szucs), true},
      {"without a terminal", roster(nagy, kovacs, szucs), false},
      {"byte order mark without a terminal", byteOrderMark + roster(nagy, kovacs, szucs), false},
  };
  for (const TriathlonCase& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDirectory directory;
    directory.write("triatlon.be", c.input);
    SessionOptions options;
    options.withTerminal = c.withTerminal;
    options.standardInput = "\n";
    const RunOutcome run = runToEnd(triathlonProgram(), directory, options);
    EXPECT_EQ(run.exitCode, 0);
    if (c.withTerminal)
      EXPECT_EQ(run.screen, namesScreen);
    else
      EXPECT_EQ(run.standardOutput, namesScreen + "\n");
    EXPECT_EQ(directory.read("triatlon.ki"), namesTotalTimes);
    EXPECT_EQ(directory.read("reszer.ki"), namesDisciplines);
  }
}

// The sample game with UTF-8 names in the first round's file, which gives the names.
const char* const sampleNames[] = {"Anna", "Bela", "Cili", "Dani", "Eva"};
const char* const typedNames[] = {"\xC3\x81gnes", "B\xC3\xA9la", "Cec\xC3\xADlia",
                                  "\xE5\xA4\xA7\xE6\xA8\xB9", "\xC3\x89va"};

std::string replaceNames(std::string text, std::string_view lineEnd) {
  for (std::size_t i = 0; i < std::size(sampleNames); ++i) {
    const std::string from = sampleNames[i] + std::string(lineEnd);
    const std::string to = typedNames[i] + std::string(lineEnd);
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at, from.size(), to), at += to.size();
  }
  return text;
}

// The sample screen with each name of the first round replaced as typed.
std::string typedScreen(std::string screen) {
  for (std::size_t i = 0; i < std::size(sampleNames); ++i) {
    const std::string from = sampleNames[i];
    for (std::size_t at = screen.find(from); at != std::string::npos; at = screen.find(from, at)) {
      screen.replace(at, from.size(), typedNames[i]);
      at += std::string(typedNames[i]).size();
    }
  }
  return screen;
}

TEST(Utf8Names, NinepinsShowsThemInEveryReport) {
  ScratchDirectory sample;
  copySampleInputs(ninepinsProgram(), sample);
  const RunOutcome sampleRun = runToEnd(ninepinsProgram(), sample);
  ASSERT_EQ(sampleRun.exitCode, 0);

  ScratchDirectory typed;
  copySampleInputs(ninepinsProgram(), typed);
  typed.write("eredm1.txt", replaceNames(sampleInput(ninepinsProgram(), "eredm1.txt"), "\r\n"));
  const RunOutcome typedRun = runToEnd(ninepinsProgram(), typed);
  EXPECT_EQ(typedRun.exitCode, 0);
  EXPECT_EQ(typedRun.screen, typedScreen(sampleRun.screen));
  EXPECT_NE(typedRun.screen.find("B\xC3\xA9la, \xC3\x89va,\n"), std::string::npos);
  EXPECT_NE(typedRun.screen.find("\xE5\xA4\xA7\xE6\xA8\xB9  9\n"), std::string::npos);

  SessionOptions plain;
  plain.withTerminal = false;
  plain.standardInput = "\n";
  const RunOutcome plainRun = runToEnd(ninepinsProgram(), typed, plain);
  EXPECT_EQ(plainRun.exitCode, 0);
  EXPECT_NE(plainRun.standardOutput.find("\nB\xC3\xA9la, \xC3\x89va, \n"), std::string::npos)
      << plainRun.standardOutput;
  EXPECT_NE(plainRun.standardOutput.find("\nCec\xC3\xADlia kiesett a 4. k\xC3\xB6rben\n"),
            std::string::npos);
}

// Thirteen wide characters: 26 columns.
const std::string wideName =
    "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C\xBA\xE4\xB8"
    "\xB8\xE3\x81\xAE\xE5\x86\x85\xE4\xB8\x80\xE4\xB8\x81\xE7\x9B\xAE";

// The first `count` characters of the wide name.
std::string wideChars(std::size_t first, std::size_t count) {
  return wideName.substr(first * 3, count * 3);
}

// An ASCII line as rows of `columns`.
std::vector<std::string> asciiRows(const std::string& line, std::size_t columns) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < line.size(); at += columns)
    rows.push_back(line.substr(at, columns));
  return rows;
}

struct WideCase {
  int columns;
  std::vector<std::string> podiumAndSpeeds;
};

TEST(Utf8Names, WideCharactersReachingTheLastColumn) {
  const std::string speedsEnd = " \xC3\xA1tlagsebess\xC3\xA9gei.";
  const WideCase cases[] = {
      // "1. helyezett: " and the name fill all 40 columns: the line end leaves an empty row.
      // "az 1. helyezett " and twelve of the characters fill them too; the thirteenth goes on.
      {40,
       {"1. helyezett: " + wideName, "", "2. helyezett: A", "3. helyezett: C",
        "az 1. helyezett " + wideChars(0, 12), wideChars(12, 1) + speedsEnd}},
      // One column more: the name leaves the last column blank, and the thirteenth character of
      // the speeds line, which would start in the last column, goes to the next row first.
      {41,
       {"1. helyezett: " + wideName, "2. helyezett: A", "3. helyezett: C",
        "az 1. helyezett " + wideChars(0, 12), wideChars(12, 1) + speedsEnd}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.columns);
    ScratchDirectory directory;
    directory.write("triatlon.be", roster("A", wideName, "C"));
    SessionOptions options;
    options.program = triathlonProgram().path;
    options.workingDirectory = directory.path();
    options.columns = c.columns;
    TerminalSession session(options);
    // The keyboard is taken at the closing line, after every report.
    ASSERT_TRUE(session.waitForRawMode());
    session.settle();

    std::vector<std::string> rows = c.podiumAndSpeeds;
    for (const char* line : {"Usz\xC3\xA1s: 3.91 km\\h", "Ker\xC3\xA9kp\xC3\xA1r: 35.12 km\\h",
                             "Fut\xC3\xA1s: 14.40 km\\h"})
      rows.emplace_back(line);
    for (const char* line : {"A triatlon.ki fileba az idoeredmenyek kiirasa befejezodott.",
                             "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott."})
      for (const std::string& row : asciiRows(line, static_cast<std::size_t>(c.columns)))
        rows.push_back(row);
    for (std::size_t row = 0; row < rows.size(); ++row)
      EXPECT_EQ(session.row(static_cast<int>(row)), rows[row]) << "row " << row;
    EXPECT_EQ(session.cursorRow(), static_cast<int>(rows.size()));
    EXPECT_EQ(session.cursorColumn(), 0);
    session.type("\r");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitCode(), 0);
    EXPECT_EQ(directory.read("triatlon.ki").substr(0, wideName.size() + 3), wideName + "   ");
  }
}

TEST(Utf8Names, ALongNameKeepsItsWholeCharacters) {
  std::string letters;
  for (int i = 0; i < 150; ++i) letters += "\xC3\xA9";  // 300 bytes of "é"
  const std::string kept = letters.substr(0, 254);
  ScratchDirectory directory;
  directory.write("triatlon.be", roster("A", letters, "C"));
  const RunOutcome run = runToEnd(triathlonProgram(), directory);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(directory.read("triatlon.ki"),
            kept + "   02:13:00\r\nA   02:15:00\r\nC   02:18:40\r\n");
  EXPECT_EQ(directory.read("reszer.ki"), "C\r\n" + kept + "\r\nC\r\n");
  // "1. helyezett: " and 127 letters on 80 columns.
  EXPECT_EQ(run.screen.substr(0, run.screen.find('\n', run.screen.find('\n') + 1)),
            "1. helyezett: " + kept.substr(0, 66 * 2) + "\n" + kept.substr(66 * 2));
}

TEST(Utf8Names, ControlsInANameNeverReachTheTerminal) {
  const std::string bidi =
      "\xE2\x80\xAE"
      "av\xC3\xA9"
      "\xE2\x80\xAC";  // override, "avé", pop
  const std::string isolate =
      "\xE2\x81\xA6"
      "x"
      "\xE2\x81\xA9";
  const std::string c1 =
      "\xC2\x9B"
      "2J";  // CSI as a C1 control
  const std::string escape = "\x1B[31m";
  const std::string name =
      "Kov\xC3\xA1"
      "cs " +
      bidi + isolate + c1 + escape;
  const std::string replacement = "\xEF\xBF\xBD";
  ScratchDirectory directory;
  directory.write("triatlon.be", roster("A", name, "C"));
  const RunOutcome run = runToEnd(triathlonProgram(), directory);
  EXPECT_EQ(run.exitCode, 0);
  const std::string shown =
      "Kov\xC3\xA1"
      "cs " +
      replacement + "av\xC3\xA9" + replacement + replacement + "x" + replacement + replacement +
      "2J" + replacement + "[31m";
  EXPECT_EQ(run.screen.substr(0, run.screen.find('\n')), "1. helyezett: " + shown);
  for (const std::string& raw :
       {bidi.substr(0, 3), bidi.substr(bidi.size() - 3), isolate.substr(0, 3),
        isolate.substr(isolate.size() - 3), c1.substr(0, 2), escape})
    EXPECT_EQ(run.terminalOutput.find(raw), std::string::npos);
  EXPECT_NE(run.terminalOutput.find(shown), std::string::npos);
  EXPECT_EQ(directory.read("reszer.ki"), "C\r\n" + name + "\r\nC\r\n");
}

TEST(Utf8Names, EightBitLocaleShowsTheSetsOwnBytes) {
  ScratchDirectory directory;
  directory.write("triatlon.be", roster(szucs, kovacs, wideChars(0, 3)));
  for (bool withTerminal : {true, false}) {
    SCOPED_TRACE(withTerminal ? "terminal" : "no terminal");
    SessionOptions options;
    options.environment = {"LANG=hu_HU.ISO-8859-2"};
    options.withTerminal = withTerminal;
    options.standardInput = "\n";
    const RunOutcome run = runToEnd(triathlonProgram(), directory, options);
    EXPECT_EQ(run.exitCode, 0);
    const std::string& output = withTerminal ? run.terminalOutput : run.standardOutput;
    EXPECT_NE(output.find("1. helyezett: Kov\xE1"
                          "cs \xD6"
                          "d\xF6n"),
              std::string::npos);
    EXPECT_NE(output.find("2. helyezett: Sz\xFB"
                          "cs \xC9va"),
              std::string::npos);
    EXPECT_NE(output.find("3. helyezett: ???"), std::string::npos);
    EXPECT_NE(output.find(" \xE1tlagsebess\xE9gei."), std::string::npos);
  }
}

// A set whose converter holds letters back for a combining accent (CP1258): the ASCII letters of
// a UTF-8 name are themselves, its other letters the set's bytes or "?".
TEST(Utf8Names, SetThatCombinesAccentsShowsAsciiAsItself) {
  ScratchDirectory directory;
  directory.write("triatlon.be", roster(szucs, kovacs, wideChars(0, 3)));
  SessionOptions options;
  options.environment = {"LANG=vi_VN.CP1258"};
  const RunOutcome run = runToEnd(triathlonProgram(), directory, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.terminalOutput.find("1. helyezett: Kov\xE1"
                                    "cs \xD6"
                                    "d\xF6n"),
            std::string::npos);
  EXPECT_NE(run.terminalOutput.find("2. helyezett: Sz?cs \xC9va"), std::string::npos);
}

}  // namespace
