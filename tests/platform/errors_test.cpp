#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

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

}  // namespace
