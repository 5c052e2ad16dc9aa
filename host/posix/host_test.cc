// The real host: the terminal, the signals of the run, and the system calls under the file bytes.

#include "host/host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/posix/system_io.h"

namespace {

TEST(TerminalDeathTest, ClosedStandardDescriptorsGetTheNullDevice) {
  // Without this, the first file the program opens would become standard output and receive
  // the run-time report.
  auto closeThenOpen = [] {
    close(0);
    close(1);
    host::openStandardDescriptors();
    struct stat null {};
    struct stat out {};
    stat("/dev/null", &null);
    bool ok = fstat(0, &out) == 0 && out.st_rdev == null.st_rdev && fstat(1, &out) == 0 &&
              out.st_rdev == null.st_rdev && fcntl(2, F_GETFD) != -1;
    int file = open("/dev/zero", O_RDONLY);
    std::_Exit(ok && file > 2 ? 0 : 1);
  };
  EXPECT_EXIT(closeThenOpen(), testing::ExitedWithCode(0), "");
}

TEST(Terminal, SizeDefaultsWhenNoneIsReported) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  int columns = 0;
  int rows = 0;
  host::readSize(pipeEnds[0], columns, rows);
  EXPECT_EQ(columns, 80);
  EXPECT_EQ(rows, 25);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST(Terminal, NoTerminalModesOnAPipe) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_FALSE(host::enterProgramModes(pipeEnds[0]));
  EXPECT_TRUE(host::restoreModes());  // nothing saved: nothing to do
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST(Terminal, WaitingForInput) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // A wait is made only while the break is held.
  host::holdBreak();
  EXPECT_EQ(host::waitForInput(pipeEnds[0], 10), host::Wait::TimedOut);
  ASSERT_EQ(write(pipeEnds[1], "k", 1), 1);
  EXPECT_EQ(host::waitForInput(pipeEnds[0], 10), host::Wait::Ready);
  unsigned char byte = 0;
  EXPECT_EQ(system_io::readSome(pipeEnds[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'k');
  close(pipeEnds[1]);
  EXPECT_EQ(host::waitForInput(pipeEnds[0], 10), host::Wait::Ready) << "the end";
  EXPECT_EQ(system_io::readSome(pipeEnds[0], &byte, 1), 0);
  close(pipeEnds[0]);
  EXPECT_EQ(host::waitForInput(pipeEnds[0], 10), host::Wait::Closed);
  host::releaseBreak();
}

// The interrupt key raises SIGINT before the keys after it are queued: a wait that finds the keys
// may return with the held signal still pending, and the test of the flag lets it in.
TEST(TerminalDeathTest, ABreakHeldBeforeTheKeysIsSeenOnceTheyAreRead) {
  auto breakThenKeys = [] {
    if (std::signal(SIGINT, SIG_DFL) == SIG_ERR) std::_Exit(9);
    host::installSignalHandlers("", 0);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::_Exit(2);
    host::holdBreak();
    if (std::raise(SIGINT) != 0) std::_Exit(8);
    if (write(pipeEnds[1], "\r", 1) != 1) std::_Exit(3);
    if (host::waitForInput(pipeEnds[0], 1000) == host::Wait::TimedOut) std::_Exit(4);
    unsigned char key = 0;
    const bool seen = system_io::readSome(pipeEnds[0], &key, 1) == 1 && host::breakPending();
    std::_Exit(seen ? 0 : 1);
  };
  EXPECT_EXIT(breakThenKeys(), testing::ExitedWithCode(0), "");
}

// Sends `signal` to the calling thread after a while, from a thread that takes no signal itself.
std::thread signalLater(int signal) {
  const pthread_t waiter = pthread_self();
  sigset_t all;
  sigfillset(&all);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread sender([waiter, signal] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(waiter, signal);
  });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return sender;
}

// The break ends every wait with the contract's own result; another signal ends none.
TEST(TerminalDeathTest, TheBreakEndsAWaitWithItsOwnResult) {
  enum class Waiting { Read, Write, Keys, KeysThroughAResume };
  auto waitThenSignal = [](Waiting waiting) {
    host::installSignalHandlers("", 0);
    if (std::signal(SIGCONT, [](int) {}) == SIG_ERR) std::_Exit(9);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::_Exit(2);
    std::thread sender = signalLater(waiting == Waiting::KeysThroughAResume ? SIGCONT : SIGINT);
    bool asPromised = false;
    unsigned char bytes[4096] = {};
    switch (waiting) {
      case Waiting::Read:
        asPromised = host::readSome(pipeEnds[0], bytes, 1) == -host::BreakEnded;
        break;
      case Waiting::Write: {
        // A pipe that nobody reads fills, and the write then waits.
        int error = 0;
        for (int i = 0; i < 64 && error == 0; ++i)
          error = host::writeAll(pipeEnds[1], bytes, sizeof bytes);
        asPromised = error == host::BreakEnded;
        break;
      }
      case Waiting::Keys:
        host::holdBreak();
        asPromised = host::waitForInput(pipeEnds[0], -1) == host::Wait::Break;
        break;
      case Waiting::KeysThroughAResume:
        host::holdBreak();
        asPromised = host::waitForInput(pipeEnds[0], 400) == host::Wait::TimedOut;
        break;
    }
    sender.join();
    std::_Exit(asPromised ? 0 : 1);
  };
  for (Waiting waiting :
       {Waiting::Read, Waiting::Write, Waiting::Keys, Waiting::KeysThroughAResume})
    EXPECT_EXIT(waitThenSignal(waiting), testing::ExitedWithCode(0), "")
        << "wait " << static_cast<int>(waiting);
}

TEST(TerminalDeathTest, AfterTheBreakAWriteGivesWhatGoesAtOnce) {
  // A pipe that nobody reads, full: once the run stops waiting for writes, a write there drops
  // what does not fit instead of waiting; a pipe that has room still takes it.
  auto writeToAFullPipe = [] {
    host::installSignalHandlers("", 0);
    alarm(10);  // a write that waits fails the test by the signal instead of hanging it
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::_Exit(2);
    fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    static unsigned char block[4096] = {};
    while (write(pipeEnds[1], block, sizeof block) > 0) {
    }
    while (write(pipeEnds[1], block, 1) > 0) {
    }
    fcntl(pipeEnds[1], F_SETFL, 0);
    host::stopWaitingForWrites();
    const unsigned char echo[] = {'^', 'C', '\r', '\n'};
    if (host::writeAll(pipeEnds[1], echo, sizeof echo) != 0) std::_Exit(3);
    // Room again: the next write goes out whole.
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    while (read(pipeEnds[0], block, sizeof block) > 0) {
    }
    if (host::writeAll(pipeEnds[1], echo, sizeof echo) != 0) std::_Exit(4);
    unsigned char got[8] = {};
    std::_Exit(read(pipeEnds[0], got, sizeof got) == sizeof echo ? 0 : 5);
  };
  EXPECT_EXIT(writeToAFullPipe(), testing::ExitedWithCode(0), "");
}

// A folder of its own for a test that writes a result file; the path stays for the test's end.
std::string freshFolder() {
  char path[] = "/tmp/host-test-XXXXXX";
  return mkdtemp(path) != nullptr ? path : "";
}

TEST(TerminalDeathTest, AnEndingSignalWaitsForTheResultFilesClose) {
  // SIGTERM raised while a result file is written: the run goes on to the file's close, and ends
  // there with 255, the file whole.
  const std::string folder = freshFolder();
  ASSERT_FALSE(folder.empty());
  const std::string path = folder + "/result.ki";
  auto signalWhileWriting = [&path] {
    host::installSignalHandlers("", 0);
    bool isDevice = true;
    const int file = host::openForWriting(path.c_str(), isDevice);
    if (file < 0 || isDevice) std::_Exit(2);
    if (std::raise(SIGTERM) != 0) std::_Exit(3);
    const unsigned char line[] = {'w', 'h', 'o', 'l', 'e', '\r', '\n'};
    if (host::writeAll(file, line, sizeof line) != 0) std::_Exit(4);
    host::close(file);
    std::_Exit(0);  // the signal was lost
  };
  EXPECT_EXIT(signalWhileWriting(), testing::ExitedWithCode(255), "");
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 7);
  unlink(path.c_str());
  rmdir(folder.c_str());
}

TEST(TerminalDeathTest, ASignalBlockedByTheStarterStaysBlockedAfterAResultFile) {
  const std::string folder = freshFolder();
  ASSERT_FALSE(folder.empty());
  const std::string path = folder + "/result.ki";
  auto writeAResultFile = [&path] {
    sigset_t starter;
    sigemptyset(&starter);
    sigaddset(&starter, SIGUSR1);
    sigprocmask(SIG_BLOCK, &starter, nullptr);
    host::installSignalHandlers("", 0);
    bool isDevice = true;
    const int file = host::openForWriting(path.c_str(), isDevice);
    if (file < 0) std::_Exit(2);
    host::close(file);
    sigset_t now;
    sigprocmask(SIG_BLOCK, nullptr, &now);
    std::_Exit(sigismember(&now, SIGUSR1) == 1 && sigismember(&now, SIGTERM) == 0 ? 0 : 1);
  };
  EXPECT_EXIT(writeAResultFile(), testing::ExitedWithCode(0), "");
  unlink(path.c_str());
  rmdir(folder.c_str());
}

TEST(Terminal, WritesEverythingThroughPartialWrites) {
  // A full non-blocking pipe takes a little at a time; nothing may be lost or repeated.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  std::string sent(1 << 20, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7 % 251);
  std::string received;
  std::thread reader([&] {
    char block[1000];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], block, sizeof block)) > 0) received.append(block, count);
  });
  EXPECT_TRUE(system_io::writeAll(pipeEnds[1], reinterpret_cast<const unsigned char*>(sent.data()),
                                  sent.size()) == 0);
  close(pipeEnds[1]);
  reader.join();
  close(pipeEnds[0]);
  EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

TEST(TerminalDeathTest, WriteToAClosedPipeFailsWithoutKillingTheRun) {
  auto writeToClosedPipe = [] {
    if (std::signal(SIGPIPE, SIG_DFL) == SIG_ERR) std::_Exit(9);
    host::installSignalHandlers("", 0);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::_Exit(2);
    close(pipeEnds[0]);
    const unsigned char byte = 'x';
    std::_Exit(system_io::writeAll(pipeEnds[1], &byte, 1) == EPIPE ? 0 : 1);
  };
  EXPECT_EXIT(writeToClosedPipe(), testing::ExitedWithCode(0), "");
}

// How a signal raised during the run ends it, by how the signal was disposed of at start.
struct SignalCase {
  int signal;
  bool ignoredAtStart;
  int exitCode;  // 0: the run went on
};

void raiseDuringTheRun(const SignalCase& c) {
  if (std::signal(c.signal, c.ignoredAtStart ? SIG_IGN : SIG_DFL) == SIG_ERR) std::_Exit(9);
  host::installSignalHandlers("", 0);
  if (std::raise(c.signal) != 0) std::_Exit(8);
  std::_Exit(host::breakPending() ? 3 : 0);
}

TEST(TerminalDeathTest, EndingSignalsEndTheRunWith255) {
  const SignalCase cases[] = {
      {SIGTERM, false, 255}, {SIGHUP, false, 255},
      {SIGQUIT, false, 255}, {SIGINT, false, 3},  // only the break flag is set
      {SIGHUP, true, 0},                          // nohup: stays ignored
      {SIGINT, true, 0},                          // a background job: stays ignored
      {SIGXFSZ, false, 0},                        // ignored: the write fails instead
  };
  for (const SignalCase& c : cases)
    EXPECT_EXIT(raiseDuringTheRun(c), testing::ExitedWithCode(c.exitCode), "")
        << "signal " << c.signal << (c.ignoredAtStart ? " ignored at start" : "");
}

TEST(TerminalDeathTest, CrashesStillDieByTheirSignal) {
  auto crash = [] {
    if (std::signal(SIGSEGV, SIG_DFL) == SIG_ERR) std::_Exit(9);
    host::installSignalHandlers("", 0);
    if (std::raise(SIGSEGV) != 0) std::_Exit(8);
    std::_Exit(0);
  };
  EXPECT_EXIT(crash(), testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
