// The Windows error table.
#include "host/windows_error.h"

namespace host {
namespace {

// The Windows error numbers the table names.
constexpr std::uint32_t FileNotFound = 2, PathNotFound = 3, TooManyOpenFiles = 4, AccessDenied = 5,
                        InvalidHandle = 6, WriteProtect = 19, GeneralFailure = 31,
                        SharingViolation = 32, LockViolation = 33, HandleDiskFull = 39,
                        BrokenPipe = 109, DiskFull = 112, InvalidName = 123, BadPathName = 161,
                        FileNameTooLong = 206, NoData = 232;

}  // namespace

IoCode CodeForWindowsError(std::uint32_t error, Request request) {
  switch (error) {
    case FileNotFound:
    case PathNotFound:
    case TooManyOpenFiles:
    case AccessDenied:
    case InvalidHandle:
      return static_cast<IoCode>(error);  // the DOS numbers, with the DOS meaning
    case InvalidName:
    case FileNameTooLong:
    case BadPathName:
      return Code::PathNotFound;
    case DiskFull:
    case HandleDiskFull:
      return Code::DiskWriteShort;
    case BrokenPipe:
    case NoData:
    case SharingViolation:
    case LockViolation:
      return Code::AccessDenied;
    default:
      break;
  }
  if (error >= WriteProtect && error <= GeneralFailure) {
    return static_cast<IoCode>(Code::CriticalDeviceError + (error - WriteProtect));
  }
  (void)request;  // every other failure, of any request, is "access denied"
  return Code::AccessDenied;
}

}  // namespace host
