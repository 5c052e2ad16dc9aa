/*
 * Checks readCompetitors against files written into a scratch directory: what it keeps, what it
 * takes for the end of the data, and which inputs stop the run. Small builders make the file text
 * and the records expected from it; the fixture's readFrom writes the file, runs the reader and
 * copies the table into records that can be compared. The tests of stops wrap the reading in
 * stopNumberOf or endOf and compare the failure number.
 */
#include "triathlon/roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "testsupport/scratch_directory.h"
#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"

namespace {

struct Record {
  std::string name;
  std::uint16_t swimSeconds;
  std::uint16_t bikeSeconds;
  std::uint16_t runSeconds;

  // EXPECT_EQ on whole vectors needs this comparison of all four fields, and the printer below
  // makes a mismatch readable.
  friend bool operator==(const Record&, const Record&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Record& record) {
    return out << '"' << record.name << "\" " << record.swimSeconds << '/' << record.bikeSeconds
               << '/' << record.runSeconds;
  }
};

// Ends each line, the last one included, with lineEnd; an empty piece therefore gives a blank
// line.
std::string lines(std::initializer_list<std::string_view> each, std::string_view lineEnd = "\r\n") {
  std::string text;
  for (std::string_view line : each) (text += line) += lineEnd;
  return text;
}

const std::string exampleFile = lines({"Versenyz\x8b A", "1500", "3900", "2700",  //
                                       "Versenyz\x8b B", "1380", "4100", "2500",  //
                                       "Versenyz\x8b C", "1620", "3800", "2900"});
const std::vector<Record> exampleRecords = {{"Versenyz\x8b A", 1500, 3900, 2700},
                                            {"Versenyz\x8b B", 1380, 4100, 2500},
                                            {"Versenyz\x8b C", 1620, 3800, 2900}};

// Competitor i of a numbered file is called by the i-th capital letter.
std::string letter(int i) {
  // 1 gives A and 11 gives K; a number above 26 would run past the capitals.
  return std::string(1, static_cast<char>('A' + i - 1));
}

// The swimming time equals the record's number, so a record stored at the wrong position differs
// in its time as well as its name.
std::string recordsFile(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += lines({letter(i), std::to_string(i), "2", "3"});
  return text;
}
std::vector<Record> numberedRecords(int count) {
  std::vector<Record> records;
  for (int i = 1; i <= count; ++i)
    records.push_back({letter(i), static_cast<std::uint16_t>(i), 2, 3});
  return records;
}

class ReadCompetitorsTest : public StepTest {
 protected:
  // Reads `bytes` as "triatlon.be"; the count read, the records 1 to count in `read`.
  void readFrom(const std::string& bytes) {
    // The reader opens a relative name, so the scratch directory has to last until the read is
    // over.
    const InScratchDirectory scratch;
    scratch.directory().write("triatlon.be", bytes);
    readCompetitors(count, table);
    for (std::uint8_t position = 1; position <= count; ++position) {
      const Competitor& each = table[position];
      read.push_back(
          {std::string(each.name.view()), each.swimSeconds, each.bikeSeconds, each.runSeconds});
    }
  }

  std::uint8_t count = 0;
  CompetitorTable table;
  // readFrom only appends here, so a test that compares it after several reads must clear it in
  // between.
  std::vector<Record> read;
};

struct ReadCase {
  const char* title;
  std::string bytes;
  std::vector<Record> records;
};

TEST_F(ReadCompetitorsTest, ReadsRecordsInFileOrder) {
  const std::string longName(300, 'n');
  // Bytes up to 32 count as blank, so the line of a space and \x01 after the example adds no
  // record. A blank line with data behind it is a name: in the middle case the look-ahead meets
  // the 4 and leaves it for the swimming time. Times missing at the end of the file read as 0,
  // which is why a lone name still makes a record. Cutting two bytes off the example removes its
  // last CR and LF.
  const ReadCase cases[] = {
      {"the example", exampleFile, exampleRecords},
      {"an empty file", "", {}},
      {"Ctrl-Z first", "\x1a" + exampleFile, {}},
      {"LF line ends",
       lines({"Versenyz\x8b A", "1500", "3900", "2700",  //
              "Versenyz\x8b B", "1380", "4100", "2500",  //
              "Versenyz\x8b C", "1620", "3800", "2900"},
             "\n"),
       exampleRecords},
      {"no line end after the last time", exampleFile.substr(0, exampleFile.size() - 2),
       exampleRecords},
      {"blank lines at the end", exampleFile + "\r\n\r\n", exampleRecords},
      {"blanks and tabs at the end", exampleFile + "  \r\n\t\r\n \x01\r\n", exampleRecords},
      {"blank lines before a Ctrl-Z", exampleFile + "\r\n \r\n\x1aR4\r\n1\r\n2\r\n3\r\n",
       exampleRecords},
      {"a Ctrl-Z ends the data",
       lines({"A", "1", "2", "3"}) + "\x1a" + lines({"B", "4", "5", "6"}),
       {{"A", 1, 2, 3}}},
      {"an empty name in the middle",
       lines({"A", "1", "2", "3", "", "4", "5", "6", "C", "7", "8", "9"}),
       {{"A", 1, 2, 3}, {"", 4, 5, 6}, {"C", 7, 8, 9}}},
      {"a blank name is kept as it is", lines({"  ", "4", "5", "6"}), {{"  ", 4, 5, 6}}},
      {"the file ends after a name",
       lines({"A", "1", "2", "3", "B"}),
       {{"A", 1, 2, 3}, {"B", 0, 0, 0}}},
      {"the file ends inside a record", lines({"A", "1"}), {{"A", 1, 0, 0}}},
      {"blank lines before a time are passed over",
       lines({"A", "", "  ", "1", "2", "", "3"}),
       {{"A", 1, 2, 3}}},
      {"text after a time is dropped",
       lines({"A", "1500 perc", "2\tx", "3 4"}),
       {{"A", 1500, 2, 3}}},
      {"the whole 16-bit range", lines({"A", "0", "65535", "+7"}), {{"A", 0, 65535, 7}}},
      {"hexadecimal times", lines({"A", "$10", "$FFFF", "-0"}), {{"A", 16, 65535, 0}}},
      {"a long name keeps 255 bytes",
       lines({longName, "1", "2", "3"}),
       {{longName.substr(0, 255), 1, 2, 3}}},
      {"a full table", recordsFile(10), numberedRecords(10)},
      {"a full table and blank lines", recordsFile(10) + "\r\n  \r\n", numberedRecords(10)},
  };
  for (const ReadCase& each : cases) {
    SCOPED_TRACE(each.title);
    // The cases share one fixture object; without these resets, records from the case before would
    // remain in the table and in read.
    count = 0;
    table = CompetitorTable{};
    read.clear();
    readFrom(each.bytes);
    EXPECT_EQ(read, each.records);
  }
}

TEST_F(ReadCompetitorsTest, LeavesPositionsAboveTheCountAllZero) {
  readFrom(exampleFile);
  // The example fills positions 1 to 3, so the untouched ones begin at 4.
  for (std::uint8_t position = 4; position <= MaxCompetitors; ++position) {
    EXPECT_TRUE(table[position].name.empty()) << int{position};
    EXPECT_EQ(
        table[position].swimSeconds + table[position].bikeSeconds + table[position].runSeconds, 0)
        << int{position};
  }
}

struct StopCase {
  const char* title;
  std::string bytes;
  std::uint16_t number;
};

TEST_F(ReadCompetitorsTest, StopsOnATimeItCannotKeepOrARecordTooMany) {
  // 70000 and -1 fit 32 bits, so they pass the read and stop at the narrowing to 16 bits with
  // RangeCheck; 2147483648 is one above the 32-bit maximum and already fails as a number. After
  // ten records anything but blanks stops the run: a single K without a line end is enough, and a
  // blank eleventh name is passed over until the 1 behind it is met.
  const StopCase cases[] = {
      {"a time with a colon", lines({"A", "15:00", "2", "3"}), failure::InvalidNumber},
      {"digits run into letters", lines({"A", "1", "2", "1500s"}), failure::InvalidNumber},
      {"beyond 32 bits", lines({"A", "1", "2147483648", "3"}), failure::InvalidNumber},
      {"a time above 65535", lines({"A", "70000", "2", "3"}), failure::RangeCheck},
      {"65536 seconds", lines({"A", "1", "65536", "3"}), failure::RangeCheck},
      {"a negative time", lines({"A", "1", "2", "-1"}), failure::RangeCheck},
      {"an eleventh record", recordsFile(11), failure::RangeCheck},
      {"an eleventh name alone", recordsFile(10) + "K", failure::RangeCheck},
      {"an eleventh record with a blank name", recordsFile(10) + lines({"", "1", "2", "3"}),
       failure::RangeCheck},
  };
  for (const StopCase& each : cases) {
    SCOPED_TRACE(each.title);
    // Starts each case without a failure left pending by the one before.
    pendingFailure = 0;
    table = CompetitorTable{};
    EXPECT_EQ(stopNumberOf([&] { readFrom(each.bytes); }), each.number);
  }
}

TEST_F(ReadCompetitorsTest, ReportsARangeStopInTheReadingFile) {
  const RunEnd stop = endOf([&] { readFrom(lines({"A", "70000", "2", "3"})); });
  ASSERT_TRUE(stop.reported);
  EXPECT_EQ(stop.status, failure::RangeCheck);
  // readSeconds passes its own where on to keepInRange, so the stop carries the segment of
  // roster.cc and not that of the file holding the range check.
  EXPECT_EQ(stop.segment, segmentOf("roster.cc"));
}

TEST_F(ReadCompetitorsTest, MissingInputFileStopsWithFileNotFound) {
  // Nothing is written into the directory, so opening the input is what fails.
  InScratchDirectory scratch;
  EXPECT_EQ(stopNumberOf([&] { readCompetitors(count, table); }), failure::FileNotFound);
}

TEST_F(ReadCompetitorsTest, ReadsTheNamedFileOfTheWorkingDirectory) {
  InScratchDirectory scratch;
  scratch.directory().write("triatlon.be", exampleFile);
  readCompetitors(count, table);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(table[3].name.view(), "Versenyz\x8b C");
}

}  // namespace
