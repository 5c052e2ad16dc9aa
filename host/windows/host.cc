// The Windows host's file bytes, standard handles and process end; the console is in
// console.cc, the interrupt keys and crashes in signals.cc.
//
// Handles are small numbers as on every host: 0, 1 and 2 the standard handles, then the files the
// host opened, from a fixed table; names are UTF-8 and opened by their UTF-16 form.

#include <windows.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "host/host.h"
#include "host/windows/windows_host.h"

namespace {

constexpr int FirstFileHandle = 3;
constexpr int HandleCount = 64;
std::array<HANDLE, HandleCount> openFiles{};

// Standard output was not given at start: writes to it fail (EBADF).
bool standardOutputMissing = false;

// The longest name a text file has, and then some.
constexpr int NameCapacity = 260;

// The name as Windows takes it; false when it is no UTF-8 or too long.
bool wideName(const char* name, std::array<wchar_t, NameCapacity>& wide) {
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.data(), NameCapacity);
  return length > 0;
}

int keepOpened(HANDLE opened) {
  for (int handle = FirstFileHandle; handle < HandleCount; ++handle) {
    if (openFiles[handle] == nullptr) {
      openFiles[handle] = opened;
      return handle;
    }
  }
  CloseHandle(opened);
  return -EMFILE;
}

int giveUp(HANDLE opened, int error) {
  CloseHandle(opened);
  return -error;
}

DWORD attributesOf(HANDLE opened) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(opened, &information) ? information.dwFileAttributes : 0;
}

// Which file a disk file is, whatever name or link it was opened by.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

bool identify(HANDLE opened, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(opened) != FILE_TYPE_DISK || !GetFileInformationByHandle(opened, &information))
    return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
              information.nFileIndexLow};
  return true;
}

// The disk files the run has opened for reading: no result file may be one of them. The programs
// read at most four; more are not told apart.
constexpr int MaxInputs = 16;
std::array<FileIdentity, MaxInputs> inputs{};
int inputCount = 0;

bool isInput(const FileIdentity& file) {
  for (int each = 0; each < inputCount; ++each)
    if (inputs[each] == file) return true;
  return false;
}

bool isDirectory(HANDLE opened) {
  return (attributesOf(opened) & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// At most this much in one system call: the calls count in DWORD.
constexpr std::size_t LargestTransfer = 1u << 30;

}  // namespace

namespace windows_host {

HANDLE systemHandleOf(int handle) {
  switch (handle) {
    case host::StandardInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case host::StandardOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case host::StandardError:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      if (handle >= FirstFileHandle && handle < HandleCount) return openFiles[handle];
      return nullptr;
  }
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_GEN_FAILURE:
      // A device fault: a read fault or a write fault by the direction of the transfer.
      return EIO;
    // The reader of a pipe has gone (wine reports a pipe no longer connected): the broken pipe
    // of every host.
    case ERROR_BROKEN_PIPE:
    case ERROR_BAD_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    // Symbolic links that lead back to themselves: a path that cannot be resolved.
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      // No errno value: a general failure of the device (host_error.h).
      return 0x7FFF;
  }
}

}  // namespace windows_host

namespace host {

int openForReading(const char* name) {
  std::array<wchar_t, NameCapacity> wide;
  if (!wideName(name, wide)) return -ENOENT;
  // Others may read and write it meanwhile, as an editor that holds it open does.
  HANDLE opened = CreateFileW(wide.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return -windows_host::errnoOf(GetLastError());
  if (isDirectory(opened)) return giveUp(opened, EISDIR);
  FileIdentity file;
  if (identify(opened, file) && inputCount < MaxInputs && !isInput(file))
    inputs[inputCount++] = file;
  return keepOpened(opened);
}

int openForWriting(const char* name, bool& isDevice) {
  std::array<wchar_t, NameCapacity> wide;
  if (!wideName(name, wide)) return -ENOENT;
  // Opened as it is, or created: a read-only file or a directory is refused (access denied) and
  // left untouched; only a disk file that could be opened is emptied.
  HANDLE opened = CreateFileW(wide.data(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return -windows_host::errnoOf(GetLastError());
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  const DWORD attributes = attributesOf(opened);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return giveUp(opened, EISDIR);
  // A read-only file stays untouched even where the system lets it be opened for writing (an
  // administrator's rights, wine run by root).
  if (existed && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return giveUp(opened, EACCES);
  const bool disk = GetFileType(opened) == FILE_TYPE_DISK;
  // The input itself under another name (a hard or symbolic link): refused, the input untouched.
  FileIdentity file;
  if (disk && existed && identify(opened, file) && isInput(file)) return giveUp(opened, EACCES);
  if (disk && existed && !SetEndOfFile(opened))
    return giveUp(opened, windows_host::errnoOf(GetLastError()));
  isDevice = !disk;
  return keepOpened(opened);
}

long readSome(int handle, unsigned char* bytes, std::size_t capacity) {
  if (handle == windows_host::ConsoleHandle) return windows_host::readConsoleKeys(bytes, capacity);
  HANDLE file = windows_host::systemHandleOf(handle);
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return -EBADF;
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(capacity < LargestTransfer ? capacity : LargestTransfer);
  if (ReadFile(file, bytes, wanted, &got, nullptr)) return static_cast<long>(got);
  const DWORD error = GetLastError();
  // The writer of a pipe has closed it: the end of the input.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -windows_host::errnoOf(error);
}

int writeAll(int handle, const unsigned char* bytes, std::size_t count) {
  if (handle == StandardOutput && standardOutputMissing) return EBADF;
  if (handle == windows_host::ConsoleHandle)
    return windows_host::writeConsoleText(nullptr, bytes, count);
  HANDLE file = windows_host::systemHandleOf(handle);
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return EBADF;
  // A standard handle on the console shows the UTF-8 as characters, whatever its code page.
  if (handle < FirstFileHandle && isConsole(file))
    return windows_host::writeConsoleText(file, bytes, count);
  while (count > 0) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(count < LargestTransfer ? count : LargestTransfer);
    if (!WriteFile(file, bytes, chunk, &written, nullptr))
      return windows_host::errnoOf(GetLastError());
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= written;
  }
  return 0;
}

int close(int handle) {
  if (handle < FirstFileHandle || handle >= HandleCount || openFiles[handle] == nullptr)
    return EBADF;
  HANDLE file = openFiles[handle];
  openFiles[handle] = nullptr;
  return CloseHandle(file) ? 0 : windows_host::errnoOf(GetLastError());
}

void openStandardDescriptors() {
  // A process started without them (a scheduled task, a program of the desktop) reads its line
  // from the null device instead; what it writes to a standard output it was not given fails,
  // as nothing written there reaches anyone.
  const DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (DWORD which : standard) {
    HANDLE present = GetStdHandle(which);
    if (present != nullptr && present != INVALID_HANDLE_VALUE) continue;
    if (which == STD_OUTPUT_HANDLE) standardOutputMissing = true;
    HANDLE null =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(which, null);
  }
}

// The console is written in UTF-16 from the screen's UTF-8, whatever locale a variable names:
// the screen's codeset is UTF-8, as with no locale variable set.
const char* localeVariable(const char*) {
  return nullptr;
}

bool environmentCodeset(char* codeset, std::size_t capacity) {
  static constexpr char utf8[] = "UTF-8";
  if (capacity < sizeof utf8) return false;
  for (std::size_t i = 0; i < sizeof utf8; ++i) codeset[i] = utf8[i];
  return true;
}

// Windows programs answer "/?" with their usage, and the zip carries the manual pages as HTML
// beside the programs.
CommandLineHabits commandLineHabits() {
  return {.slashQuestionAsksForHelp = true, .manualPagesAsHtml = true};
}

void endProcess(int status) {
  // A run that ends without its closing line in a console window of its own would close the
  // window with its report.
  if (status != 0) windows_host::keepOwnWindowOpen(status);
  std::exit(status);
}

}  // namespace host
