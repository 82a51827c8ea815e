#pragma once
// Case-insensitive lookup of a name in a host folder, at a cost that does not grow with the
// folder: each folder's names are read once and kept up to date from the kernel's reports
// of every creation, deletion and rename in it (inotify). A report only names an entry to
// ask the folder about before its next answer, so reports whose order would mislead (the
// four of a swap) change nothing a fresh read would not show. When reports are lost (the
// kernel's queue overflowed), nothing kept is trusted: every folder is read again at its
// next lookup, under a new watch. No descriptor of a folder is held between lookups.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The entry of the host folder `folder` ("" is the current folder) whose name equals the
// Windows-1252 `name` as Windows compares names (cp1252::UpperForNames); of several, the
// one first in byte order, so the choice does not depend on the folder's order. A host name
// compares as WindowsName shows it (cp1252::FromUtf8: each byte of a stretch that is not
// valid UTF-8 stands for the Windows-1252 character of its value), so a legacy Latin-1
// name is found by the name it is shown as; one holding a character outside Windows-1252
// shows a "?" and matches no name. False when there is none or the folder cannot be read.
bool FindIgnoringCase(const std::string& folder, std::string_view name, std::string& found);

// The same lookup in the folder that the open descriptor `folder` names (O_PATH or
// O_RDONLY | O_DIRECTORY), at a cost that does not depend on how deep the folder lies. The
// descriptor stays the caller's: it is neither kept nor closed.
bool FindIgnoringCaseAt(int folder, std::string_view name, std::string& found);

// The most folders whose names are kept (each holds a kernel watch, a limited resource);
// beyond it the least recently used is forgotten. With 0 every lookup reads the folder
// whole, as when the kernel refuses a watch. Returns the previous limit.
std::size_t SetFolderIndexLimit(std::size_t folders);

}  // namespace plat
