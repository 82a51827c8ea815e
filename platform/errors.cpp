#include "platform/errors.h"

#include <cerrno>
#include <new>
#include <utility>

namespace plat {
namespace {

std::string InOutMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

}  // namespace

EInOutError::EInOutError(int code) : Error(InOutMessage(code)), code_(code) {}

int InOutCodeOf(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
    case ENXIO: return 5;  // a pipe that nobody reads, a device that is not there
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return 101;
    // Any other host error (EIO, EBADF, ENETDOWN ...) keeps its errno above 1000: the raw
    // value would read as a named code (EIO is 5, "File access denied"), and the
    // offset keeps it recognisable in "I/O error %d".
    default: return 1000 + errnoValue;
  }
}

void ThrowInOutErrorFromErrno(int errnoValue) { throw EInOutError(InOutCodeOf(errnoValue)); }

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}

EFCreateError::EFCreateError(std::string_view fileName) : Error("Cannot create file " + std::string(fileName)) {}
EFOpenError::EFOpenError(std::string_view fileName) : Error("Cannot open file " + std::string(fileName)) {}

EJpegError::EJpegError(int messageNumber) : Error("JPEG error #" + std::to_string(messageNumber)) {}

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::bad_alloc&) {
    return std::string(kOutOfMemory);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(kUnknownError);
  }
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace plat
