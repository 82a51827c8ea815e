#include "cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, LiteralsAreOneBytePerCharacter) {
  static_assert("Instalación"_w.size() == 11);
  EXPECT_EQ("°C ñ€"_w, "\xB0" "C \xF1\x80");
}

TEST(Cp1252, RoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1252::FromUtf8(cp1252::ToUtf8(all)), all);
  EXPECT_EQ(cp1252::FromUtf8("\xE2\x82\xAC \xE4\xB8\xAD"), "\x80 ?");
}
