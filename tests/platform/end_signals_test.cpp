// The end signals: caught, remembered, and announced on the pipe.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "platform/end_signals.h"

namespace {

void CadaSenal() {
  const int fd = plat::CatchEndSignals();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(plat::CatchEndSignals(), fd);
  EXPECT_FALSE(plat::EndRequested());
  for (int senal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(senal);
    ASSERT_EQ(std::raise(senal), 0);  // the process lives on
    EXPECT_TRUE(plat::EndRequested());
    pollfd espera{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&espera, 1, 0), 1);
    char bytes[16];
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 1);
  }
}

// The flag cannot be cleared, so the signals are raised in a child: the tests that run
// after this one in the same process (a picture's decode) see no end requested.
TEST(EndSignalsDeathTest, EachSignalSetsTheFlagAndWakesThePipe) {
  EXPECT_EXIT(
      {
        CadaSenal();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
