#include "platform/clock_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/cp1252.h"

namespace plat {
namespace {

struct TimeLocale {
  locale_t locale;
  bool utf8;
};

// The user's time formats, taken from the environment once; the process locale stays "C".
const TimeLocale& UserTimeLocale() {
  static const TimeLocale user = [] {
    locale_t loc = ::newlocale(LC_TIME_MASK, "", locale_t{});
    if (loc == locale_t{}) loc = ::newlocale(LC_TIME_MASK, "C", locale_t{});  // not installed
    return TimeLocale{loc, std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0};
  }();
  return user;
}

std::string Format(const char* format, std::time_t t) {
  const TimeLocale& user = UserTimeLocale();
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buf[256];
  const std::size_t n = ::strftime_l(buf, sizeof buf, format, &tm, user.locale);
  const std::string_view text(buf, n);
  return user.utf8 ? cp1252::FromUtf8(text) : std::string(text);
}

void AppendNumber(std::string& out, int value, int digits) {
  const std::string n = std::to_string(value);
  if (static_cast<int>(n.size()) < digits) out.append(static_cast<std::size_t>(digits) - n.size(), '0');
  out += n;
}

// Length of the run of `letter` (either case) at the start of `s`.
std::size_t RunOf(std::string_view s, char letter) {
  std::size_t n = 0;
  while (n < s.size() && (s[n] | 0x20) == letter) ++n;
  return n;
}

}  // namespace

std::string ShortDateText(std::time_t t) { return Format("%x", t); }
std::string LongTimeText(std::time_t t) { return Format("%X", t); }

std::string FormatDate(std::string_view pattern, std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  const int year = tm.tm_year + 1900;
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::string_view rest = pattern.substr(i);
    const char c = static_cast<char>(rest[0] | 0x20);
    if (c == 'd' || c == 'm') {
      const int digits = RunOf(rest, c) >= 2 ? 2 : 1;
      AppendNumber(out, c == 'd' ? tm.tm_mday : tm.tm_mon + 1, digits);
      i += static_cast<std::size_t>(digits);
    } else if (c == 'y' && RunOf(rest, 'y') >= 4) {
      AppendNumber(out, year, 4);
      i += 4;
    } else if (c == 'y' && RunOf(rest, 'y') >= 2) {
      AppendNumber(out, year % 100, 2);
      i += 2;
    } else {
      out += rest[0];
      ++i;
    }
  }
  return out;
}

}  // namespace plat
