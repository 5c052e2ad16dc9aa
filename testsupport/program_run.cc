#include "testsupport/program_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/console.h"
#include "common/run.h"

void startRun(int columns, int rows) {
  fake_host::Setup setup;
  setup.columns = columns;
  setup.rows = rows;
  startRun(setup);
}

void startRun(const fake_host::Setup& setup) {
  // The terminal shows UTF-8, whatever locale the tests run in.
  ::setenv("LC_ALL", "C.UTF-8", 1);
  fake_host::reset(setup);
  startProgram();
  clearScreen();
}

RunEnd endWithStatus(int status) {
  RunEnd end;
  end.ended = true;
  end.status = status;
  const std::string& output = fake_host::standardOutput();
  const std::size_t lineStart = output.rfind('\n', output.size() < 2 ? 0 : output.size() - 2);
  const std::string line = output.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
  unsigned number = 0;
  unsigned segment = 0;
  unsigned offset = 0;
  char dot = 0;
  if (std::sscanf(line.c_str(), "Runtime error %3u at %4X:%4X%c", &number, &segment, &offset,
                  &dot) == 4 &&
      dot == '.' && static_cast<int>(number) == status) {
    end.reported = true;
    end.segment = static_cast<std::uint16_t>(segment);
    end.offset = static_cast<std::uint16_t>(offset);
  }
  return end;
}

std::uint16_t segmentOf(std::string_view unit) {
  const auto found = std::find(sourceUnits.begin(), sourceUnits.end(), unit);
  return static_cast<std::uint16_t>(found - sourceUnits.begin());
}
