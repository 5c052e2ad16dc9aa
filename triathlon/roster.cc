#include "triathlon/roster.h"

#include "run/run.h"
#include "text/textfile.h"

namespace {

// A time line: the number after any blank lines. A time that no 16-bit field holds stops the run
// rather than being kept modulo 65536.
std::uint16_t readSeconds(TextFile& file, SourcePlace where = SourcePlace::here()) {
  std::int32_t seconds = readIntegerLine(file);
  stopOnFailure(where);
  return keepInRange<std::uint16_t>(seconds, where);
}

bool holdsOnlyBlanks(const Text& line) {
  for (char byte : line.view())
    if (static_cast<unsigned char>(byte) > 32) return false;
  return true;
}

// The records of a file open for reading; the file is left open.
void readCompetitorRecords(TextFile& file, std::uint8_t& count, CompetitorTable& table) {
  std::uint8_t position = 1;
  while (position <= MaxCompetitors) {
    bool atEnd = atEndOfFile(file);
    stopOnFailure();
    if (atEnd) break;

    Competitor record;
    record.name = readTextLine(file);
    stopOnFailure();
    if (holdsOnlyBlanks(record.name)) {
      // Blank lines at the end of the file are no record. Elsewhere the blank line is a name, and
      // the blanks passed over here are the ones the time read would pass over anyway.
      bool onlyBlanksLeft = atEndOfFileAfterBlanks(file);
      stopOnFailure();
      if (onlyBlanksLeft) break;
    }
    record.swimSeconds = readSeconds(file);
    record.bikeSeconds = readSeconds(file);
    record.runSeconds = readSeconds(file);

    table[position] = record;
    ++position;
  }
  count = position - 1;

  if (count == MaxCompetitors) {
    // The table is full: anything but blank lines after the tenth record would be lost.
    bool onlyBlanksLeft = atEndOfFileAfterBlanks(file);
    stopOnFailure();
    if (!onlyBlanksLeft) stopWithError(failure::RangeCheck);
  }
}

}  // namespace

void readCompetitors(std::uint8_t& count, CompetitorTable& table) {
  TextFile file;
  openForReading(file, "triatlon.be");
  stopOnFailure();
  readCompetitorRecords(file, count, table);
  closeFile(file);
  stopOnFailure();
}
