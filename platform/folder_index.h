#pragma once
// Case-insensitive lookup of a name in a host folder, at a cost that does not grow with the
// folder: each folder's names are read once and kept up to date from the kernel's reports
// of every creation, deletion and rename in it (inotify).
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The entry of the host folder `folder` ("" is the current folder) whose name equals the
// Windows-1252 `name` as Windows compares names (cp1252::UpperForNames); of several, the
// one first in byte order, so the choice does not depend on the folder's order. Host names
// that are not valid UTF-8 of Windows-1252 characters match only as written. False when
// there is none or the folder cannot be read.
bool FindIgnoringCase(const std::string& folder, std::string_view name, std::string& found);

// The most folders whose names are kept (each holds a kernel watch, a limited resource);
// beyond it the least recently used is forgotten. With 0 every lookup reads the folder
// whole, as when the kernel refuses a watch. Returns the previous limit.
std::size_t SetFolderIndexLimit(std::size_t folders);

}  // namespace plat
