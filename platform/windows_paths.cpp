#include "windows_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace plat {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

// The folder of a drive letter (upper case). Z: without a variable is the host root;
// any other letter defaults to a folder beside drive C's, so an unset letter never
// reaches into the host's own files.
std::string DriveFolder(char letter) {
  const std::string var = std::string("QUARVEL_DRIVE_") + letter;
  if (const char* v = NonEmptyEnv(var.c_str())) return WithoutTrailingSlashes(v);
  if (letter == 'Z') return "/";
  std::string base;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = NonEmptyEnv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return WithoutTrailingSlashes(base) + "/quarvel/drive_" + AsciiLower(letter);
}

// The entry of `dir` whose name equals `name` but for ASCII case; of several, the one
// first in byte order, so the choice does not depend on the directory's order.
bool FindIgnoringCase(const std::string& dir, std::string_view name, std::string& found) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) return false;
  bool any = false;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view entry(e->d_name);
    if (EqualsIgnoringAsciiCase(entry, name) && (!any || entry < found)) {
      found.assign(entry);
      any = true;
    }
  }
  return any;
}

// Appends the components of `rest` to `path`. With `lookUp`, each is matched
// case-insensitively against what exists; once a component is missing, nothing below it
// can exist, so the rest is appended as given.
void AppendComponents(std::string& path, std::string_view rest, bool lookUp) {
  std::string match;
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    if (j == i) break;
    const std::string_view component = rest.substr(i, j - i);
    const std::size_t parentSize = path.size();
    if (!path.empty() && path.back() != '/') path += '/';
    const std::size_t start = path.size();
    path.append(component);
    if (lookUp && component != "." && component != ".." && !Exists(path)) {
      if (FindIgnoringCase(path.substr(0, parentSize), component, match))
        path.replace(start, std::string::npos, match);
      else
        lookUp = false;
    }
    i = j;
  }
}

// The components of a name below a drive's root with "." and ".." resolved by name, as
// Windows resolves a full path: ".." removes the component before it and stops at the
// root, so no name on a drive reaches above the drive's folder.
std::string ResolvedBelowRoot(std::string_view rest) {
  std::vector<std::string_view> components;
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    const std::string_view component = rest.substr(i, j - i);
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    i = j;
  }
  std::string resolved;
  for (const std::string_view component : components) {
    if (!resolved.empty()) resolved += '/';
    resolved.append(component);
  }
  return resolved;
}

// The part of `path` below `root`, or false when `path` is not `root` or below it.
bool Below(std::string_view path, std::string_view root, std::string_view& rest) {
  if (root == "/") {
    rest = path.substr(1);
    return true;
  }
  if (path.substr(0, root.size()) != root) return false;
  if (path.size() == root.size()) {
    rest = {};
    return true;
  }
  if (path[root.size()] != '/') return false;
  rest = path.substr(root.size() + 1);
  return true;
}

}  // namespace

std::string DriveCFolder() { return DriveFolder('C'); }

std::string HostPath(std::string_view windowsName) {
  std::string path;
  std::string_view rest = windowsName;
  std::string resolved;
  const bool hasDrive = windowsName.size() >= 2 && windowsName[1] == ':' &&
                        ((windowsName[0] >= 'A' && windowsName[0] <= 'Z') ||
                         (windowsName[0] >= 'a' && windowsName[0] <= 'z'));
  if (hasDrive) {
    path = DriveFolder(static_cast<char>(windowsName[0] & ~0x20));
    resolved = ResolvedBelowRoot(windowsName.substr(2));
    rest = resolved;
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    // A name that starts at a root is taken from the host root, so host paths pass as they are.
    path = "/";
  }

  // Fast path: the name exists exactly as written.
  std::string exact = path;
  AppendComponents(exact, rest, false);
  if (exact.empty() || Exists(exact)) return exact;

  AppendComponents(path, rest, true);
  return path;
}

std::string WindowsName(std::string_view hostPath) {
  std::error_code ignored;
  std::string absolute = std::filesystem::absolute(hostPath, ignored).lexically_normal().string();
  if (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  std::string_view rest;
  std::string name;
  const std::string driveC = DriveCFolder();
  char resolved[PATH_MAX];
  if (Below(absolute, driveC, rest) ||
      (::realpath(driveC.c_str(), resolved) != nullptr && Below(absolute, resolved, rest))) {
    name = "C:\\";
  } else {
    Below(absolute, "/", rest);
    name = "Z:\\";
  }
  for (const char c : rest) name += c == '/' ? '\\' : c;
  return name;
}

}  // namespace plat
