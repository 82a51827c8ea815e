#pragma once
// The host entries behind the Windows names this process has shown (WindowsName), so that
// a name the platform itself showed leads back to that very entry, whatever its host name
// holds that no Windows name could make: ":" or "?" (a network mount's
// "smb-share:server=..." folder, a character outside Windows-1252), a backslash, trailing
// blanks or dots, or a legacy byte that shows like its UTF-8 twin. Such a name is followed
// component by component along what was shown: the exact text first, else as Windows
// compares case (a launcher upper-cases its own folder). The most recent names are kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ShownTrie;

// Remembers that the host path `root` + "/" + `hostComponents` was shown on `drive` ('A' to
// 'Z' while `root` is that drive's folder, or '\\' for a name from the host root, whose
// root is "/").
void RememberShown(char drive, std::string_view root, const std::vector<std::string_view>& hostComponents);

// A walk along the names shown on one drive, one component of a Windows name at a time.
class ShownRoute {
 public:
  // The names shown on `drive` while its folder was `root`; none when it is another now.
  ShownRoute(char drive, std::string_view root);
  ~ShownRoute();
  ShownRoute(const ShownRoute&) = delete;
  ShownRoute& operator=(const ShownRoute&) = delete;

  // Follows one more component; false, and off the route for good, when no shown name goes on
  // with it.
  bool Enter(std::string_view component);
  // The host path of the entry shown under the components entered so far; null where no
  // shown name ends here (off the route, or inside a host name that holds a backslash).
  const std::string* Host() const;
  // The host path that Enter(component) would reach, without moving; null where none.
  const std::string* HostAfter(std::string_view component) const;
  // Where the walk stands, to come back to it (after a ".." on a drive).
  int Position() const { return node_; }
  void Return(int position) { node_ = position; }

 private:
  int Child(std::string_view component) const;
  std::shared_ptr<const ShownTrie> trie_;
  int node_ = -1;  // -1: off the route
};

}  // namespace plat
