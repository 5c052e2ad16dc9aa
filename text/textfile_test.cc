/*
 * Runs the text file operations on real files, FIFOs and device nodes, and compares the values
 * read, the bytes left behind and the number in `pendingFailure`. Much of it is table driven: an
 * array of cases, and one test that walks it with the case's title in the trace. The cases of a
 * table share the global `pendingFailure`, and a number left there turns later operations into
 * no-ops, so tests that provoke a failure clear it before they close a file or go on. Written
 * content is checked after `closeFile` where the buffer matters, because a disk file holds back
 * its last bytes until then.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "run/run.h"
#include "testsupport/bytes_file.h"
#include "testsupport/program_run.h"
#include "testsupport/scratch_directory.h"
#include "text/file_statement.h"
#include "text/textfile.h"

namespace {

using namespace std::string_literals;

// Each test starts a run on the tests' host, with no failure pending.
class TextFileTest : public testing::Test {
 protected:
  void SetUp() override { startRun(); }

  // Opens `file` over a file that holds the bytes.
  void openBytes(TextFile& file, const std::string& bytes) {
    // The fixture keeps each bytes file until the test ends, so it outlives the reads made through
    // `file`. Table tests call this once per case, and the `unique_ptr` keeps the earlier objects
    // in place while the vector grows.
    bytesFiles_.push_back(std::make_unique<BytesFile>(bytes));
    openForReading(file, bytesFiles_.back()->name());
  }

  // The bytes that `write` leaves in a file created by `openForWriting` and then closed.
  std::string writtenBy(const std::function<void(TextFile&)>& write) {
    // The close has to come before the content is read back, since up to 128 bytes may still sit
    // in the buffer. One check of `pendingFailure` covers open, write and close, because a failure
    // stays pending and is not replaced. The name is the same on each call; opening for writing
    // empties what the last case left.
    TextFile file;
    openForWriting(file, folder.file("out.txt"));
    write(file);
    closeFile(file);
    EXPECT_EQ(pendingFailure, 0);
    return folder.read("out.txt");
  }

  ScratchDirectory folder;

 private:
  std::vector<std::unique_ptr<BytesFile>> bytesFiles_;
};

// Reading lines ---------------------------------------------------------------------------------

struct LinesCase {
  const char* title;
  // A `std::string` with its own length, because one case holds a NUL byte that a C string would
  // end at; that case uses the `s` literal to keep it.
  std::string bytes;
  std::vector<std::string> lines;  // what readTextLine gives until atEndOfFile
};

// Exactly the longest line that `readTextLine` keeps whole. It has to stand above `lineFiles`,
// which copies it while the globals of this file are initialised in order.
const std::string x255(255, 'x');

// Literals are split after `\x1a` where a hex digit follows, as the escape would otherwise swallow
// the "cd" or "ab". The refill cases are sized to the 128-byte buffer: 127 letters and a CR fill
// the first block, so the LF of the same line end arrives with the second and must not count as
// another, empty line. With 120 letters and CR LF, the next line starts at byte 122 and has 6 of
// its 20 bytes in the first block.
const LinesCase lineFiles[] = {
    {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
    {"CR alone", "ab\rcd\r", {"ab", "cd"}},
    {"LF alone", "ab\ncd\n", {"ab", "cd"}},
    {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"LF then CR are two line ends", "a\n\rb", {"a", "", "b"}},
    {"CR then CR LF are two line ends", "a\r\r\nb", {"a", "", "b"}},
    {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
    {"no final line end", "ab\r\ncd", {"ab", "cd"}},
    {"empty file", "", {}},
    {"Ctrl-Z after a line",
     "ab\r\n\x1a"
     "cd\r\n",
     {"ab"}},
    {"Ctrl-Z in a line",
     "ab\x1a"
     "cd\r\n",
     {"ab"}},
    {"Ctrl-Z at the start",
     "\x1a"
     "ab\r\n",
     {}},
    {"bytes pass unchanged", "\x07\x08\t\xA0\xFF\x00z\r\n"s, {"\x07\x08\t\xA0\xFF\x00z"s}},
    {"255 bytes", x255 + "\r\nnext\r\n", {x255, "next"}},
    {"256 bytes lose the last", x255 + "y\r\nnext\r\n", {x255, "next"}},
    {"longer than the buffer", x255 + std::string(200, 'y') + "\r\nnext", {x255, "next"}},
    {"255 bytes then Ctrl-Z",
     x255 + "\x1a"
            "after",
     {x255}},
    {"skipping stops at Ctrl-Z",
     x255 + "yy\x1a"
            "after\r\n",
     {x255}},
    {"a line across a buffer refill",
     std::string(120, 'a') + "\r\n" + std::string(20, 'b') + "\r\n",
     {std::string(120, 'a'), std::string(20, 'b')}},
    {"CR LF split by a refill", std::string(127, 'a') + "\r\nb", {std::string(127, 'a'), "b"}},
    {"LF opens the next block", std::string(128, 'a') + "\nb", {std::string(128, 'a'), "b"}},
};

TEST_F(TextFileTest, ReadsLinesAtEachLineEnd) {
  for (const LinesCase& each : lineFiles) {
    SCOPED_TRACE(each.title);
    TextFile file;
    openBytes(file, each.bytes);
    // The limit of 10 lines ends the loop if a read stops moving the file forward; no case gives
    // more than four. Each view is copied into a `std::string` before the `Text` it came from goes
    // away.
    std::vector<std::string> lines;
    while (!atEndOfFile(file) && lines.size() < 10) lines.emplace_back(readTextLine(file).view());
    EXPECT_EQ(lines, each.lines);
    // At the end, reading goes on giving nothing, and that is no failure.
    EXPECT_TRUE(readTextLine(file).empty());
    // Both reads at the end matter for the Ctrl-Z cases: if the mark were consumed when it is met,
    // the text behind it would come out here.
    EXPECT_EQ(readIntegerLine(file), 0);
    EXPECT_TRUE(atEndOfFile(file));
    EXPECT_EQ(pendingFailure, 0);
    closeFile(file);
  }
}

// Reading integers ------------------------------------------------------------------------------

struct IntegersCase {
  const char* title;
  std::string bytes;
  // Its size sets how many reads the test makes, so trailing zeros such as {1, 0, 0} ask for
  // numbers past the end on purpose.
  std::vector<std::int32_t> values;  // successive readIntegerLine results
  std::uint16_t failure;             // pending after the last of them
};

// A number token is at most 32 bytes long. With 31 zeros and "42" the token is cut after the 4, so
// the result is 4 and the 2 is skipped with the rest of the line. With 32 zeros and "x" the letter
// lies past the cut and causes no failure, while "12a" fails. Bytes 0 to 32 end a token, hence 12
// from "12\x01xyz". 2147483648 is one more than the largest 32-bit integer.
const IntegersCase integerFiles[] = {
    {"blanks and text around the number", "  -17  rest\r\n", {-17}, 0},
    {"signs and hexadecimal", "+5\r\n$1F\r\n-$10\r\n", {5, 31, -16}, 0},
    {"blank lines before a number", "\r\n\r\n  \t\r\n42\r\n7", {42, 7}, 0},
    {"text after the number", "12 apples\r\n13\tpears\r\n", {12, 13}, 0},
    {"text behind a control byte", "12\x01xyz\r\n13", {12, 13}, 0},
    {"control bytes count as blanks",
     "\0\x01\x1f"
     "9"s,
     {9},
     0},
    {"LF line ends", "1\n2\n", {1, 2}, 0},
    {"CR line ends", "1\r2\r", {1, 2}, 0},
    {"no final line end", "1\r\n2", {1, 2}, 0},
    {"Ctrl-Z gives 0 without a failure",
     "1\r\n\x1a"
     "2\r\n",
     {1, 0, 0},
     0},
    {"Ctrl-Z behind blank lines",
     "  \r\n\x1a"
     "5",
     {0},
     0},
    {"Ctrl-Z right after the number",
     "42\x1a"
     "7",
     {42, 0},
     0},
    {"end of file gives 0", "", {0, 0}, 0},
    {"a token of 32 bytes", std::string(30, '0') + "42\r\n7", {42, 7}, 0},
    {"a token of 33 bytes is cut", std::string(31, '0') + "42\r\n7", {4, 7}, 0},
    {"what lies past 32 bytes is skipped", std::string(32, '0') + "x\r\n5", {0, 5}, 0},
    {"the number's line is skipped", "1 2\r\n3", {1, 3}, 0},
    {"out of range", "2147483648\r\n", {0}, failure::InvalidNumber},
    {"a letter", "12a\r\n", {0}, failure::InvalidNumber},
    {"a decimal point", "1.5\r\n", {0}, failure::InvalidNumber},
    {"a comma", "1,000\r\n", {0}, failure::InvalidNumber},
    {"a sign alone", "+\r\n", {0}, failure::InvalidNumber},
    {"a dollar sign alone", "$\r\n", {0}, failure::InvalidNumber},
    {"two signs", "--3\r\n", {0}, failure::InvalidNumber},
    {"a clock time", "15:00\r\n", {0}, failure::InvalidNumber},
    {"a byte above 127",
     "\xA0"
     "5\r\n",
     {0},
     failure::InvalidNumber},
    {"nine significant hex digits", "$123456789\r\n", {0}, failure::InvalidNumber},
};

// Reads a fixed number of times and does not ask `atEndOfFile`, so that reads beyond the end are
// covered too.
TEST_F(TextFileTest, ReadsTheFirstNumberOfALine) {
  for (const IntegersCase& each : integerFiles) {
    SCOPED_TRACE(each.title);
    pendingFailure = 0;
    TextFile file;
    openBytes(file, each.bytes);
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < each.values.size(); ++i) values.push_back(readIntegerLine(file));
    EXPECT_EQ(values, each.values);
    EXPECT_EQ(pendingFailure, each.failure);
    // `closeFile` does nothing while a failure is pending, so without this the failing cases would
    // leave their files open.
    pendingFailure = 0;
    closeFile(file);
  }
}

// The usual record loop asks `atEndOfFile` after the last number. With no line end behind "1500"
// the answer must already be true, or the loop would go round once more for an empty record.
TEST_F(TextFileTest, ANumberAtTheVeryEndLeavesTheFileAtItsEnd) {
  const std::string bytes = "Kiss\r\n1500";
  TextFile file;
  openBytes(file, bytes);
  EXPECT_EQ(readTextLine(file).view(), "Kiss");
  EXPECT_FALSE(atEndOfFile(file));
  EXPECT_EQ(readIntegerLine(file), 1500);
  EXPECT_TRUE(atEndOfFile(file));
  EXPECT_EQ(pendingFailure, 0);
}

// The first question has to look at the file's content to be answered. The "x" must still be there
// for the line read after two such questions.
TEST_F(TextFileTest, AtEndOfFileConsumesNothing) {
  const std::string bytes = "x\r\n";
  TextFile file;
  openBytes(file, bytes);
  EXPECT_FALSE(atEndOfFile(file));
  EXPECT_FALSE(atEndOfFile(file));
  EXPECT_EQ(readTextLine(file).view(), "x");
  EXPECT_TRUE(atEndOfFile(file));
}

struct BlanksCase {
  const char* title;
  std::string bytes;
  bool onlyBlanks;
};

// Ctrl-Z is the end even with text behind it, so that case counts as blank. In "\r\n x" the blank
// before the letter is passed over, but the letter makes it a record.
const BlanksCase blankTails[] = {
    {"nothing", "", true},
    {"blank lines", "\r\n \t\r\n\n", true},
    {"blank lines, then Ctrl-Z and text",
     "\r\n\x1a"
     "x",
     true},
    {"a blank line, then text", "\r\n x", false},
    {"a number", " \r\n5", false},
};

TEST_F(TextFileTest, TellsTrailingBlankLinesFromARecord) {
  for (const BlanksCase& each : blankTails) {
    SCOPED_TRACE(each.title);
    TextFile file;
    openBytes(file, each.bytes);
    EXPECT_EQ(atEndOfFileAfterBlanks(file), each.onlyBlanks);
    EXPECT_EQ(pendingFailure, 0);
  }
  // The blanks passed over are the ones a number read passes over anyway.
  const std::string bytes = " \r\n5\r\n";
  TextFile file;
  openBytes(file, bytes);
  // Unlike `atEndOfFile`, this moves the file: " \r\n" is gone and the 5 comes next. A line read
  // at this point would no longer see the blank line, while a number read gives the same as
  // before.
  EXPECT_FALSE(atEndOfFileAfterBlanks(file));
  EXPECT_EQ(readIntegerLine(file), 5);
}

// A competitor file cut at every length: reading never fails or runs on, whole records come out
// as written, and a cut record gives the beginnings of its lines or nothing.
TEST_F(TextFileTest, EveryCutOfARecordFileReadsSensibly) {
  struct Record {
    std::string name;
    std::int32_t times[3];
  };
  // The name holds a byte above 127 that is not valid UTF-8 where it stands; it has to come
  // through as it is.
  const Record records[] = {{"Kiss P\x82ter", {1500, 3900, 2700}},
                            {"Nagy Anna", {1380, 4100, 2500}}};
  std::string whole;
  std::vector<std::size_t> recordEnds;
  for (const Record& each : records) {
    whole += each.name + "\r\n";
    for (std::int32_t time : each.times) whole += std::to_string(time) + "\r\n";
    // The final CR LF is left out because a record is complete without it. The first record is 30
    // bytes long, a name line of 12 and three number lines of 6, so its end is at 28: a cut there
    // finishes with "2700".
    recordEnds.push_back(whole.size() - 2);  // the last digit is in
  }
  // Includes length 0, the empty file, and the full length, where nothing is cut.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = whole.substr(0, length);
    TextFile file;
    openBytes(file, cut);
    std::size_t read = 0;
    // Allows one round more than there are records, so that a surplus record is caught by the
    // assertion below, before `records` is indexed with it, and the loop still ends.
    while (!atEndOfFile(file) && read < 3) {
      const Text name = readTextLine(file);
      std::int32_t times[3];
      for (std::int32_t& time : times) time = readIntegerLine(file);
      ASSERT_LT(read, 2u);
      const Record& expected = records[read];
      if (length >= recordEnds[read]) {
        EXPECT_EQ(name.view(), expected.name);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(times[i], expected.times[i]);
      } else {
        // For a cut at 20 bytes the file ends in "39": the name is whole and the times are 1500,
        // 39 and 0. 39 passes as the beginning of "3900", and 0 stands for a number that was not
        // there at all. No expected time is 0, so the two cannot be confused.
        EXPECT_TRUE(expected.name.starts_with(name.view()));
        for (int i = 0; i < 3; ++i) {
          if (times[i] != 0) {
            EXPECT_TRUE(std::to_string(expected.times[i]).starts_with(std::to_string(times[i])));
          }
        }
      }
      ++read;
    }
    EXPECT_EQ(pendingFailure, 0);
    std::size_t whole_records = 0;
    // Adds 1 for each record whose last digit lies within the cut.
    for (std::size_t end : recordEnds) whole_records += length >= end;
    // At least, not exactly: a record cut in the middle is read as well. At 20 bytes one record is
    // read although none is whole.
    EXPECT_GE(read, whole_records);
    closeFile(file);
  }
}

TEST_F(TextFileTest, ReadsARealFileInBlocks) {
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    // Each line has one more dash than the line before, so line ends fall at many different places
    // in the 128-byte blocks.
    lines.push_back("line " + std::to_string(i) + std::string(i, '-'));
    bytes += lines.back() + "\n";
  }
  // The text behind the Ctrl-Z would show up as an extra line in the comparison if reading ran
  // past the mark.
  folder.write("lf.txt", bytes +
                             "\x1a"
                             "never read\n");
  TextFile file;
  openForReading(file, folder.file("lf.txt"));
  ASSERT_EQ(pendingFailure, 0);
  std::vector<std::string> read;
  read.emplace_back(readTextLine(file).view());
  // A seek by 0 from the current place reports the descriptor's offset without moving it. The
  // first line takes 7 bytes with its LF, yet the offset is 128, which shows that the block was
  // fetched in one piece and the rest is served from the buffer.
  EXPECT_EQ(lseek(file.handle, 0, SEEK_CUR), 128) << "a block read asks for 128 bytes";
  while (!atEndOfFile(file) && read.size() < 100) read.emplace_back(readTextLine(file).view());
  closeFile(file);
  EXPECT_EQ(read, lines);
  EXPECT_EQ(pendingFailure, 0);
}

// Text and number reads mixed on one file. $A8C is 10 * 256 + 8 * 16 + 12 = 2700, and the " s"
// after 3900 is skipped with its line.
TEST_F(TextFileTest, ReadsNumbersFromARealFile) {
  folder.write("numbers.txt", "Anna\r\n  1500\r\n3900 s\r\n$A8C\r\n");
  TextFile file;
  openForReading(file, folder.file("numbers.txt"));
  EXPECT_EQ(readTextLine(file).view(), "Anna");
  EXPECT_EQ(readIntegerLine(file), 1500);
  EXPECT_EQ(readIntegerLine(file), 3900);
  EXPECT_EQ(readIntegerLine(file), 2700);
  EXPECT_TRUE(atEndOfFile(file));
  closeFile(file);
  EXPECT_EQ(pendingFailure, 0);
}

TEST_F(TextFileTest, AFailingBlockReadEndsTheFile) {
  // The first bytes of a process's own memory are never mapped: reading them is an I/O error.
  TextFile file;
  openForReading(file, "/proc/self/mem");
  ASSERT_EQ(pendingFailure, 0);
  EXPECT_TRUE(readTextLine(file).empty());
  EXPECT_EQ(pendingFailure, failure::ReadFault);
  // With the failure still pending `atEndOfFile` would say true whatever the file's state. Once it
  // is cleared, the answer comes from the file, which the failed block read has put at its end.
  pendingFailure = 0;
  EXPECT_TRUE(atEndOfFile(file));
  closeFile(file);
}

// Writing ---------------------------------------------------------------------------------------

struct WriteCase {
  const char* title;
  std::function<void(TextFile&)> write;
  std::string bytes;
};

// A width adds blanks in front and never cuts: "abc" in 300 gives 297 blanks, more than two
// buffers full. 0.135 with two decimals becomes "0.14", already wider than 3. Halves move away
// from zero, so -1.25 gives "-1.3" and 2.5 with no decimals gives "3", without a point. The most
// negative integer is there because its positive counterpart does not fit in 32 bits.
const WriteCase writes[] = {
    {"text to a width", [](TextFile& f) { writeText(f, "abc", 5); }, "  abc"},
    {"text as wide as the width", [](TextFile& f) { writeText(f, "abc", 3); }, "abc"},
    {"text wider than the width", [](TextFile& f) { writeText(f, "abc", 2); }, "abc"},
    {"text with no width", [](TextFile& f) { writeText(f, "abc"); }, "abc"},
    {"text with a negative width", [](TextFile& f) { writeText(f, "abc", -4); }, "abc"},
    {"empty text to a width", [](TextFile& f) { writeText(f, "", 3); }, "   "},
    {"a width past the buffer", [](TextFile& f) { writeText(f, "abc", 300); },
     std::string(297, ' ') + "abc"},
    {"bytes unchanged", [](TextFile& f) { writeText(f, "\x07\x08\t\xA0\xFF\x00z"s); },
     "\x07\x08\t\xA0\xFF\x00z"s},
    {"integer to a width", [](TextFile& f) { writeInteger(f, 42, 5); }, "   42"},
    {"negative integer to a width", [](TextFile& f) { writeInteger(f, -7, 5); }, "   -7"},
    {"integer wider than the width", [](TextFile& f) { writeInteger(f, 123456, 5); }, "123456"},
    {"zero", [](TextFile& f) { writeInteger(f, 0); }, "0"},
    {"most negative integer", [](TextFile& f) { writeInteger(f, INT32_MIN); }, "-2147483648"},
    {"largest integer", [](TextFile& f) { writeInteger(f, INT32_MAX, 11); }, " 2147483647"},
    {"real as the programs write it", [](TextFile& f) { writeFixed(f, 0.135, 3, 2); }, "0.14"},
    {"real to a width", [](TextFile& f) { writeFixed(f, 3, 8, 2); }, "    3.00"},
    {"negative real to a width", [](TextFile& f) { writeFixed(f, -1.25, 6, 1); }, "  -1.3"},
    {"line end", [](TextFile& f) { endLine(f); }, "\r\n"},
    {"a line of text and numbers",
     [](TextFile& f) {
       writeText(f, "Kiss");
       writeText(f, "   ");
       writeInteger(f, 1);
       writeText(f, ":");
       writeFixed(f, 2.5, 0, 0);
       endLine(f);
     },
     "Kiss   1:3\r\n"},
};

TEST_F(TextFileTest, WritesTextsAndNumbersToTheirWidth) {
  for (const WriteCase& each : writes) {
    SCOPED_TRACE(each.title);
    EXPECT_EQ(writtenBy(each.write), each.bytes);
  }
}

TEST_F(TextFileTest, ADiskFileGetsWholeBuffersAndTheRestAtClose) {
  TextFile file;
  openForWriting(file, folder.file("blocks.txt"));
  writeText(file, std::string(200, 'a'));
  // The end of a statement does not send out a disk file's buffer. Of the 200 bytes, 128 went out
  // when the buffer filled, and 72 wait for the close.
  stopOnFailure();
  EXPECT_EQ(folder.read("blocks.txt").size(), 128u);
  closeFile(file);
  EXPECT_EQ(folder.read("blocks.txt"), std::string(200, 'a'));
}

TEST_F(TextFileTest, OpeningForWritingEmptiesAnExistingFile) {
  // Longer than what is written next, so that bytes left over from the old content would show
  // behind "new".
  folder.write("old.txt", "older results\r\n");
  TextFile file;
  openForWriting(file, folder.file("old.txt"));
  writeText(file, "new");
  closeFile(file);
  EXPECT_EQ(pendingFailure, 0);
  EXPECT_EQ(folder.read("old.txt"), "new");
}

TEST_F(TextFileTest, ANewFileIsWrittenWhateverTheUmask) {
  // This mask takes the write permission from files as they are created, so the new file is
  // read-only on disk while its own descriptor must still write. The mask belongs to the whole
  // process and is put back below; the lines between use no assertion that returns early.
  const mode_t previous = ::umask(0222);
  TextFile file;
  openForWriting(file, folder.file("new.txt"));
  writeText(file, "new");
  closeFile(file);
  ::umask(previous);
  EXPECT_EQ(pendingFailure, 0);
  EXPECT_EQ(folder.read("new.txt"), "new");
}

TEST_F(TextFileTest, ALinkToNothingGetsItsTargetCreated) {
  // The name exists as a link while its target does not. A test that follows the link finds
  // nothing, yet creating the file with O_EXCL would be refused because of the link itself.
  ASSERT_EQ(::symlink(folder.file("target.txt").c_str(), folder.file("link.txt").c_str()), 0);
  TextFile file;
  openForWriting(file, folder.file("link.txt"));
  writeText(file, "new");
  closeFile(file);
  EXPECT_EQ(pendingFailure, 0);
  EXPECT_EQ(folder.read("target.txt"), "new");
}

TEST_F(TextFileTest, ALongNameIsCutTo79Bytes) {
  const std::string path = folder.file("");
  // Fills the name up to 100 bytes. With a folder path of 20 bytes that is 80 letters, of which 59
  // remain after the cut to 79. The folder's path has to be shorter than 79 bytes, or the
  // subtractions here and below wrap around.
  const std::string name = path + std::string(100 - path.size(), 'n');
  TextFile file;
  openForWriting(file, name);
  closeFile(file);
  EXPECT_EQ(pendingFailure, 0);
  EXPECT_TRUE(folder.exists(std::string(79 - path.size(), 'n')));
  // The comparison also needs the NUL after the 79th byte, the last place in the 80-byte array.
  EXPECT_STREQ(file.name.data(), name.substr(0, 79).c_str());
}

// Every device written in a statement gets its bytes at the statement's end: one, or two
// written in turn (the first must not be forgotten for the second).
TEST_F(TextFileTest, EachCharacterDeviceGetsItsBytesAtTheEndOfTheStatement) {
  for (const std::size_t devices : {1, 2}) {
    SCOPED_TRACE(devices);
    std::vector<int> readers;
    // Closed however the test ends: a failed assertion returns early.
    const struct CloseAtEnd {
      // A reference, so that descriptors opened after this point are closed as well.
      std::vector<int>& fds;
      ~CloseAtEnd() {
        for (int fd : fds) ::close(fd);
      }
    } closeReaders{readers};
    // Made in full before the first one is opened, so no `TextFile` is moved in memory while it is
    // in use.
    std::vector<TextFile> files(devices);
    for (std::size_t i = 0; i < devices; ++i) {
      // The name holds both the number of devices and the index, "device10" and then "device20"
      // and "device21", because the FIFO of the first round still exists and `mkfifo` refuses a
      // name that is taken.
      const std::string fifo = folder.file("device" + std::to_string(devices) + std::to_string(i));
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
      // The reading end comes first: opened without blocking it does not wait for a writer, and
      // the writer then finds a reader and does not wait either. The same flag makes a read from
      // an empty FIFO return at once.
      readers.push_back(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
      ASSERT_GE(readers.back(), 0);
      openForWriting(files[i], fifo);
      ASSERT_EQ(pendingFailure, 0);
    }
    for (std::size_t i = 0; i < devices; ++i) {
      writeText(files[i], "abc");
      endLine(files[i]);
    }
    char got[16];
    // -1 means empty with the writer still connected; a writer that had closed would give 0.
    for (int reader : readers) EXPECT_EQ(::read(reader, got, sizeof got), -1);  // nothing yet
    stopOnFailure();
    // A failed read gives -1, which is raised to 0 so that it compares as an empty string and is
    // not taken for a huge length.
    for (int reader : readers)
      EXPECT_EQ(std::string(got, std::max<ssize_t>(0, ::read(reader, got, sizeof got))), "abc\r\n");
    for (TextFile& file : files) closeFile(file);
    EXPECT_EQ(pendingFailure, 0);
  }
}

// Failures --------------------------------------------------------------------------------------

TEST_F(TextFileTest, AReadOnlyFileIsRefusedAndLeftUntouched) {
  folder.write("results.txt", "keep me\r\n");
  ASSERT_EQ(::chmod(folder.file("results.txt").c_str(), 0444), 0);
  TextFile file;
  openForWriting(file, folder.file("results.txt"));
  EXPECT_EQ(pendingFailure, failure::AccessDenied);
  EXPECT_EQ(file.state, FileState::Closed);
  // The content shows that the refusal comes before the file is emptied.
  EXPECT_EQ(folder.read("results.txt"), "keep me\r\n");
}

TEST_F(TextFileTest, AFullDeviceFailsAtTheEndOfTheWritingStatement) {
  // /dev/full accepts being opened and fails each write as if the disk were full.
  ASSERT_EQ(::symlink("/dev/full", folder.file("full.txt").c_str()), 0);
  TextFile file;
  openForWriting(file, folder.file("full.txt"));
  ASSERT_EQ(pendingFailure, 0);
  writeText(file, "abc");
  endLine(file);
  EXPECT_EQ(pendingFailure, 0);  // still held
  // The place of the `stopOnFailure` call on the very next line, which the reported `offset` must
  // match. Nothing may be put between these two lines, and the call must stay on the second one.
  const std::uint_least32_t line = SourcePlace::here().line + 1;
  const RunEnd stopped = endOf([] { stopOnFailure(); });
  ASSERT_TRUE(stopped.reported) << fake_host::standardOutput();
  EXPECT_EQ(stopped.status, failure::DiskWrite);
  EXPECT_EQ(stopped.segment, 0xFFFF);  // this unit is not listed
  EXPECT_EQ(stopped.offset, line);

  // The bytes that failed are not written again when the file is closed.
  startRun();
  TextFile again;
  openForWriting(again, folder.file("full.txt"));
  writeText(again, "abc");
  endLine(again);
  // Called directly and not through `stopOnFailure`, so the failure is recorded but the run goes
  // on and the close can be examined.
  handOverDeviceOutput();
  EXPECT_EQ(pendingFailure, failure::DiskWrite);
  // Needed for the close to do anything. If the held bytes were still in the buffer, closing would
  // write them again and fail a second time.
  pendingFailure = 0;
  closeFile(again);
  EXPECT_EQ(pendingFailure, 0);
}

TEST_F(TextFileTest, AFullDeviceFailsAtAFullBuffer) {
  TextFile file;
  openForWriting(file, "/dev/full");
  // Exactly one full buffer, so the failure comes from the write itself and not from the end of a
  // statement.
  writeText(file, std::string(TextFile::BufferSize, 'a'));
  EXPECT_EQ(pendingFailure, failure::DiskWrite);
  pendingFailure = 0;
  closeFile(file);
}

TEST_F(TextFileTest, CloseWritesTheBufferAndClosesEvenWhenThatFails) {
  TextFile file;
  openForWriting(file, "/dev/full");
  // Three bytes stay in the buffer, so the first attempt to write them is made by `closeFile`.
  writeText(file, "abc");
  closeFile(file);
  EXPECT_EQ(pendingFailure, failure::DiskWrite);
  EXPECT_EQ(file.state, FileState::Closed);
}

struct FailingCase {
  const char* title;
  std::function<void(const ScratchDirectory&, TextFile&)> run;
  std::uint16_t failure;
  // An operation refused on an open file must leave it open in its old mode; a failed opening must
  // leave it closed.
  FileState after;
};

// Leaves the file open; the test that runs the case closes it.
void openNewFile(const ScratchDirectory& folder, TextFile& file) {
  openForWriting(file, folder.file("open.txt"));
}

// The system tells a missing folder and a missing file alike, so both give `FileNotFound`. A plain
// file in the place of a folder is a different error and gives `PathNotFound`.
const FailingCase failingOperations[] = {
    {"opening a missing file",
     [](auto& d, TextFile& f) { openForReading(f, d.file("missing.txt")); }, failure::FileNotFound,
     FileState::Closed},
    {"opening in a missing folder",
     [](auto& d, TextFile& f) { openForReading(f, d.file("missing/x.txt")); },
     failure::FileNotFound, FileState::Closed},
    {"opening in a file taken for a folder",
     [](auto& d, TextFile& f) {
       d.write("plain.txt", "");
       openForWriting(f, d.file("plain.txt/x.txt"));
     },
     failure::PathNotFound, FileState::Closed},
    {"opening a folder to read", [](auto& d, TextFile& f) { openForReading(f, d.file("")); },
     failure::AccessDenied, FileState::Closed},
    {"opening a folder to write", [](auto& d, TextFile& f) { openForWriting(f, d.file("")); },
     failure::AccessDenied, FileState::Closed},
    {"writing a closed file", [](auto&, TextFile& f) { writeText(f, "x"); },
     failure::NotOpenForOutput, FileState::Closed},
    {"ending a line of a closed file", [](auto&, TextFile& f) { endLine(f); },
     failure::NotOpenForOutput, FileState::Closed},
    {"writing a number to a file open for reading",
     [](auto&, TextFile& f) {
       openForReading(f, "/dev/null");
       writeInteger(f, 1);
     },
     failure::NotOpenForOutput, FileState::Reading},
    {"writing a real to a file open for reading",
     [](auto&, TextFile& f) {
       openForReading(f, "/dev/null");
       writeFixed(f, 1, 3, 2);
     },
     failure::NotOpenForOutput, FileState::Reading},
    {"reading a line of a file open for writing",
     [](auto& d, TextFile& f) {
       openNewFile(d, f);
       readTextLine(f);
     },
     failure::NotOpenForInput, FileState::Writing},
    {"reading a number of a file open for writing",
     [](auto& d, TextFile& f) {
       openNewFile(d, f);
       readIntegerLine(f);
     },
     failure::NotOpenForInput, FileState::Writing},
    {"asking a closed file for its end", [](auto&, TextFile& f) { EXPECT_TRUE(atEndOfFile(f)); },
     failure::NotOpenForInput, FileState::Closed},
    {"asking a closed file for blank lines",
     [](auto&, TextFile& f) { EXPECT_TRUE(atEndOfFileAfterBlanks(f)); }, failure::NotOpenForInput,
     FileState::Closed},
    {"closing a closed file", [](auto&, TextFile& f) { closeFile(f); }, failure::FileNotOpen,
     FileState::Closed},
    {"closing twice",
     [](auto& d, TextFile& f) {
       openNewFile(d, f);
       closeFile(f);
       closeFile(f);
     },
     failure::FileNotOpen, FileState::Closed},
};

TEST_F(TextFileTest, FailingOperationsRecordTheirNumber) {
  for (const FailingCase& each : failingOperations) {
    SCOPED_TRACE(each.title);
    pendingFailure = 0;
    TextFile file;
    each.run(folder, file);
    EXPECT_EQ(pendingFailure, each.failure);
    EXPECT_EQ(file.state, each.after);
    // Cleared first, as the close would otherwise be skipped. The state is asked because closing a
    // closed file is a failure of its own.
    pendingFailure = 0;
    if (file.state != FileState::Closed) closeFile(file);
  }
}

TEST_F(TextFileTest, NothingHappensWhileAFailureIsPending) {
  folder.write("in.txt", "line\r\n42\r\n");
  TextFile reading;
  openForReading(reading, folder.file("in.txt"));
  TextFile writing;
  openForWriting(writing, folder.file("out.txt"));
  ASSERT_EQ(pendingFailure, 0);

  // A number that the calls below would replace if they acted: `closeFile` on the closed `opened`,
  // for one, would otherwise record `FileNotOpen`.
  pendingFailure = failure::FileNotFound;
  TextFile opened;
  openForReading(opened, folder.file("in.txt"));
  EXPECT_EQ(opened.state, FileState::Closed);
  openForWriting(opened, folder.file("never.txt"));
  EXPECT_EQ(opened.state, FileState::Closed);
  // The opening is skipped before it touches the disk, not undone afterwards.
  EXPECT_FALSE(folder.exists("never.txt"));
  EXPECT_TRUE(readTextLine(reading).empty());
  EXPECT_EQ(readIntegerLine(reading), 0);
  EXPECT_TRUE(atEndOfFile(reading));
  EXPECT_TRUE(atEndOfFileAfterBlanks(reading));
  writeText(writing, "x", 3);
  writeInteger(writing, 1, 3);
  writeFixed(writing, 1, 3, 2);
  endLine(writing);
  closeFile(writing);
  // The close was skipped too, so the file is still open and can be closed properly further down.
  EXPECT_EQ(writing.state, FileState::Writing);
  closeFile(opened);
  EXPECT_EQ(pendingFailure, failure::FileNotFound);  // not replaced

  pendingFailure = 0;
  EXPECT_EQ(readTextLine(reading).view(), "line");  // nothing was consumed
  closeFile(reading);
  closeFile(writing);
  EXPECT_EQ(pendingFailure, 0);
  // Empty after a successful close, which shows that the skipped writes put nothing into the
  // buffer either.
  EXPECT_EQ(folder.read("out.txt"), "");
}

}  // namespace
