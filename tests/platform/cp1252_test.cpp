#include "platform/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, LiteralsAreOneBytePerCharacter) {
  static_assert("Instalación"_w.size() == 11);
  EXPECT_EQ("°C ñ€"_w,
            "\xB0"
            "C \xF1\x80");
}

TEST(Cp1252, RoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1252::FromUtf8(cp1252::ToUtf8(all)), all);
  EXPECT_EQ(cp1252::FromUtf8("\xE2\x82\xAC \xE4\xB8\xAD"), "\x80 ?");
}

// Qt's texts: one UTF-16 unit per byte, the character that UTF-8 gives too, and nothing
// written past the text.
TEST(Cp1252, EveryByteIsOneUtf16Unit) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::u16string units(all.size() + 1, u'#');
  cp1252::ToUtf16(all, units.data());
  EXPECT_EQ(units.back(), u'#');

  const std::string utf8 = cp1252::ToUtf8(all);
  std::size_t k = 0;
  for (std::size_t i = 0; i < utf8.size(); ++k) {
    char32_t cp;
    i += cp1252::NextUtf8(utf8, i, cp);
    EXPECT_EQ(char32_t{units[k]}, cp) << "byte " << k;
  }
  EXPECT_EQ(k, all.size());
  EXPECT_EQ(units.substr(0xF1, 1) + units.substr(0x80, 1) + units.substr(0x81, 1) + units.substr(0x9F, 1),
            u"\u00F1\u20AC\u0081\u0178");
}

// Host texts decode strictly: each byte of an invalid stretch stays the Windows-1252
// character of its value (all 0x80 or above), so it never turns into an ASCII character or
// NUL, whatever it would spell when read loosely. A host name decodes alike, unless it
// holds a character the code page lacks.
TEST(Cp1252, InvalidUtf8NeverBecomesAscii) {
  const struct {
    const char* utf8;
    const char* w1252;
    bool name;  // a name with every character shown
  } cases[] = {
      {"Instalaci\xC3\xB3n", "Instalaci\xF3n", true},
      {"a\xC0\xAF"
       "b",
       "a\xC0\xAF"
       "b",
       true},                                          // overlong "/"
      {"\xC0\xAE\xC0\xAE", "\xC0\xAE\xC0\xAE", true},  // overlong ".."
      {"x\xC0\x80y", "x\xC0\x80y", true},              // overlong NUL
      {"\xE0\x80\xAF", "\xE0\x80\xAF", true},          // three-byte overlong "/"
      {"\xED\xA0\x80z", "\xED\xA0\x80z", true},        // a surrogate
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", true},  // above U+10FFFF
      {"\xE2\x82"
       "A",
       "\xE2\x82"
       "A",
       true},                                      // cut short
      {"Instalaci\xF3n", "Instalaci\xF3n", true},  // Latin-1
      {"\xF0\x9F\x98\x80!", "?!", false},          // a character outside the code page
  };
  for (const auto& [utf8, w1252, name] : cases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(cp1252::FromUtf8(utf8), w1252);
    std::string shown;
    EXPECT_EQ(cp1252::NameFromUtf8(utf8, shown), name);
    if (name) {
      EXPECT_EQ(shown, w1252);
    }
  }
  char32_t cp;  // each invalid stretch is one step of the decoder
  EXPECT_EQ(cp1252::NextUtf8("\xE2\x82"
                             "A",
                             0, cp),
            2u);
  EXPECT_EQ(cp, cp1252::kInvalid);
  EXPECT_EQ(cp1252::NextUtf8("\xC0\xAF", 0, cp), 1u);
  EXPECT_EQ(cp1252::NextUtf8("\xE2\x82\xAC", 0, cp), 3u);
  EXPECT_EQ(cp, U'\u20AC');
}

TEST(Cp1252, NamesCompareUnderTheUpperCaseOfWindows) {
  const std::string lower = "az\xE0\xE9\xF1\xFE\xFF\x9A\x9C\x9E";  // a z à é ñ þ ÿ š œ ž
  const std::string upper = "AZ\xC0\xC9\xD1\xDE\x9F\x8A\x8C\x8E";  // A Z À É Ñ Þ Ÿ Š Œ Ž
  std::string folded;
  for (char c : lower + upper) folded += cp1252::UpperForNames(c);
  EXPECT_EQ(folded, upper + upper);
  for (const char c : std::string("\xF7\xDF\xB5\xAA[`{"))  // ÷ ß µ ª and the neighbours of letters
    EXPECT_EQ(cp1252::UpperForNames(c), c);
}
