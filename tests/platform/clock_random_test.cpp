#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "platform/clock_text.h"
#include "platform/random.h"

namespace {

// The locale and time zone are pinned before the first date text is made: the user's
// time formats are read from the environment once per process.
class PinnedClock : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};
const auto* const kPinned = ::testing::AddGlobalTestEnvironment(new PinnedClock);

constexpr std::time_t k2021_11_09_100239 = 1636452159;
constexpr std::time_t k2024_03_05_070809 = 1709622489;

TEST(ClockText, ShortDateAndLongTimeFollowTheLocale) {
  EXPECT_EQ(plat::ShortDateText(k2021_11_09_100239), "11/09/21");  // %x of the C locale
  EXPECT_EQ(plat::LongTimeText(k2021_11_09_100239), "10:02:39");   // %X
  EXPECT_EQ(plat::LongTimeText(k2024_03_05_070809), "07:08:09");
}

TEST(ClockText, FormatDateTakesTheClassLibraryTokens) {
  const struct {
    const char* pattern;
    std::time_t t;
    const char* expected;
  } cases[] = {
      {"dd/mm/yyyy", k2024_03_05_070809, "05/03/2024"},
      {"d/m/yy", k2024_03_05_070809, "5/3/24"},
      {"d/m/yy", k2021_11_09_100239, "9/11/21"},
      {"DD-MM-YYYY", k2021_11_09_100239, "09-11-2021"},
      {"yyyy.mm.dd (h x)", k2021_11_09_100239, "2021.11.09 (h x)"},
      {"", k2021_11_09_100239, ""},
  };
  for (const auto& [pattern, t, expected] : cases) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(plat::FormatDate(pattern, t), expected);
  }
}

TEST(Random, StaysInRangeAndTheSeamReplacesIt) {
  plat::Randomize();
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(plat::Random(10));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  plat::SetRandomForTesting([](int range) { return range - 1; });
  plat::Randomize();
  EXPECT_EQ(plat::Random(100), 99);
  plat::SetRandomForTesting(nullptr);
  EXPECT_LT(plat::Random(1), 1);
}

}  // namespace
