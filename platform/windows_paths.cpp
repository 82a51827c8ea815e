#include "platform/windows_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/cp1252.h"
#include "platform/folder_index.h"
#include "platform/pieces.h"

namespace plat {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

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

// The folder the program started in, taken before main: a drive folder given relative is
// read against it, so that a later change of the current folder moves no drive. Empty
// when the current folder could not be read then.
const std::string& StartFolder() {
  static const std::string start = [] {
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
  }();
  return start;
}
[[maybe_unused]] const std::string& kStartFolder = StartFolder();

std::string FromStart(std::string path) {
  if (path.empty() || path[0] == '/' || StartFolder().empty()) return path;
  std::string start = StartFolder();
  if (start.back() != '/') start += '/';
  return start + path;
}

const char* DriveVariable(char letter) {
  const std::string var = std::string("QUARVEL_DRIVE_") + letter;
  return NonEmptyEnv(var.c_str());
}

// The folder of a drive letter (upper case), absolute. Z: without a variable is the host
// root; any other letter defaults to a folder beside drive C's, so an unset letter never
// reaches into the host's own files.
std::string DriveFolder(char letter) {
  if (const char* v = DriveVariable(letter)) return WithoutTrailingSlashes(FromStart(v));
  if (letter == 'Z') return "/";
  std::string base;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = NonEmptyEnv("HOME");
    base = FromStart(std::string(home != nullptr ? home : "")) + "/.local/share";
  }
  return WithoutTrailingSlashes(base) + "/quarvel/drive_" + AsciiLower(letter);
}

// Appends the components of `rest` (Windows-1252) to the host `path` as UTF-8. With
// `lookUp`, each is matched case-insensitively against what exists; once a component is
// missing, nothing below it can exist, so the rest is appended as given.
void AppendComponents(std::string& path, std::string_view rest, bool lookUp) {
  std::string match;
  for (const Piece& component : SplitAt(rest, IsPathSeparator)) {
    const std::size_t parentSize = path.size();
    if (!path.empty() && path.back() != '/') path += '/';
    const std::size_t start = path.size();
    path += cp1252::ToUtf8(component.text);
    if (lookUp && component.text != "." && component.text != ".." && !Exists(path)) {
      if (FindIgnoringCase(path.substr(0, parentSize), component.text, match))
        path.replace(start, std::string::npos, match);
      else
        lookUp = false;
    }
  }
}

// The components of a name below a drive's root with "." and ".." resolved by name, as
// Windows resolves a full path: ".." removes the component before it and stops at the
// root, so no name on a drive reaches above the drive's folder by name.
std::string ResolvedBelowRoot(std::string_view rest) {
  std::vector<Piece> components;
  for (Piece& component : SplitAt(rest, IsPathSeparator)) {
    if (component.text == "..") {
      if (!components.empty()) components.pop_back();
    } else if (component.text != ".") {
      components.push_back(std::move(component));
    }
  }
  std::string resolved;
  for (const Piece& component : components) {
    if (!resolved.empty()) resolved += '\\';
    resolved += component.text;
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

// The host path of the components of `rest` below the host `path`.
std::string Resolved(std::string path, std::string_view rest) {
  // Fast path: the name exists exactly as written.
  std::string exact = path;
  AppendComponents(exact, rest, false);
  if (exact.empty() || Exists(exact)) return exact;
  AppendComponents(path, rest, true);
  return path;
}

}  // namespace

std::string DriveCFolder() { return DriveFolder('C'); }

std::string HostPath(std::string_view windowsName) {
  std::string path;
  std::string_view rest = windowsName;
  std::string resolved;
  const bool hasDrive =
      windowsName.size() >= 2 && windowsName[1] == ':' &&
      ((windowsName[0] >= 'A' && windowsName[0] <= 'Z') || (windowsName[0] >= 'a' && windowsName[0] <= 'z'));
  if (hasDrive) {
    path = DriveFolder(static_cast<char>(windowsName[0] & ~0x20));
    resolved = ResolvedBelowRoot(windowsName.substr(2));
    rest = resolved;
  } else if (!rest.empty() && IsPathSeparator(rest[0])) {
    // A name that starts at a root is taken from the host root, so host paths pass as they are.
    path.assign(1, '/');
  }
  return Resolved(std::move(path), rest);
}

std::string HostPathBelow(std::string_view hostFolder, std::string_view windowsName) {
  return Resolved(std::string(hostFolder), windowsName);
}

std::string WindowsName(std::string_view hostPath) {
  std::error_code ignored;
  std::string absolute = std::filesystem::absolute(hostPath, ignored).lexically_normal().string();
  if (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  // The drive whose folder, as named or as resolved, holds the path most deeply: drive C
  // and every letter whose variable is set, and Z: as the host root while it is not.
  // Outside every drive the path is shown from the host root, which HostPath takes back.
  std::string name = "\\";
  std::string_view rest = std::string_view(absolute).substr(absolute.empty() ? 0 : 1);
  bool onDrive = false;
  char resolved[PATH_MAX];
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (letter != 'C' && letter != 'Z' && DriveVariable(letter) == nullptr) continue;
    const std::string folder = DriveFolder(letter);
    const std::string named = std::filesystem::path(folder).lexically_normal().string();
    const char* roots[] = {named.c_str(), ::realpath(folder.c_str(), resolved)};
    for (const char* root : roots) {
      std::string_view below;
      if (root != nullptr && Below(absolute, WithoutTrailingSlashes(root), below) &&
          (!onDrive || below.size() < rest.size())) {
        name = std::string(1, letter) + ":\\";
        rest = below;
        onDrive = true;
      }
    }
  }
  for (const char c : cp1252::FromUtf8(rest)) name += c == '/' ? '\\' : c;
  return name;
}

}  // namespace plat
