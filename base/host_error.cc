#include "base/host_error.h"

#include <cerrno>

#include "base/failure.h"

std::uint16_t failureForHostError(int errorNumber, Transfer direction) {
  switch (errorNumber) {
    case ENOENT:
      return failure::FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return failure::PathNotFound;
    case EMFILE:
    case ENFILE:
      return failure::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return failure::AccessDenied;
    case ENOSPC:
#ifdef EDQUOT  // not every C library has quotas
    case EDQUOT:
#endif
    // Beyond the file-size limit: to a user, as good as a full disk.
    case EFBIG:
      return failure::DiskWrite;
    case EROFS:
      return failure::WriteProtected;
    case EIO:
      return direction == Transfer::Reading ? failure::ReadFault : failure::WriteFault;
    default:
      // Low numbers cannot be mistaken for the layer's own failures (101 and up).
      if (errorNumber > 0 && errorNumber < 100) return static_cast<std::uint16_t>(errorNumber);
      return failure::GeneralFailure;
  }
}
