#pragma once
// What the class library's application object kept for the launcher: its title, the
// process-wide date format and the default error box.
#include <QString>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/errors.h"

namespace Application {

// The application title (Windows-1252): the caption of the default error box.
extern std::string Title;

// The default error box: error icon, the title as caption, the error's message with "."
// appended when its last character sorts after ".". Modal; returns once confirmed.
void ShowException(const std::exception& error);

// Runs a handler; an error that escapes it is shown by the default error box and the
// program goes on.
template <class Handler>
void Protected(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::bad_alloc&) {
    ShowException(std::runtime_error(std::string(plat::kOutOfMemory)));
  } catch (const std::exception& error) {
    ShowException(error);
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

// A Windows-1252 text for a Qt widget.
QString Texto(std::string_view w1252);
