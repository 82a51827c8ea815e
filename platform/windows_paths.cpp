#include "platform/windows_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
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

// Windows refuses these in a name, and every control character.
bool RefusedInNames(char c) {
  return static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

bool Refused(std::string_view component) { return std::any_of(component.begin(), component.end(), RefusedInNames); }

bool DroppedAtTheEnd(char c) { return c == ' ' || c == '.'; }

// The length of a last component without the trailing blanks and dots that Windows' path
// normalization drops; "." and ".." keep theirs.
std::size_t KeptLength(std::string_view last) {
  if (last == "." || last == "..") return last.size();
  std::size_t n = last.size();
  while (n > 0 && DroppedAtTheEnd(last[n - 1])) --n;
  return n;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name as Windows takes it (see CheckedHostPath), or nothing when it refuses it.
std::optional<std::string> AcceptedName(std::string_view windowsName) {
  const bool drive = HasDrive(windowsName);
  const std::size_t start = drive ? 2 : 0;
  std::vector<Piece> components = SplitAt(windowsName.substr(start), IsPathSeparator);
  std::string name(windowsName);
  if (!components.empty() && !IsPathSeparator(windowsName.back())) {
    Piece& last = components.back();
    const std::size_t kept = KeptLength(last.text);
    name.resize(start + last.begin + kept);
    if (name.empty()) name.push_back('.');  // a name of blanks and dots only: the current folder
    last.text.resize(kept);
  }
  std::vector<std::string_view> looked;  // the components that reach the lookup
  for (const Piece& component : components) {
    if (drive && component.text == "..") {
      if (!looked.empty()) looked.pop_back();
    } else if (!(drive && component.text == ".")) {
      looked.push_back(component.text);
    }
  }
  if (std::any_of(looked.begin(), looked.end(), Refused)) return std::nullopt;
  return name;
}

}  // namespace

std::string DriveCFolder() { return DriveFolder('C'); }

std::string HostPath(std::string_view windowsName) {
  std::string path;
  std::string_view rest = windowsName;
  std::string resolved;
  if (HasDrive(windowsName)) {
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

std::optional<std::string> CheckedHostPath(std::string_view windowsName) {
  std::optional<std::string> name = AcceptedName(windowsName);
  if (name) *name = HostPath(*name);
  return name;
}

NamePrefixes::NamePrefixes(std::string_view windowsName) : text_(windowsName), drive_(HasDrive(windowsName)) {
  if (drive_) {
    path_ = DriveFolder(static_cast<char>(text_[0] & ~0x20));
    folderEnd_ = scanned_ = kept_ = 2;
  } else if (!text_.empty() && IsPathSeparator(text_[0])) {
    path_.assign(1, '/');
  }
  folderSize_ = path_.size();
  if (const std::size_t dotDot = text_.rfind(".."); dotDot != std::string_view::npos) lastDotDot_ = dotDot + 2;
}

// Looks up one more folder of the folder part. A folder that is missing leaves every name
// below it missing; on a drive a ".." leads back to the folder before, as it was.
void NamePrefixes::EnterFolder(std::string_view component) {
  if (drive_ && component == ".") return;
  if (drive_ && component == "..") {
    if (levels_.empty()) return;  // ".." stops at the drive's root
    path_.resize(levels_.back().pathSize);
    folderDead_ = levels_.back().dead;
    levels_.pop_back();
    return;
  }
  if (drive_) levels_.push_back({path_.size(), folderDead_});
  if (folderDead_) return;
  if (Refused(component) || component.size() > NAME_MAX) {
    folderDead_ = true;
    return;
  }
  AppendComponents(path_, component, true);
  folderDead_ = !IsFolder(path_);
}

bool NamePrefixes::MoveTo(std::size_t length) {
  path_.resize(folderSize_);  // the last component that HostPath added
  for (; scanned_ < length; ++scanned_) {
    const char c = text_[scanned_];
    if (IsPathSeparator(c)) {
      if (scanned_ > folderEnd_) EnterFolder(text_.substr(folderEnd_, scanned_ - folderEnd_));
      folderEnd_ = kept_ = scanned_ + 1;
      lastDead_ = false;
      folderSize_ = path_.size();
    } else {
      if (RefusedInNames(c)) lastDead_ = true;
      if (!DroppedAtTheEnd(c)) kept_ = scanned_ + 1;
      // Each character takes a byte of a host name at least.
      if (kept_ - folderEnd_ > NAME_MAX) lastDead_ = true;
    }
  }
  if (folderDead_ || lastDead_) return false;
  const std::string_view last = text_.substr(folderEnd_, length - folderEnd_);
  return kept_ > folderEnd_ && last != "." && last != "..";
}

const std::string& NamePrefixes::HostPath() {
  if (path_.size() == folderSize_) AppendComponents(path_, text_.substr(folderEnd_, kept_ - folderEnd_), true);
  return path_;
}

bool NamePrefixes::Exhausted() const { return (folderDead_ || lastDead_) && !(drive_ && lastDotDot_ > folderEnd_); }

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
