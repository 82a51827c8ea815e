#pragma once
// The errors the runtime and the class library raised, each with its exact message.
// Every one derives from Error; an error that escapes a handler is shown by the
// default error box (ErrorBoxText of its ExceptionMessage) and the program goes on.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Input/output error of the text files: 2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of file",
// 101 "Disk full", 106 "Invalid numeric input", any other code "I/O error %d".
class EInOutError : public Error {
 public:
  explicit EInOutError(int code);
  int ErrorCode() const { return code_; }

 private:
  int code_;
};

// The system's code for a file that another writer holds: "I/O error 32".
inline constexpr int kSharingViolation = 32;

// Windows' code for a name it refuses (a component with < > : " | ? * or a control
// character): "I/O error 123".
inline constexpr int kInvalidName = 123;

// The runtime code for an errno value (ENOENT 2, EMFILE 4, EACCES 5, ENOSPC 101 ...);
// an errno without a nearest code gives 1000 + errno ("I/O error 1005" for EIO).
int InOutCodeOf(int errnoValue);
[[noreturn]] void ThrowInOutErrorFromErrno(int errnoValue);

// Arithmetic errors of extended-precision computations.
class EMathError : public Error {
 public:
  using Error::Error;
};
class EZeroDivide : public EMathError {  // "Floating point division by zero"
 public:
  EZeroDivide();
};
class EInvalidOp : public EMathError {  // "Invalid floating point operation"
 public:
  EInvalidOp();
};
class EOverflow : public EMathError {  // "Floating point overflow"
 public:
  EOverflow();
};

// Class library stream errors: "Cannot create file %s", "Cannot open file %s".
class EFCreateError : public Error {
 public:
  explicit EFCreateError(std::string_view fileName);
};
class EFOpenError : public Error {
 public:
  explicit EFOpenError(std::string_view fileName);
};

// A fatal libjpeg error: "JPEG error #%d" with the library's message number.
class EJpegError : public Error {
 public:
  explicit EJpegError(int messageNumber);
};

// The runtime's message for running out of memory (std::bad_alloc), shown like any
// other error.
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// What the default error box says of anything thrown out of a handler that is not an
// exception of the standard library's kind.
inline constexpr std::string_view kUnknownError = "Unknown error";

// The message of a caught error (std::current_exception() in a catch (...)): kOutOfMemory
// for std::bad_alloc, what() for any other std::exception, kUnknownError for anything else.
std::string ExceptionMessage(std::exception_ptr error);

// The default error box's text: the message with "." appended when its last
// character sorts after "." (so "File not found" shows as "File not found.").
std::string ErrorBoxText(std::string_view message);

}  // namespace plat
