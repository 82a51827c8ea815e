#pragma once
// Dates and times as the user's regional settings write them (LC_TIME, read from the
// environment once, independently of the process locale), as Windows-1252 text.
#include <ctime>
#include <string>
#include <string_view>

namespace plat {

// Today's date in the user's short date format (%x) and the time in the long time
// format (%X), from the local clock.
std::string ShortDateText(std::time_t t = std::time(nullptr));
std::string LongTimeText(std::time_t t = std::time(nullptr));

// A date in a fixed "dd/mm/yyyy" pattern of the class library (d, dd, m, mm, yy, yyyy;
// other characters are copied), for the launcher's own date format.
std::string FormatDate(std::string_view pattern, std::time_t t = std::time(nullptr));

}  // namespace plat
