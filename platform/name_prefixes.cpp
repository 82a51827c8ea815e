#include "platform/name_prefixes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/cp1252.h"
#include "platform/folder_walk.h"
#include "platform/name_rules.h"
#include "platform/pieces.h"
#include "platform/windows_paths.h"

namespace plat {
namespace {

// Every 32nd folder on the way keeps its descriptor: a ".." is then never more than 31
// steps from one, and a scan holds few, whatever the depth.
constexpr std::size_t kHeldEvery = 32;

char DriveOf(std::string_view name) {
  if (HasDrive(name)) return static_cast<char>(name[0] & ~0x20);
  return !name.empty() && IsPathSeparator(name[0]) ? '\\' : 0;
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = kNoFolder;
}

// Where the component after the one that ends at `end` starts in `path`.
std::size_t NextComponent(const std::string& path, std::size_t end) {
  return end < path.size() && path[end] == '/' ? end + 1 : end;
}

}  // namespace

NamePrefixes::NamePrefixes(std::string_view windowsName)
    : text_(windowsName),
      drive_(DriveOf(windowsName)),
      route_(drive_, drive_ == 0      ? ""
                     : drive_ == '\\' ? "/"
                                      : DriveFolder(drive_)) {
  Level base;
  if (OnDrive()) {
    path_ = DriveFolder(drive_);
    folderEnd_ = scanned_ = kept_ = 2;
  } else if (drive_ == '\\') {
    path_.assign(1, '/');
  }
  if (path_.empty()) {
    base.fd = AT_FDCWD;
  } else {
    base.fd = OpenFolder(AT_FDCWD, path_);
    base.dead = base.fd < 0 && !OutOfDescriptors();
  }
  base.pathEnd = path_.size();
  base.route = route_.Position();
  levels_.push_back(base);
  if (const std::size_t dotDot = text_.rfind(".."); dotDot != std::string_view::npos) lastDotDot_ = dotDot + 2;
}

NamePrefixes::~NamePrefixes() {
  for (Level& level : levels_) Close(level.fd);
}

// The host name of `component` in the folder of `level` (see EntryIn).
bool NamePrefixes::LookUp(std::size_t level, std::string_view component, std::string& host) {
  const Level& l = levels_[level];
  if (l.fd == AT_FDCWD) return EntryIn(kNoFolder, "", component, host);
  return EntryIn(l.fd, l.fd == kNoFolder ? path_.substr(0, l.pathEnd) : std::string(), component, host);
}

// Gives the folder of `level` a descriptor again: opened from the nearest folder below it
// that holds one, by the few components between, or by its path where a shown name
// intervenes.
void NamePrefixes::Hold(std::size_t level) {
  Level& l = levels_[level];
  if (l.dead || l.fd != kNoFolder) return;
  std::size_t from = level;
  while (from > 0 && levels_[from].fd == kNoFolder && !levels_[from].shown) --from;
  const std::size_t start = NextComponent(path_, levels_[from].pathEnd);
  l.fd = from < level && levels_[from].fd != kNoFolder
             ? OpenFolder(levels_[from].fd, path_.substr(start, l.pathEnd - start))
             : OpenFolder(AT_FDCWD, path_.substr(0, l.pathEnd));
  if (l.fd < 0) {
    l.dead = !OutOfDescriptors();  // removed meanwhile
    l.fd = kNoFolder;
  }
}

// Looks up one more folder of the folder part. A folder that is missing leaves every name
// below it missing; on a drive a ".." leads back to the folder before, as it was; a name
// the platform showed leads to the entry it showed.
void NamePrefixes::EnterFolder(std::string_view component) {
  if (OnDrive() && component == ".") return;
  if (OnDrive() && component == "..") {
    if (levels_.size() == 1) return;  // ".." stops at the drive's root
    Close(levels_.back().fd);
    levels_.pop_back();
    path_.resize(levels_.back().pathEnd);
    route_.Return(levels_.back().route);
    Hold(levels_.size() - 1);
    return;
  }
  const std::size_t top = levels_.size() - 1;
  Level next;
  next.dead = levels_[top].dead || Refused(component) || component.size() > NAME_MAX;
  std::string host;
  if (!next.dead && LookUp(top, component, host)) {
    AppendName(path_, host);
    if (path_.size() >= PATH_MAX) {
      next.dead = true;  // beyond what a path names
    } else {
      Hold(top);
      next.fd = levels_[top].fd == kNoFolder ? OpenFolder(AT_FDCWD, path_) : OpenFolder(levels_[top].fd, host);
      next.dead = next.fd < 0 && !OutOfDescriptors();
      if (next.fd < 0) next.fd = kNoFolder;
    }
  } else {
    AppendName(path_, cp1252::ToUtf8(component));
    next.dead = true;
  }
  route_.Enter(component);
  if (const std::string* shown = route_.Host(); shown != nullptr && (next.dead || path_ != *shown)) {
    const int fd = OpenFolder(AT_FDCWD, *shown);
    if (fd >= 0) {
      Close(next.fd);
      next = Level{};
      next.fd = fd;
      next.shown = true;
      path_ = *shown;
    }
  }
  next.pathEnd = path_.size();
  next.route = route_.Position();
  // The folder below keeps its descriptor only where a ".." may come back to it often;
  // below a missing folder, the ".." that leads out comes back to it at once.
  if (!next.dead && top % kHeldEvery != 0 && !levels_[top].shown) Close(levels_[top].fd);
  levels_.push_back(next);
}

bool NamePrefixes::MoveTo(std::size_t length) {
  entryFound_ = false;
  for (; scanned_ < length; ++scanned_) {
    const char c = text_[scanned_];
    if (IsPathSeparator(c)) {
      if (scanned_ > folderEnd_) EnterFolder(text_.substr(folderEnd_, scanned_ - folderEnd_));
      folderEnd_ = kept_ = scanned_ + 1;
      lastDead_ = false;
    } else {
      if (RefusedInNames(c)) lastDead_ = true;
      if (!DroppedAtTheEnd(c)) kept_ = scanned_ + 1;
      // Each character takes a byte of a host name at least.
      if (kept_ - folderEnd_ > NAME_MAX) lastDead_ = true;
    }
  }
  const std::string_view last = text_.substr(folderEnd_, length - folderEnd_);
  lastShown_ = last.empty() ? nullptr : route_.HostAfter(last);
  if (lastShown_ != nullptr && !Exists(*lastShown_)) lastShown_ = nullptr;
  if (lastShown_ != nullptr) return true;  // the very entry shown, whatever its name holds
  if (levels_.back().dead || lastDead_) return false;
  return kept_ > folderEnd_ && last != "." && last != "..";
}

void NamePrefixes::FindEntry() {
  if (entryFound_) return;
  entryFound_ = true;
  if (lastShown_ != nullptr) {
    entryFolder_ = AT_FDCWD;
    entry_ = *lastShown_;
    return;
  }
  const std::size_t top = levels_.size() - 1;
  Hold(top);
  LookUp(top, text_.substr(folderEnd_, kept_ - folderEnd_), entry_);
  entryFolder_ = levels_[top].fd;
  if (entryFolder_ == kNoFolder) {
    entryFolder_ = AT_FDCWD;
    std::string name = std::move(entry_);
    entry_ = path_;
    AppendName(entry_, name);
  }
}

int NamePrefixes::Folder() {
  FindEntry();
  return entryFolder_;
}

const std::string& NamePrefixes::Entry() {
  FindEntry();
  return entry_;
}

std::string NamePrefixes::HostPath() {
  FindEntry();
  if (entryFolder_ == AT_FDCWD) return entry_;
  std::string path = path_;
  AppendName(path, entry_);
  return path;
}

bool NamePrefixes::Exhausted() const {
  return (levels_.back().dead || lastDead_) && !(OnDrive() && lastDotDot_ > folderEnd_) && route_.Position() < 0;
}

}  // namespace plat
