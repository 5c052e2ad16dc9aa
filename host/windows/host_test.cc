// The Windows host: the failure numbers its files give, the bytes it moves, and the console calls
// on what is no console.

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "host/host.h"
#include "host/windows/windows_host.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder as the working directory for one test, removed afterwards.
class InFreshFolder {
 public:
  // The process id keeps parallel runs apart, and the counter separates folders made within the
  // same clock tick. The old working directory is saved before the change, since the destructor
  // has to return to it.
  InFreshFolder() {
    folder_ = fs::temp_directory_path() /
              ("host-test-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(GetTickCount64()) + "-" + std::to_string(counter_++));
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  // The order matters: Windows does not remove a folder that is a process's working directory, so
  // the test leaves it first.
  ~InFreshFolder() {
    fs::current_path(previous_);
    // Windows refuses to delete a read-only file, and FailingOpen makes one, so the attributes are
    // reset before the removal.
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    // With an error code the removal does not throw out of the destructor; a folder that cannot be
    // removed stays behind without failing the test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A copy would restore the directory and delete the folder a second time.
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;

 private:
  static inline int counter_ = 0;
  fs::path folder_;
  fs::path previous_;
};

// The temporary stream closes at the end of the statement, so the bytes are on file and no handle
// is left to cause a sharing violation in the next open. Binary mode keeps CR LF as given.
void writeFile(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, just as an empty one does.
std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

enum class Opening { ForReading, ForWriting };

struct OpenCase {
  const char* name;
  Opening opening;
  const char* fileName;
  std::uint16_t failure;  // as the text files record it
};

// The failure numbers of a failing open, as on every host: 2 and 3 for what is not there, 5 for
// a directory, a read-only file and a file held by another program.
const OpenCase openCases[] = {
    {"MissingFile", Opening::ForReading, "triatlon.be", 2},
    {"MissingFolder", Opening::ForReading, "nowhere\\triatlon.be", 3},
    {"MissingFolderForWriting", Opening::ForWriting, "nowhere\\triatlon.ki", 3},
    {"FolderForReading", Opening::ForReading, "folder", 5},
    {"FolderForWriting", Opening::ForWriting, "folder", 5},
    {"ReadOnlyForWriting", Opening::ForWriting, "readonly.ki", 5},
    // A file that another program holds open without sharing (a spreadsheet): access denied.
    {"HeldByAnotherProgramForReading", Opening::ForReading, "held.ki", 5},
    {"HeldByAnotherProgramForWriting", Opening::ForWriting, "held.ki", 5},
};

void PrintTo(const OpenCase& c, std::ostream* out) {
  *out << c.name;
}

class FailingOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(FailingOpen, RecordsTheFailureNumberOfEveryHost) {
  const OpenCase& c = GetParam();
  // The file names in openCases are relative, so they are resolved inside this folder.
  InFreshFolder folder;
  fs::create_directory("folder");
  writeFile("readonly.ki", "kept\r\n");
  SetFileAttributesA("readonly.ki", FILE_ATTRIBUTE_READONLY);
  writeFile("held.ki", "kept\r\n");
  // Share mode 0 shuts out every other open, even from this same process: it fails with a sharing
  // violation, which errnoOf turns into EACCES.
  HANDLE held = CreateFileW(L"held.ki", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  bool isDevice = false;
  const int handle = c.opening == Opening::ForReading ? host::openForReading(c.fileName)
                                                      : host::openForWriting(c.fileName, isDevice);
  // Closed before the first assertion that could leave the test, and before readFile, which could
  // not open held.ki otherwise.
  CloseHandle(held);
  ASSERT_LT(handle, 0);
  const Transfer direction =
      c.opening == Opening::ForReading ? Transfer::Reading : Transfer::Writing;
  // The open gives a negated errno, hence the minus. For a missing folder, ERROR_PATH_NOT_FOUND
  // becomes ENOTDIR, which is recorded as 3.
  EXPECT_EQ(failureForHostError(-handle, direction), c.failure);
  EXPECT_EQ(readFile("readonly.ki"), "kept\r\n") << "a refused file stays untouched";
  EXPECT_EQ(readFile("held.ki"), "kept\r\n") << "a refused file stays untouched";
}

INSTANTIATE_TEST_SUITE_P(WindowsHost, FailingOpen, testing::ValuesIn(openCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsHost, BytesGoOutAndComeBackUnchanged) {
  InFreshFolder folder;
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i % 256);  // CR, LF, Ctrl-Z among them
  // Starts with the wrong answer, so the check below proves that the call set it.
  bool isDevice = true;
  const int out = host::openForWriting("bytes.ki", isDevice);
  ASSERT_GE(out, 0);
  EXPECT_FALSE(isDevice);
  EXPECT_EQ(host::writeAll(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
            0);
  EXPECT_EQ(host::close(out), 0);
  // Read back through the standard library first, so that a fault in writing cannot be hidden by a
  // matching one in readSome.
  EXPECT_EQ(readFile("bytes.ki"), bytes);

  const int in = host::openForReading("bytes.ki");
  ASSERT_GE(in, 0);
  std::string read;
  unsigned char block[128];
  long count = 0;
  // 3000 bytes come as 23 full blocks of 128 and one of 56. A failure is negative and ends the
  // loop too, so the check after it tells an error from the end of the file.
  while ((count = host::readSome(in, block, sizeof block)) > 0)
    read.append(reinterpret_cast<const char*>(block), count);
  EXPECT_EQ(count, 0) << "the end of the file";
  EXPECT_EQ(host::close(in), 0);
  EXPECT_EQ(read, bytes);
}

// Without the emptying, 497 of the old bytes would remain after the three new ones.
TEST(WindowsHost, WritingEmptiesAnExistingFile) {
  InFreshFolder folder;
  writeFile("triatlon.ki", std::string(500, 'x'));
  bool isDevice = true;
  const int out = host::openForWriting("triatlon.ki", isDevice);
  ASSERT_GE(out, 0);
  EXPECT_EQ(host::writeAll(out, reinterpret_cast<const unsigned char*>("new"), 3), 0);
  EXPECT_EQ(host::close(out), 0);
  EXPECT_EQ(readFile("triatlon.ki"), "new");
}

TEST(WindowsHost, AResultFileThatIsAnInputIsRefused) {
  // A hard link to a file the run has read is that file: refused before it is emptied.
  InFreshFolder folder;
  writeFile("triatlon.be", "input\r\n");
  writeFile("other.txt", "other\r\n");
  // The new name comes first, the existing file second.
  ASSERT_TRUE(CreateHardLinkW(L"triatlon.ki", L"triatlon.be", nullptr));
  ASSERT_TRUE(CreateHardLinkW(L"reszer.ki", L"other.txt", nullptr));
  const int in = host::openForReading("triatlon.be");
  ASSERT_GE(in, 0);
  // Closing does not make the host forget the input: its identity stays in the list for the rest
  // of the run, so the refusal below works with no handle open.
  EXPECT_EQ(host::close(in), 0);
  bool isDevice = true;
  EXPECT_EQ(host::openForWriting("triatlon.ki", isDevice), -EACCES);
  EXPECT_EQ(readFile("triatlon.be"), "input\r\n");
  // A hard link as such is no reason to refuse: other.txt was never opened for reading by the
  // host, so it is emptied through its second name.
  const int out = host::openForWriting("reszer.ki", isDevice);
  ASSERT_GE(out, 0);
  EXPECT_EQ(host::close(out), 0);
  EXPECT_EQ(readFile("other.txt"), "");
}

// NUL is not a disk file, so openForWriting skips both the input check and the emptying and
// reports a device.
TEST(WindowsHost, TheNullDeviceIsADevice) {
  bool isDevice = false;
  const int out = host::openForWriting("NUL", isDevice);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(isDevice);
  EXPECT_EQ(host::close(out), 0);
}

TEST(WindowsHost, AHandleClosesOnce) {
  InFreshFolder folder;
  writeFile("eredm1.txt", "Anna\r\n");
  const int in = host::openForReading("eredm1.txt");
  ASSERT_GE(in, 0);
  EXPECT_EQ(host::close(in), 0);
  // The first close clears the table entry, so the number no longer leads to a system handle. Note
  // the signs: close returns a positive errno, readSome a negative one.
  EXPECT_EQ(host::close(in), EBADF);
  unsigned char byte = 0;
  EXPECT_EQ(host::readSome(in, &byte, 1), -EBADF);
}

TEST(WindowsHost, TooManyOpenFilesIsFailure4) {
  InFreshFolder folder;
  writeFile("eredm1.txt", "Anna\r\n");
  std::vector<int> handles;
  int handle = 0;
  // The table has 64 places and files start at 3, so with none open 61 opens succeed and the next
  // gives -EMFILE. The limit of 10000 only ends the loop if that failure does not come.
  while ((handle = host::openForReading("eredm1.txt")) >= 0 && handles.size() < 10000)
    handles.push_back(handle);
  EXPECT_EQ(failureForHostError(-handle, Transfer::Reading), 4);
  for (int opened : handles) host::close(opened);
  EXPECT_GE(host::openForReading("eredm1.txt"), 0) << "handles given back are used again";
}

TEST(WindowsHost, APipeEndsWhenItsWriterCloses) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  HANDLE savedInput = GetStdHandle(STD_INPUT_HANDLE);
  // The host asks for the standard handle at each call, so the exchange takes effect at once.
  SetStdHandle(STD_INPUT_HANDLE, readEnd);
  DWORD written = 0;
  WriteFile(writeEnd, "k\n", 2, &written, nullptr);
  // The two bytes stay in the pipe after the writer has closed it: the first read gets them, and
  // the second meets ERROR_BROKEN_PIPE, which readSome reports as 0.
  CloseHandle(writeEnd);
  EXPECT_EQ(host::waitForInput(host::StandardInput, -1), host::Wait::Ready);
  unsigned char bytes[8];
  EXPECT_EQ(host::readSome(host::StandardInput, bytes, sizeof bytes), 2);
  EXPECT_EQ(host::readSome(host::StandardInput, bytes, sizeof bytes), 0);
  // Put back before the pipe is closed, so later tests do not find a closed handle as standard
  // input.
  SetStdHandle(STD_INPUT_HANDLE, savedInput);
  CloseHandle(readEnd);
}

TEST(WindowsHost, APipeWhoseReaderHasGoneIsABrokenPipe) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  CloseHandle(readEnd);
  HANDLE savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
  const int error =
      host::writeAll(host::StandardOutput, reinterpret_cast<const unsigned char*>("x\n"), 2);
  // Restored before the checks, so standard output is right again whatever they find.
  SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
  CloseHandle(writeEnd);
  EXPECT_EQ(error, EPIPE);
  EXPECT_EQ(failureForHostError(error, Transfer::Writing), 32) << "the broken pipe of every host";
}

TEST(WindowsHost, AFileHasNoConsoleModesAndTheDefaultSize) {
  InFreshFolder folder;
  bool isDevice = false;
  const int out = host::openForWriting("plain.ki", isDevice);
  ASSERT_GE(out, 0);
  EXPECT_FALSE(host::enterProgramModes(out));
  host::restoreModes();  // nothing saved: nothing to do
  // Zero at first, so the default size can only come from readSize.
  int columns = 0;
  int rows = 0;
  host::readSize(out, columns, rows);
  EXPECT_EQ(columns, 80);
  EXPECT_EQ(rows, 25);
  host::close(out);
}

// What the console's events do, called as the system calls the handler: the closing of the
// window, a logoff and a shutdown cannot be sent under wine, and Ctrl-Break not through a
// terminal.
struct EventCase {
  const char* name;
  DWORD event;
  bool endsTheRun;  // with 255; otherwise the break is set
};

const EventCase eventCases[] = {
    {"CtrlC", CTRL_C_EVENT, false},           {"CtrlBreak", CTRL_BREAK_EVENT, false},
    {"WindowClosed", CTRL_CLOSE_EVENT, true}, {"Logoff", CTRL_LOGOFF_EVENT, true},
    {"Shutdown", CTRL_SHUTDOWN_EVENT, true},
};

void PrintTo(const EventCase& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleEvent : public testing::TestWithParam<EventCase> {};

TEST_P(ConsoleEvent, SetsTheBreakOrEndsTheRunWith255) {
  const EventCase& c = GetParam();
  host::installSignalHandlers("overflow\r\n", 202);
  // The break belongs to the whole process, so one left by an earlier test would make the checks
  // below meaningless.
  host::clearBreak();
  if (c.endsTheRun) {
    // The statement runs in a child process, so its exit does not end the tests, and a break set
    // there would not be seen here.
    EXPECT_EXIT(windows_host::onConsoleEvent(c.event), testing::ExitedWithCode(255), "");
    EXPECT_FALSE(host::breakPending()) << "no break in the process that stays";
  } else {
    // True tells Windows that the event is handled; otherwise its default handler would end the
    // process.
    EXPECT_TRUE(windows_host::onConsoleEvent(c.event));
    EXPECT_TRUE(host::breakPending());
    host::clearBreak();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowsHost, ConsoleEvent, testing::ValuesIn(eventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsHost, AnEventOfNoConsoleIsLeftToTheSystem) {
  // 0x7F is none of the console's events; false passes it on to the next handler.
  EXPECT_FALSE(windows_host::onConsoleEvent(0x7F));
}

}  // namespace
