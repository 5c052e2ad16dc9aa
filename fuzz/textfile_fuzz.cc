// Line reading over arbitrary file contents: a sequence of reads chosen by the input, each held
// against the reference reader, then the rest of the file read line by line to its end.
//
// Input: one byte n, then n operation bytes, then the file's contents.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/failure.h"
#include "fuzz/check.h"
#include "fuzz/reference_reader.h"
#include "testsupport/bytes_file.h"
#include "text/textfile.h"

namespace {

// Bytes of the file the layer has taken in and not given back in its buffer.
std::size_t consumedOf(const TextFile& file, std::size_t) {
  const off_t taken = ::lseek(file.handle, 0, SEEK_CUR);
  FUZZ_CHECK(taken >= 0);
  return static_cast<std::size_t>(taken) - (file.count - file.position);
}

bool holdsNoLineByte(const Text& text) {
  for (char c : text.view())
    if (c == '\r' || c == '\n' || c == 26) return false;
  return true;
}

// A pending failure: every operation gives its empty result and changes nothing.
void expectInert(TextFile& file, std::size_t size) {
  const std::size_t consumed = consumedOf(file, size);
  FUZZ_CHECK(atEndOfFile(file));
  FUZZ_CHECK(atEndOfFileAfterBlanks(file));
  FUZZ_CHECK(readTextLine(file).empty());
  FUZZ_CHECK(readIntegerLine(file) == 0);
  FUZZ_CHECK(consumedOf(file, size) == consumed);
  FUZZ_CHECK(pendingFailure == failure::InvalidNumber);
}

// One operation on both readers; false when the layer recorded a failure.
bool step(unsigned char operation, TextFile& file, reference::Reader& expected, std::size_t size) {
  const bool wasAtEnd = expected.atEnd();
  switch (operation % 4) {
    case 0:
      FUZZ_CHECK(atEndOfFile(file) == expected.atEnd());
      break;
    case 1:
      FUZZ_CHECK(atEndOfFileAfterBlanks(file) == expected.atEndAfterBlanks());
      break;
    case 2: {
      const Text line = readTextLine(file);
      FUZZ_CHECK(line.length() <= Text::Capacity);
      FUZZ_CHECK(holdsNoLineByte(line));
      FUZZ_CHECK(line.view() == expected.textLine());
      if (wasAtEnd) FUZZ_CHECK(line.empty());
      break;
    }
    default: {
      const std::int32_t value = readIntegerLine(file);
      const std::optional<std::int32_t> number = expected.integerLine();
      if (!number) {
        FUZZ_CHECK(pendingFailure == failure::InvalidNumber);
        FUZZ_CHECK(value == 0);
        return false;
      }
      FUZZ_CHECK(value == *number);
      if (wasAtEnd) FUZZ_CHECK(value == 0);
      break;
    }
  }
  FUZZ_CHECK(pendingFailure == 0);
  // A UTF-16 file's bytes read are not its text's: the position is not comparable.
  if (!expected.isUtf16()) FUZZ_CHECK(consumedOf(file, size) == expected.consumed());
  // The end once reached stays.
  if (wasAtEnd) FUZZ_CHECK(atEndOfFile(file));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t operationCount = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* operations = data + 1;
  const std::uint8_t* contents = operations + operationCount;
  const std::size_t length = size - 1 - operationCount;

  pendingFailure = 0;
  const BytesFile input(contents, length);
  TextFile file;
  openForReading(file, input.name());
  FUZZ_CHECK(pendingFailure == 0);
  reference::Reader expected(contents, length);

  bool failed = false;
  for (std::size_t i = 0; i < operationCount && !failed; ++i)
    failed = !step(operations[i], file, expected, length);

  // The rest line by line: every line read moves on, so the end comes within one read a byte.
  std::size_t reads = 0;
  while (!failed && !atEndOfFile(file)) {
    FUZZ_CHECK(++reads <= length);
    const std::size_t before = expected.consumed();
    failed = !step(2, file, expected, length);
    FUZZ_CHECK(expected.consumed() > before);
  }
  if (failed)
    expectInert(file, length);
  else
    FUZZ_CHECK(expected.atEnd());

  pendingFailure = 0;
  closeFile(file);
  FUZZ_CHECK(pendingFailure == 0);
  return 0;
}
