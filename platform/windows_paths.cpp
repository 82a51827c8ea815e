#include "platform/windows_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/cp1252.h"
#include "platform/folder_walk.h"
#include "platform/name_rules.h"
#include "platform/pieces.h"
#include "platform/shown_names.h"

namespace plat {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

std::string DriveVariableName(char letter) { return std::string("QUARVEL_DRIVE_") + letter; }

const char* DriveVariable(char letter) { return NonEmptyEnv(DriveVariableName(letter).c_str()); }

// The folder the program started in: a drive folder given relative is read against it.
// Empty when the current folder could not be read then.
const std::string& StartFolder() {
  static const std::string start = [] {
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
  }();
  return start;
}

std::string FromStart(std::string path) {
  if (path.empty() || path[0] == '/' || StartFolder().empty()) return path;
  std::string start = StartFolder();
  if (start.back() != '/') start += '/';
  return start + path;
}

// Z: without a variable is the host root; any other letter defaults to a folder beside drive
// C's default, so an unset letter never reaches into the host's own files.
std::string DefaultDriveFolder(char letter) {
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

// The path as the kernel resolves it: links and ".." resolved in the part that exists, the
// rest kept as written (a ".." below a missing folder leads nowhere either way).
std::string Canonical(const std::string& path) {
  for (std::size_t cut = path.size(); cut != std::string::npos;) {
    char* real = ::realpath(cut == 0 ? "/" : path.substr(0, cut).c_str(), nullptr);
    if (real != nullptr) {
      std::string resolved(real);
      std::free(real);
      if (cut < path.size()) {
        if (resolved.back() != '/') resolved += '/';
        resolved.append(path, cut + 1, std::string::npos);
      }
      return resolved;
    }
    cut = cut == 0 ? std::string::npos : path.rfind('/', cut - 1);
  }
  return path;
}

// Every drive folder made absolute and canonical once, at the start, and handed so to every
// program this one starts: a child that starts in another folder, or sees a link change,
// still finds the same drive C. Drive C is handed even when it is the default, as the
// default depends on a HOME that may be relative.
[[maybe_unused]] const bool kDrivesFixed = [] {
  StartFolder();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char* value = DriveVariable(letter);
    if (value == nullptr && letter != 'C') continue;
    const std::string folder = value != nullptr ? WithoutTrailingSlashes(FromStart(value)) : DefaultDriveFolder(letter);
    ::setenv(DriveVariableName(letter).c_str(), WithoutTrailingSlashes(Canonical(folder)).c_str(), 1);
  }
  return true;
}();

// A Windows name split once: where it starts and its components, as the file calls take it.
struct SplitName {
  char drive = 0;  // 'A' to 'Z' on a drive; '\\' from the host root; 0 from the current folder
  std::vector<std::string_view> components;  // on a drive, "." and ".." resolved by name
  std::size_t lastKept = 0;                  // what the last component keeps of its trailing blanks and dots
};

SplitName Split(std::string_view name) {
  SplitName split;
  std::string_view rest = name;
  if (HasDrive(name)) {
    split.drive = AsciiUpper(name[0]);
    rest = name.substr(2);
  } else if (!rest.empty() && IsPathSeparator(rest[0])) {
    split.drive = '\\';
  }
  const bool onDrive = split.drive != 0 && split.drive != '\\';
  bool lastFromText = false;  // the last component is the text's own last one
  for (std::size_t i = 0; i < rest.size();) {
    while (i < rest.size() && IsPathSeparator(rest[i])) ++i;
    const std::size_t begin = i;
    while (i < rest.size() && !IsPathSeparator(rest[i])) ++i;
    if (i == begin) break;
    const std::string_view component = rest.substr(begin, i - begin);
    lastFromText = false;
    if (onDrive && component == "..") {
      if (!split.components.empty()) split.components.pop_back();
    } else if (!(onDrive && component == ".")) {
      split.components.push_back(component);
      lastFromText = true;
    }
  }
  if (!split.components.empty()) {
    const std::string_view last = split.components.back();
    // Windows drops them from the name's last component only.
    split.lastKept = lastFromText && !IsPathSeparator(name.back()) ? KeptLength(last) : last.size();
  }
  return split;
}

// The drive's folder for a split name; "" for a name from the current folder.
std::string BaseOf(const SplitName& split) {
  if (split.drive == 0) return {};
  if (split.drive == '\\') return "/";
  return DriveFolder(split.drive);
}

// Appends one Windows-1252 component to a host path as UTF-8; returns where it starts.
std::size_t Append(std::string& path, std::string_view component) {
  return AppendName(path, cp1252::ToUtf8(component));
}

// The host path of `components` below the host folder `path` ("": the current folder),
// each matched case-insensitively against what exists, the folders walked by handle; once
// one is missing, nothing below it can exist, so the rest is appended as given.
std::string Resolved(std::string path, std::span<const std::string_view> components) {
  const std::size_t base = path.size();
  for (const std::string_view component : components) Append(path, component);
  if (path.empty() || Exists(path)) return path;  // the name exists exactly as written
  path.resize(base);
  int folder = OpenFolder(AT_FDCWD, path.empty() ? "." : path);
  bool lookUp = folder != kNoFolder || OutOfDescriptors();
  std::string host;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    if (!lookUp) {
      Append(path, component);
      continue;
    }
    if (component == "." || component == "..") {
      host = component;
    } else if (!EntryIn(folder, path, component, host)) {
      lookUp = false;
      Append(path, component);
      continue;
    }
    AppendName(path, host);
    if (i + 1 == components.size()) break;
    const int next = OpenFolder(folder != kNoFolder ? folder : AT_FDCWD, folder != kNoFolder ? host : path);
    lookUp = next != kNoFolder || OutOfDescriptors();
    if (folder != kNoFolder) ::close(folder);
    folder = next;
  }
  if (folder != kNoFolder) ::close(folder);
  return path;
}

// The host path of a Windows name: along the names the platform showed as far as they
// reach an entry that is still there, then as Windows takes a name (checked: refused
// characters name nothing, the last component loses its trailing blanks and dots).
std::optional<std::string> Resolve(std::string_view name, bool checked) {
  SplitName split = Split(name);
  std::string base = BaseOf(split);
  std::size_t from = 0;  // the first component not taken along a shown name
  if (split.drive != 0) {
    ShownRoute route(split.drive, base);
    std::vector<std::pair<std::size_t, const std::string*>> shown;  // components taken, entry
    for (std::size_t i = 0; i < split.components.size() && route.Enter(split.components[i]); ++i)
      if (const std::string* host = route.Host()) shown.emplace_back(i + 1, host);
    // The deepest shown entry that is still there: one removed since leads no further.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      if (!Exists(*it->second)) continue;
      if (it->first == split.components.size()) return *it->second;  // the very entry shown
      base = *it->second;
      from = it->first;
      break;
    }
  }
  std::span<std::string_view> rest(split.components.begin() + static_cast<std::ptrdiff_t>(from),
                                   split.components.end());
  if (checked) {
    if (!rest.empty()) {
      rest.back() = rest.back().substr(0, split.lastKept);
      if (rest.back().empty()) rest = rest.first(rest.size() - 1);
    }
    for (const std::string_view component : rest)
      if (Refused(component)) return std::nullopt;
  }
  // A name of blanks and dots only is the current folder.
  if (base.empty() && rest.empty() && !split.components.empty()) return ".";
  return Resolved(std::move(base), rest);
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

// The entry a host path names, absolute, with links and ".." resolved as the kernel
// resolves them; the last component itself is kept, even a link. As written, made
// absolute, when its folder does not exist.
std::string EntryPath(std::string_view hostPath) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(hostPath, ignored);
  const std::string last = absolute.filename().string();
  std::string folder = absolute.parent_path().string();
  if (last.empty() || last == "." || last == "..") folder = absolute.string();
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return WithoutTrailingSlashes(absolute.lexically_normal().string());
  std::string entry(real);
  std::free(real);
  if (!last.empty() && last != "." && last != "..") {
    if (entry.back() != '/') entry += '/';
    entry += last;
  }
  return entry;
}

}  // namespace

std::string DriveFolder(char letter) {
  letter = AsciiUpper(letter);
  if (const char* v = DriveVariable(letter)) return WithoutTrailingSlashes(FromStart(v));
  return DefaultDriveFolder(letter);
}

std::string DriveCFolder() { return DriveFolder('C'); }

std::string HostPath(std::string_view windowsName) { return *Resolve(windowsName, false); }

std::string HostPathBelow(std::string_view hostFolder, std::string_view windowsName) {
  std::vector<std::string_view> components;
  for (const Piece& piece : SplitAt(windowsName, IsPathSeparator))
    components.push_back(windowsName.substr(piece.begin, piece.end - piece.begin));
  return Resolved(std::string(hostFolder), components);
}

std::optional<std::string> CheckedHostPath(std::string_view windowsName) { return Resolve(windowsName, true); }

std::string WindowsName(std::string_view hostPath) {
  const std::string entry = EntryPath(hostPath);
  // The drive whose folder, as named or as resolved, holds the path most deeply: drive C
  // and every letter whose variable is set, and Z: as the host root while it is not.
  // Outside every drive the path is shown from the host root, which HostPath takes back.
  char drive = '\\';
  std::string root = "/";
  std::string_view rest = std::string_view(entry).substr(entry.empty() ? 0 : 1);
  bool onDrive = false;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (letter != 'C' && letter != 'Z' && DriveVariable(letter) == nullptr) continue;
    const std::string folder = DriveFolder(letter);
    char* real = ::realpath(folder.c_str(), nullptr);
    const std::string resolved = real != nullptr ? WithoutTrailingSlashes(real) : std::string();
    std::free(real);
    for (const std::string* candidate : {&folder, &resolved}) {
      std::string_view below;
      if (!candidate->empty() && Below(entry, *candidate, below) && (!onDrive || below.size() < rest.size())) {
        drive = letter;
        root = folder;
        rest = below;
        onDrive = true;
      }
    }
  }
  std::string name = drive == '\\' ? "\\" : std::string(1, drive) + ":\\";
  std::vector<std::string_view> hostComponents;
  for (const Piece& piece : SplitAt(rest, [](char c) { return c == '/'; }))
    hostComponents.push_back(rest.substr(piece.begin, piece.end - piece.begin));
  for (std::size_t i = 0; i < hostComponents.size(); ++i) {
    if (i > 0) name += '\\';
    name += cp1252::FromUtf8(hostComponents[i]);
  }
  RememberShown(drive, root, hostComponents);
  return name;
}

}  // namespace plat
