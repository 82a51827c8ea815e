#include "platform/cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// The UTF-16 unit of every byte, looked up once per character of each list line shown.
constexpr std::array<char16_t, 256> kUtf16 = [] {
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<char16_t>(CodePointOf(static_cast<unsigned char>(b)));
  return table;
}();

// FromUtf8 into `out`; with `whole`, false at the first character the code page lacks.
bool Decode(std::string_view utf8, std::string& out, bool whole) {
  out.clear();
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp;
    const std::size_t n = NextUtf8(utf8, i, cp);
    if (cp == kInvalid) {
      out.append(utf8.substr(i, n));
    } else if (const int w = ByteOf(cp); w >= 0) {
      out += static_cast<char>(w);
    } else if (whole) {
      return false;
    } else {
      out += '?';
    }
    i += n;
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view w1252) {
  std::string out;
  out.reserve(w1252.size() + w1252.size() / 8);
  for (char c : w1252) {
    const char32_t cp = CodePointOf(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

void ToUtf16(std::string_view w1252, char16_t* out) {
  for (const char c : w1252) *out++ = kUtf16[static_cast<unsigned char>(c)];
}

std::size_t NextUtf8(std::string_view utf8, std::size_t i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(utf8[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  // The lead byte fixes the length and the range of the first continuation byte, which
  // shuts out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
  std::size_t more = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    more = 1, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    more = 2, cp = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    more = 3, cp = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    cp = kInvalid;
    return 1;
  }
  for (std::size_t k = 1; k <= more; ++k) {
    const auto c = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
    if (c < low || c > high) {
      cp = kInvalid;
      return k;
    }
    cp = (cp << 6) | (c & 0x3F);
    low = 0x80, high = 0xBF;
  }
  return more + 1;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  Decode(utf8, out, false);
  return out;
}

bool NameFromUtf8(std::string_view utf8, std::string& w1252) { return Decode(utf8, w1252, true); }

}  // namespace cp1252
