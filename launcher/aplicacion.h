#pragma once
// What the class library's application object kept for the launcher: its title, the
// process-wide date format and the default error box.
#include <QString>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Application {

// The application title (Windows-1252): the caption of the default error box.
extern std::string Title;

// The default error box: error icon, the title as caption, the error's message
// (plat::ExceptionMessage) with "." appended when its last character sorts after ".".
// Modal; returns once confirmed. Once an end signal has arrived nobody is left to confirm
// it: the box's text goes to stderr (UTF-8, one line) instead, and it returns at once.
void ShowException(std::exception_ptr error);

// Runs a handler; whatever escapes it is shown by the default error box and the program
// goes on: Qt must not see an exception pass through its event loop.
template <class Handler>
void Protected(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

}  // namespace Application

// The process-wide date format. An empty short date format is the user's own.
namespace FormatSettings {
extern char DateSeparator;
extern std::string ShortDateFormat;
// Today's date in the short date format (the pattern's "/" is the date separator).
std::string DateText();
}  // namespace FormatSettings

// A Windows-1252 text for a Qt widget (every byte is one character of the Basic Plane).
QString Texto(std::string_view w1252);
