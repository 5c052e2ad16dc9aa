#include "base/host_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct HostErrorCase {
  int errorNumber;
  std::uint16_t onReading;
  std::uint16_t onWriting;
};

const HostErrorCase hostErrors[] = {
    {ENOENT, 2, 2},
    {ENOTDIR, 3, 3},
    {ELOOP, 3, 3},
    {ENAMETOOLONG, 3, 3},
    {EMFILE, 4, 4},
    {ENFILE, 4, 4},
    {EACCES, 5, 5},
    {EPERM, 5, 5},
    {EISDIR, 5, 5},
    {ENOSPC, 101, 101},
#ifdef EDQUOT
    {EDQUOT, 101, 101},
#endif
    // A file beyond the size limit (SIGXFSZ is ignored) reads to a user as a full disk.
    {EFBIG, 101, 101},
    {EROFS, 150, 150},
    {EIO, 161, 160},
    // Others below 100 keep their own number.
    {EBADF, EBADF, EBADF},
    {EINVAL, EINVAL, EINVAL},
    {EPIPE, EPIPE, EPIPE},
    // Nothing else may pass for one of the layer's own failures.
    {0, 162, 162},
    {-1, 162, 162},
    {100, 162, 162},
    {106, 162, 162},
#ifdef EHWPOISON  // Linux's last
    {EHWPOISON, 162, 162},
#endif
};

TEST(HostErrorTest, GivesTheFailureNumberOfEachError) {
  for (const HostErrorCase& each : hostErrors) {
    SCOPED_TRACE(each.errorNumber);
    EXPECT_EQ(failureForHostError(each.errorNumber, Transfer::Reading), each.onReading);
    EXPECT_EQ(failureForHostError(each.errorNumber, Transfer::Writing), each.onWriting);
  }
}

}  // namespace
