#include "cp1252.h"

namespace cp1252 {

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

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    bool valid = more >= 0 && i + more < utf8.size();
    char32_t cp = more <= 0 ? b : (b & (0x3F >> more));
    for (int k = 1; valid && k <= more; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {  // stray or truncated sequence: keep the byte as it is
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const int w = ByteOf(cp);
    out += w < 0 ? '?' : static_cast<char>(w);
    i += more + 1;
  }
  return out;
}

}  // namespace cp1252
