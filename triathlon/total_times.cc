/*
 * Writes the total times to their file, checking for failure after each step so that the run stops
 * at the first one.
 */
#include "triathlon/total_times.h"

#include "run/run.h"
#include "text/textfile.h"

namespace {

// Appends 0 to 99 as two digits.
void appendTwoDigits(Text& text, std::int32_t value) {
  // 7 becomes "07"; from 100 on the quotient passes 9 and the character is no longer a digit.
  text.append(static_cast<char>('0' + value / 10));
  text.append(static_cast<char>('0' + value % 10));
}

}  // namespace

Text clockText(std::int32_t seconds) {
  Text result;
  // The hours are not wrapped at 24: 196605 seconds give 54:36:45.
  appendTwoDigits(result, seconds / 3600);
  result.append(':');
  appendTwoDigits(result, seconds % 3600 / 60);
  result.append(':');
  appendTwoDigits(result, seconds % 60);
  return result;
}

void writeTotalTimes(std::uint8_t count, const CompetitorTable& table) {
  TextFile file;
  openForWriting(file, "triatlon.ki");
  stopOnFailure();
  for (std::uint8_t position = 1; position <= count; ++position) {
    writeText(file, table[position].name.view());
    stopOnFailure();
    writeText(file, "   ");
    stopOnFailure();
    writeText(file, clockText(table[position].totalSeconds).view());
    endLine(file);
    stopOnFailure();
  }
  // Closing can fail too, so it is checked before the caller announces the file as finished.
  closeFile(file);
  stopOnFailure();
}
