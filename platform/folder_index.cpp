#include "platform/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/cp1252.h"

namespace plat {
namespace {

constexpr std::uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Reports after which a folder's entry is no longer kept: the folder is gone or moved, or
// the kernel has dropped its watch.
constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

std::string Folded(std::string w1252) {
  for (char& c : w1252) c = cp1252::UpperForNames(c);
  return w1252;
}

// The key under which a host name is found: the name as WindowsName shows it, upper-cased;
// false when it shows a "?", which no Windows name can match.
bool KeyOf(std::string_view hostName, std::string& key) {
  if (!cp1252::NameFromUtf8(hostName, key)) return false;
  key = Folded(std::move(key));
  return true;
}

// Calls `each` with every name in the folder; false when it cannot be read.
template <class F>
bool ReadFolder(const char* path, F each) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(path), ::closedir);
  if (!d) return false;
  while (const dirent* e = ::readdir(d.get())) each(std::string_view(e->d_name));
  return true;
}

// The names of one folder by key; of the host names under a key the first in byte order wins.
struct Folder {
  int watch = -1;
  std::uint64_t lastUse = 0;
  std::unordered_map<std::string, std::set<std::string>> names;

  void Add(std::string_view hostName) {
    std::string key;
    if (KeyOf(hostName, key)) names[key].emplace(hostName);
  }
  void Remove(std::string_view hostName) {
    std::string key;
    if (!KeyOf(hostName, key)) return;
    const auto it = names.find(key);
    if (it == names.end()) return;
    it->second.erase(std::string(hostName));
    if (it->second.empty()) names.erase(it);
  }
  bool Read(const char* path) {
    names.clear();
    return ReadFolder(path, [this](std::string_view n) { Add(n); });
  }
};

using FolderId = std::pair<dev_t, ino_t>;

class Index {
 public:
  bool Find(const std::string& folder, std::string_view name, std::string& found) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const char* path = folder.empty() ? "." : folder.c_str();
    const std::string key = Folded(std::string(name));
    struct stat st;
    if (::stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Keyed by the folder itself, not its path: a renamed parent or a new current folder
    // cannot make a path show another folder's names. The reports are applied after the
    // stat, so a folder that has since taken the device and inode of a removed one finds
    // the removal reported and its entry gone.
    const FolderId id{st.st_dev, st.st_ino};
    Drain();
    auto it = folders_.find(id);
    if (it == folders_.end()) {
      it = Watch(path, id);
      if (it == folders_.end()) return FindByReading(path, key, found);
      // The watch is set before the read: a change during the read is reported too.
      if (!it->second.Read(path)) {
        Forget(it, true);  // never kept empty: the next lookup starts again
        return false;
      }
    }
    it->second.lastUse = ++clock_;
    const auto match = it->second.names.find(key);
    if (match == it->second.names.end()) return false;
    found = *match->second.begin();
    return true;
  }

  std::size_t SetLimit(std::size_t folders) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t old = limit_;
    limit_ = folders;
    while (folders_.size() > limit_) Forget(LeastRecentlyUsed(), true);
    return old;
  }

 private:
  // Today's way, without a watch: every name of the folder compared.
  static bool FindByReading(const char* path, const std::string& key, std::string& found) {
    bool any = false;
    std::string entryKey;
    ReadFolder(path, [&](std::string_view entry) {
      if (KeyOf(entry, entryKey) && entryKey == key && (!any || entry < found)) {
        found.assign(entry);
        any = true;
      }
    });
    return any;
  }

  // A new, empty entry for the folder with its watch set, or end() when none can be set.
  std::map<FolderId, Folder>::iterator Watch(const char* path, const FolderId& id) {
    if (limit_ == 0) return folders_.end();
    if (fd_ < 0) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return folders_.end();
    const int watch = ::inotify_add_watch(fd_, path, kWatched);
    if (watch < 0) return folders_.end();
    // The path may have changed between the stat and the watch: make sure both name one folder.
    struct stat st;
    if (byWatch_.count(watch) != 0 || ::stat(path, &st) != 0 || FolderId{st.st_dev, st.st_ino} != id) {
      if (byWatch_.count(watch) == 0) ::inotify_rm_watch(fd_, watch);
      return folders_.end();
    }
    while (folders_.size() >= limit_) Forget(LeastRecentlyUsed(), true);
    const auto it = folders_.emplace(id, Folder{}).first;
    it->second.watch = watch;
    byWatch_[watch] = id;
    return it;
  }

  std::map<FolderId, Folder>::iterator LeastRecentlyUsed() {
    auto oldest = folders_.begin();
    for (auto it = folders_.begin(); it != folders_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    return oldest;
  }

  void Forget(std::map<FolderId, Folder>::iterator it, bool removeWatch) {
    if (removeWatch) ::inotify_rm_watch(fd_, it->second.watch);
    byWatch_.erase(it->second.watch);
    folders_.erase(it);
  }

  // An overflowed queue lost reports, among them perhaps the kernel's removal of a watch
  // whose folder was then made again with the same device and inode: nothing kept is
  // trusted. A new instance drops every watch at once, and no report of an old one can
  // reach the entries built again at the next lookups.
  void ForgetAll() {
    ::close(fd_);
    fd_ = -1;
    folders_.clear();
    byWatch_.clear();
  }

  // Applies every queued report to the folders' names. The kernel queues a report before
  // the call that made the change returns, so after this the names are current.
  void Drain() {
    if (fd_ < 0) return;
    alignas(inotify_event) char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          ForgetAll();
          return;
        }
        const auto w = byWatch_.find(e->wd);
        if (w == byWatch_.end()) continue;
        const auto it = folders_.find(w->second);
        if (e->mask & kGone) {
          Forget(it, (e->mask & IN_IGNORED) == 0);
          continue;
        }
        if (e->len == 0) continue;  // every report left names an entry
        const std::string_view entry(e->name);
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) it->second.Add(entry);
        if (e->mask & (IN_DELETE | IN_MOVED_FROM)) it->second.Remove(entry);
      }
    }
  }

  std::mutex mutex_;
  int fd_ = -1;
  std::size_t limit_ = 64;
  std::uint64_t clock_ = 0;
  std::map<FolderId, Folder> folders_;
  std::unordered_map<int, FolderId> byWatch_;
};

Index& TheIndex() {
  static Index* index = new Index;  // never destroyed: lookups may run during exit
  return *index;
}

}  // namespace

bool FindIgnoringCase(const std::string& folder, std::string_view name, std::string& found) {
  return TheIndex().Find(folder, name, found);
}

bool FindIgnoringCaseAt(int folder, std::string_view name, std::string& found) {
  // The kernel's name of the descriptor reaches the folder in one step, however deep it lies.
  return TheIndex().Find(folder == AT_FDCWD ? std::string() : "/proc/self/fd/" + std::to_string(folder), name, found);
}

std::size_t SetFolderIndexLimit(std::size_t folders) { return TheIndex().SetLimit(folders); }

}  // namespace plat
