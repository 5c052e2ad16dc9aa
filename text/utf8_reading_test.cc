// Input files in UTF-8: the byte order mark, and lines cut at the text's capacity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "testsupport/bytes_file.h"
#include "text/textfile.h"

namespace {

// The lines that `readTextLine` gives for a file of `bytes` until `atEndOfFile`.
std::vector<std::string> linesRead(const std::string& bytes) {
  const BytesFile input(bytes);
  // Clears a failure left by an earlier call, so that the check after closing sees only what this
  // file caused.
  pendingFailure = 0;
  TextFile file;
  openForReading(file, input.name());
  // The loop's limit of ten lines turns a reader that never reaches the end into a failed
  // comparison instead of an endless loop; no case expects more than two lines.
  std::vector<std::string> lines;
  while (!atEndOfFile(file) && lines.size() < 10) lines.emplace_back(readTextLine(file).view());
  closeFile(file);
  EXPECT_EQ(pendingFailure, 0);
  pendingFailure = 0;
  return lines;
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

struct ReadCase {
  const char* title;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(Utf8Reading, ByteOrderMarkAndCutCharacters) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string letters300 = repeated("\xC3\xA1", 150);  // 300 bytes of "á"
  const std::string cjk = "\xE4\xB8\x80";
  // The expected cuts follow from a line holding at most 255 bytes. 253 letters and a three-byte
  // character make 256, so the two bytes of it that would fit are dropped and 253 remain; with a
  // two-byte letter the sum is exactly 255 and it stays. A line with an earlier byte that is not
  // UTF-8, such as \xA0 after N, keeps all 255 bytes, even where the last looks like a lead byte.
  // Some literals are split after an escape because a following b or c would be read as another
  // hexadecimal digit.
  const ReadCase cases[] = {
      {"mark skipped",
       bom + "Kov\xC3\xA1"
             "cs\r\n",
       {"Kov\xC3\xA1"
        "cs"}},
      {"mark before a code page 852 name", bom + "Versenyz\x8B A\n", {"Versenyz\x8B A"}},
      {"mark only at the very start", bom + "A\n" + bom + "B\n", {"A", bom + "B"}},
      {"a mark at the start of the second block is text",
       std::string(128, 'a') + bom + "cs\n",
       {std::string(128, 'a') + bom + "cs"}},
      {"a file of the mark alone", bom, {}},
      {"mark alone in the first line", bom + "\nB\n", {"", "B"}},
      {"two-byte letters cut after 254 bytes",
       letters300 + "\nB\n",
       {letters300.substr(0, 254), "B"}},
      {"three-byte character cut after two",
       std::string(253, 'a') + cjk + "z\n",
       {std::string(253, 'a')}},
      {"four-byte character cut after one",
       std::string(254, 'a') + "\xF0\x9F\x98\x80\n",
       {std::string(254, 'a')}},
      {"a whole character at the cut stays",
       std::string(253, 'a') + "\xC3\xA1"
                               "bc\n",
       {std::string(253, 'a') + "\xC3\xA1"}},
      {"code page 852 line keeps 255 bytes",
       repeated("Kov\xA0"
                "cs ",
                40) +
           "\n",
       {repeated("Kov\xA0"
                 "cs ",
                 40)
            .substr(0, 255)}},
      {"code page 852 lead byte before a letter at the cut",
       "N\xA0gy" + std::string(250, ' ') + "\xD6\xB5\xA0\n",
       {"N\xA0gy" + std::string(250, ' ') + "\xD6"}},
      {"a lead byte that nothing continues",
       std::string(254, 'a') + "\xC3z\n",
       {std::string(254, 'a') + "\xC3"}},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(linesRead(c.bytes), c.lines) << c.title;
}

}  // namespace
