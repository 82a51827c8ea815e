#pragma once
// How Windows takes a name, stated once for every reader of names (CheckedHostPath and the
// command line's NamePrefixes): which characters it refuses, and which it drops from the
// end of the last component.
#include <cstddef>
#include <string_view>

namespace plat {

// "X:" at the start, X a letter.
bool HasDrive(std::string_view name);

// Windows refuses < > : " | ? * and every control character (NUL included) in a name.
bool RefusedInNames(char c);
bool Refused(std::string_view component);

// Windows' path normalization drops the blanks and dots at the end of the last component.
bool DroppedAtTheEnd(char c);

// The length that the last component `last` keeps; "." and ".." keep theirs.
std::size_t KeptLength(std::string_view last);

}  // namespace plat
