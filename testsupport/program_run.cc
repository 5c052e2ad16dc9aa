/*
 * Starts the program on a fake host and turns the way it ended into a RunEnd. A start resets the
 * host before the program's start-up runs, then clears the screen. At the end, the last line of
 * the host's standard output is matched by position against the run-time report's fixed layout.
 */
#include "testsupport/program_run.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "console/console.h"
#include "run/run.h"

void startRun(int columns, int rows) {
  fake_host::Setup setup;
  setup.columns = columns;
  setup.rows = rows;
  startRun(setup);
}

void startRun(const fake_host::Setup& setup) {
  fake_host::reset(setup);
  startProgram(sourceUnits);
  clearScreen();
}

RunEnd endWithStatus(int status) {
  RunEnd end;
  end.ended = true;
  end.status = status;
  const std::string& output = fake_host::standardOutput();
  // The search starts before the final newline, so it finds the one that ends the line before;
  // with none, the whole output is the line.
  const std::size_t lineStart = output.rfind('\n', output.size() < 2 ? 0 : output.size() - 2);
  const std::string line = output.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
  // "Runtime error NNN at SSSS:OOOO." and CR LF.
  const std::string_view text = line;
  if (text.size() != 33 || text.substr(0, 14) != "Runtime error " || text.substr(17, 4) != " at " ||
      text[25] != ':' || text.substr(30) != ".\r\n")
    return end;
  unsigned number = 0;
  unsigned segment = 0;
  unsigned offset = 0;
  const auto parse = [&](std::size_t at, std::size_t length, int base, unsigned& value) {
    const char* first = text.data() + at;
    const auto [last, error] = std::from_chars(first, first + length, value, base);
    return error == std::errc{} && last == first + length;
  };
  // A report whose number differs from the exit status leaves `reported` false.
  if (parse(14, 3, 10, number) && parse(21, 4, 16, segment) && parse(26, 4, 16, offset) &&
      static_cast<int>(number) == status) {
    end.reported = true;
    end.segment = static_cast<std::uint16_t>(segment);
    end.offset = static_cast<std::uint16_t>(offset);
  }
  return end;
}

// The segment is the index in `sourceUnits`; an unlisted unit gives the list's size.
std::uint16_t segmentOf(std::string_view unit) {
  const auto found = std::find(sourceUnits.begin(), sourceUnits.end(), unit);
  return static_cast<std::uint16_t>(found - sourceUnits.begin());
}
