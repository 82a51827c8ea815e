#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <new>
#include <stdexcept>

namespace {

TEST(Errors, ErrnoValuesGiveTheRuntimeCodes) {
  const struct {
    int errnoValue;
    int code;
    const char* message;
  } cases[] = {
      {ENOENT, 2, "File not found"},
      {ENOTDIR, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EISDIR, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},
      {EFBIG, 101, "Disk full"},
      // Host errors without a nearest code never read as one of the named codes.
      {EIO, 1005, "I/O error 1005"},
      {ENETDOWN, 1100, "I/O error 1100"},
  };
  for (const auto& [errnoValue, code, message] : cases) {
    SCOPED_TRACE(errnoValue);
    try {
      plat::ThrowInOutErrorFromErrno(errnoValue);
    } catch (const plat::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), code);
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST(Errors, ErrorBoxAddsAFullStopAfterCharactersAboveIt) {
  EXPECT_EQ(plat::ErrorBoxText("File not found"), "File not found.");
  EXPECT_EQ(plat::ErrorBoxText("Cannot open file pa1.jpg"), "Cannot open file pa1.jpg.");
  EXPECT_EQ(plat::ErrorBoxText("I/O error 1005"), "I/O error 1005.");  // '5' sorts after '.'
  EXPECT_EQ(plat::ErrorBoxText("Listo."), "Listo.");
  EXPECT_EQ(plat::ErrorBoxText("Error!"), "Error!");
  EXPECT_EQ(plat::ErrorBoxText(""), "");
}

// What the box says of whatever a handler lets out: one rule for both programs.
TEST(Errors, EveryCaughtErrorHasAMessage) {
  struct Unrelated {};
  const struct {
    const char* name;
    std::exception_ptr error;
    const char* message;
  } cases[] = {
      {"out of memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
      {"too large an array", std::make_exception_ptr(std::bad_array_new_length()), "Out of memory"},
      {"runtime error", std::make_exception_ptr(plat::EInOutError(2)), "File not found"},
      {"standard error", std::make_exception_ptr(std::logic_error("vector")), "vector"},
      {"anything else", std::make_exception_ptr(Unrelated{}), "Unknown error"},
      {"a number", std::make_exception_ptr(42), "Unknown error"},
  };
  for (const auto& [name, error, message] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::ExceptionMessage(error), message);
  }
}

}  // namespace
