/*
 * Each case first copies the program's sample inputs into the folder and only then removes,
 * replaces or adds files there, so whatever a case leaves alone is still sample data.
 */
#include "testing/case_inputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

void sampleData(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
}

void firstInputMissing(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  ::unlink(directory.file(program.inputs.front()).c_str());
}

void firstInputAFolder(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  // The copied file has to go first: mkdir fails on a name that exists.
  const std::string path = directory.file(program.inputs.front());
  ::unlink(path.c_str());
  ::mkdir(path.c_str(), 0755);
}

void resultsReadOnly(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  for (const std::string& name : program.results) {
    // Written before the chmod, since mode 0444 would refuse an ordinary user's later open for
    // writing.
    directory.write(name, "kept\r\n");
    ::chmod(directory.file(name).c_str(), 0444);
  }
}

void firstNameIs(const ProgramUnderTest& program, const ScratchDirectory& directory,
                 std::string_view name) {
  copySampleInputs(program, directory);
  for (const std::string& input : program.inputs) {
    const std::string sample = sampleInput(program, input);
    // The tail starts at the first CR LF, so "Old\r\n12\r\n" with the name "New" becomes
    // "New\r\n12\r\n". A sample without CR LF makes substr throw.
    directory.write(input, std::string(name) + sample.substr(sample.find("\r\n")));
  }
}

void utf8WithByteOrderMark(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  firstNameIs(program, directory, "\xEF\xBB\xBFGy\xC5\x91z\xC5\x91 \xC3\x89va");
}

void codePage852Names(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  // 0x8E is a UTF-8 continuation byte with no lead byte before it, so the text is invalid from its
  // first byte.
  firstNameIs(program, directory, "\x8E\x99\x9A \xA0\x8B\xFB");
}
