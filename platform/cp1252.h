#pragma once
// Windows-1252 texts. Every text of the system is one byte per character; literals are
// written readably in UTF-8 source and turned into Windows-1252 bytes at compile time:
//   constexpr std::string_view kTexto = "Instalación"_w;   // 11 bytes, "ó" is 0xF3
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1252 {

// Unicode code points of bytes 0x80..0x9F (the rest of the range is Latin-1).
// The five bytes Windows-1252 leaves undefined map to the C1 control of the same value.
inline constexpr char32_t kAltos[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1 when the code page has none.
constexpr int ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kAltos[i] == cp) return 0x80 + i;
  return -1;
}

// The code point of a Windows-1252 byte.
constexpr char32_t CodePointOf(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kAltos[b - 0x80] : char32_t{b}; }

// A string literal usable as a template argument.
template <std::size_t N>
struct Literal {
  char bytes[N]{};
  consteval Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct Bytes {
  char data[N]{};
  std::size_t size = 0;
};

// Decodes the UTF-8 literal; a character outside Windows-1252 stops the compilation.
template <Literal S>
consteval auto Convert() {
  constexpr std::size_t n = sizeof(S.bytes) - 1;  // without the terminating NUL
  Bytes<n + 1> out;
  for (std::size_t i = 0; i < n;) {
    auto b = static_cast<unsigned char>(S.bytes[i]);
    char32_t cp = 0;
    int more = 0;
    if (b < 0x80)
      cp = b;
    else if ((b & 0xE0) == 0xC0)
      cp = b & 0x1F, more = 1;
    else if ((b & 0xF0) == 0xE0)
      cp = b & 0x0F, more = 2;
    else
      cp = b & 0x07, more = 3;
    ++i;
    for (; more > 0; --more, ++i) cp = (cp << 6) | (static_cast<unsigned char>(S.bytes[i]) & 0x3F);
    const int w = ByteOf(cp);
    if (w < 0) throw "character outside Windows-1252";
    out.data[out.size++] = static_cast<char>(w);
  }
  return out;
}

template <Literal S>
inline constexpr auto kConvertido = Convert<S>();

// Runtime conversions, for what Qt shows, what the locale writes and the host's names.
std::string ToUtf8(std::string_view w1252);

// The text as UTF-16, one code unit per byte (every character of the code page lies in the
// Basic Plane): writes w1252.size() units from `out`, so a caller fills its own string.
void ToUtf16(std::string_view w1252, char16_t* out);

// The character of UTF-8 text that starts at `i`: its code point and its length in bytes.
// Decoding is strict: an overlong form, a surrogate, a code point above U+10FFFF, a stray
// continuation byte or a sequence cut short gives kInvalid, with the length of its longest
// well-formed start (at least 1), so each such stretch counts once.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;
std::size_t NextUtf8(std::string_view utf8, std::size_t i, char32_t& cp);

// Characters without a Windows-1252 byte become '?', as Windows' "A" functions give them.
// Each byte of an invalid stretch stands for the Windows-1252 character of its value (a
// Latin-1 name reads right): such bytes are all 0x80 or above, so an overlong "/" or NUL
// never turns into an ASCII character or NUL.
std::string FromUtf8(std::string_view utf8);

// FromUtf8's text of a host name, or false when a character of it has no Windows-1252
// byte (FromUtf8 would show "?", which names nothing on Windows).
bool NameFromUtf8(std::string_view utf8, std::string& w1252);

// The upper case under which Windows compares names: a-z, à-þ but ÷, ÿ, š, œ and ž.
constexpr char UpperForNames(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<char>(b - 0x20);
  switch (b) {
    case 0xFF: return '\x9F';  // ÿ Ÿ
    case 0x9A: return '\x8A';  // š Š
    case 0x9C: return '\x8C';  // œ Œ
    case 0x9E: return '\x8E';  // ž Ž
    default: return c;
  }
}

}  // namespace cp1252

// "Instalación"_w: the literal's Windows-1252 bytes, with static storage.
template <cp1252::Literal S>
constexpr std::string_view operator""_w() {
  return {cp1252::kConvertido<S>.data, cp1252::kConvertido<S>.size};
}
