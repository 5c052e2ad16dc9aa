// The integer syntax over tokens of up to 32 bytes: the runtime's conversion agrees with the
// reference one, and a number written with `writeInteger` reads back as itself.
//
// Input: the token; after the first 32 bytes, two bytes of a width for the written number.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "fuzz/reference_reader.h"
#include "run/run.h"
#include "testsupport/program_run.h"
#include "text/number_syntax.h"
#include "text/textfile.h"

namespace {
constexpr std::size_t MaxToken = 32;
constexpr int Columns = 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), std::min(size, MaxToken));
  const std::optional<std::int32_t> value = parseInteger(token);
  FUZZ_CHECK(value == reference::parseNumber(token));

  // Any 32-bit value when the token is none, so the writer meets them all.
  std::int32_t number = 0;
  if (value)
    number = *value;
  else
    for (std::size_t i = 0; i < token.size() && i < 4; ++i)
      number = static_cast<std::int32_t>(static_cast<std::uint32_t>(number) << 8 |
                                         static_cast<unsigned char>(token[i]));
  std::int16_t width = 0;
  if (size >= MaxToken + 2)
    width = static_cast<std::int16_t>((data[MaxToken] << 8 | data[MaxToken + 1]) % 1000 - 100);

  // A fresh host and run for each input: the fake terminal keeps every byte shown to it.
  startRun(Columns, 2);
  writeInteger(screen, number, width);
  stopOnFailure();
  const std::string shown = screenRow(0);
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", number);
  const std::size_t blanks = width > length ? static_cast<std::size_t>(width - length) : 0;
  FUZZ_CHECK(shown.size() == blanks + static_cast<std::size_t>(length));
  FUZZ_CHECK(shown.find_first_not_of(' ') == blanks);
  FUZZ_CHECK(shown.substr(blanks) == digits);
  FUZZ_CHECK(fake_host::screen().cursorColumn() == static_cast<int>(shown.size()));
  FUZZ_CHECK(parseInteger(shown.substr(blanks)) == number);
  return 0;
}
