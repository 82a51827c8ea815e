#include "platform/name_rules.h"

#include <algorithm>

namespace plat {

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool RefusedInNames(char c) {
  return static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

bool Refused(std::string_view component) { return std::any_of(component.begin(), component.end(), RefusedInNames); }

bool DroppedAtTheEnd(char c) { return c == ' ' || c == '.'; }

std::size_t KeptLength(std::string_view last) {
  if (last == "." || last == "..") return last.size();
  std::size_t n = last.size();
  while (n > 0 && DroppedAtTheEnd(last[n - 1])) --n;
  return n;
}

}  // namespace plat
