#include "platform/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/cp1252.h"

namespace plat {
namespace {

constexpr std::uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Reports after which a folder's entry is no longer kept: the folder is gone or moved, or
// the kernel has dropped its watch.
constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
constexpr std::size_t kFewNames = 1024;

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

using FileId = std::pair<dev_t, ino_t>;

FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// Calls `each` with every name of the folder `name` opens relative to `at`; false when it
// cannot be read.
template <class F>
bool ReadFolder(int at, const char* name, F each) {
  const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(fd), ::closedir);
  if (!d) {
    ::close(fd);
    return false;
  }
  while (const dirent* e = ::readdir(d.get())) each(std::string_view(e->d_name));
  return true;
}

// The names of one folder by key; of the host names under a key the first in byte order wins.
struct Folder {
  int watch = -1;
  std::uint64_t lastUse = 0;
  std::unordered_map<std::string, std::set<std::string>> names;
  std::unordered_set<std::string> reported;  // names to ask the folder about before the next answer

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
  bool Read(int dir) {
    names.clear();
    reported.clear();
    return ReadFolder(dir, ".", [this](std::string_view n) { Add(n); });
  }
  // Asks the folder, open as `dir`, about every reported name, and keeps what it says: a
  // link is an entry of its own. False when it cannot be asked.
  bool Settle(int dir) {
    for (auto it = reported.begin(); it != reported.end(); it = reported.erase(it)) {
      struct stat st;
      if (::fstatat(dir, it->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        Add(*it);
      else if (errno == ENOENT)
        Remove(*it);
      else
        return false;
    }
    return true;
  }
};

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
    Drain();
    if (const auto it = folders_.find(IdOf(st)); it != folders_.end() && it->second.reported.empty())
      return Answer(it->second, key, found);
    // Anything else is done through a descriptor, so every question reaches this folder
    // whatever its path names meanwhile; it is not kept (see FindIn).
    const int dir = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return FindByReading(AT_FDCWD, path, key, found);
    const bool any = FindIn(dir, key, found);
    ::close(dir);
    return any;
  }

  bool FindAt(int folder, std::string_view name, std::string& found) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return FindIn(folder, Folded(std::string(name)), found);
  }

  std::size_t SetLimit(std::size_t folders) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t old = limit_;
    limit_ = folders;
    while (folders_.size() > limit_) Forget(LeastRecentlyUsed(), true);
    return old;
  }

 private:
  using Kept = std::map<FileId, Folder>::iterator;

  // The lookup in the folder open as `dir`. No descriptor of a folder is kept between
  // lookups: one would keep a removed folder's inode and a removable drive's mount busy.
  // The descriptor keeps the inode during the lookup, so the reports applied after its
  // stat are those of this very folder.
  bool FindIn(int dir, const std::string& key, std::string& found) {
    struct stat st;
    if (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    Drain();
    Kept it = folders_.find(IdOf(st));
    if (it == folders_.end()) it = Keep(dir, IdOf(st));
    if (it == folders_.end()) return FindByReading(dir, ".", key, found);
    if (!it->second.Settle(dir)) {
      Forget(it, true);  // read afresh at its next lookup
      return FindByReading(dir, ".", key, found);
    }
    return Answer(it->second, key, found);
  }

  bool Answer(Folder& f, const std::string& key, std::string& found) {
    f.lastUse = ++clock_;
    const auto match = f.names.find(key);
    if (match == f.names.end()) return false;
    found = *match->second.begin();
    return true;
  }

  // Without a kept entry: every name of the folder compared.
  static bool FindByReading(int at, const char* folder, const std::string& key, std::string& found) {
    bool any = false;
    std::string entryKey;
    ReadFolder(at, folder, [&](std::string_view entry) {
      if (KeyOf(entry, entryKey) && entryKey == key && (!any || entry < found)) {
        found.assign(entry);
        any = true;
      }
    });
    return any;
  }

  // A new entry for the folder open as `dir`, with its watch set and its names read, or
  // end() when either cannot be had.
  Kept Keep(int dir, const FileId& id) {
    if (limit_ == 0) return folders_.end();
    if (fd_ < 0) OpenQueue();
    if (fd_ < 0) return folders_.end();
    // Through the descriptor: the watch is on this folder, whatever its path is now, and
    // costs the same at any depth.
    const std::string self = "/proc/self/fd/" + std::to_string(dir);
    const int watch = ::inotify_add_watch(fd_, self.c_str(), kWatched);
    if (watch < 0 || byWatch_.count(watch) != 0) return folders_.end();
    while (folders_.size() >= limit_) Forget(LeastRecentlyUsed(), true);
    const Kept it = folders_.emplace(id, Folder{}).first;
    it->second.watch = watch;
    byWatch_[watch] = id;
    // The watch is set before the read: a change during the read is reported too.
    if (!it->second.Read(dir)) {
      Forget(it, true);  // never kept empty: the next lookup starts again
      return folders_.end();
    }
    return it;
  }

  void OpenQueue() {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) queueId_ = IdOf(st);
  }

  Kept LeastRecentlyUsed() {
    auto oldest = folders_.begin();
    for (auto it = folders_.begin(); it != folders_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    return oldest;
  }

  void Forget(Kept it, bool removeWatch) {
    if (removeWatch) ::inotify_rm_watch(fd_, it->second.watch);
    byWatch_.erase(it->second.watch);
    folders_.erase(it);
  }

  // An overflowed queue lost reports, among them perhaps the kernel's removal of a watch
  // whose folder was then made again with the same device and inode: nothing kept is
  // trusted. A new instance drops every watch at once, and no report of an old one can
  // reach the entries built again at the next lookups. A queue whose number is no longer
  // ours is left to whoever holds that number now.
  void ForgetAll(bool queueIsOurs) {
    if (queueIsOurs) ::close(fd_);
    fd_ = -1;
    folders_.clear();
    byWatch_.clear();
  }

  // Whether the queue's number still holds our queue (another part of the program may have
  // closed it, as a daemon closes every descriptor, and opened another file that took the
  // number), and how many bytes of reports wait in it. Every inotify queue shares one inode
  // with the kernel's other anonymous files; of those, only the queues answer the size query.
  bool QueueIsOurs(int& pending) const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && IdOf(st) == queueId_ && ::ioctl(fd_, FIONREAD, &pending) == 0;
  }

  // Takes every queued report. The kernel queues a report before the call that made the
  // change returns, so after this every name changed since its folder was read is known.
  // A report is a hint, not a fact: applied as they come, the four of a swap (renameat2
  // with RENAME_EXCHANGE: a moved from, b moved to, b moved from, a moved to) would drop b.
  // So a report only marks its name, and the folder is asked about it before it answers.
  void Drain() {
    if (fd_ < 0) return;
    int pending = 0;
    if (!QueueIsOurs(pending)) {
      ForgetAll(false);
      return;
    }
    if (pending == 0) return;
    alignas(inotify_event) char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) {
        ForgetAll(true);
        return;
      }
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          ForgetAll(true);
          return;
        }
        const auto w = byWatch_.find(e->wd);
        if (w == byWatch_.end()) continue;
        const Kept it = folders_.find(w->second);
        if (e->mask & kGone) {
          Forget(it, (e->mask & IN_IGNORED) == 0);
        } else if (e->len != 0) {  // every report left names an entry
          Folder& f = it->second;
          f.reported.emplace(e->name);
          // Names that pile up unasked (a folder changed far more than it is looked up) are
          // dropped with the entry: reading it again costs no more than asking about each.
          if (f.reported.size() > std::max(kFewNames, f.names.size())) Forget(it, true);
        }
      }
    }
  }

  std::mutex mutex_;
  int fd_ = -1;  // the inotify queue
  FileId queueId_{};
  std::size_t limit_ = 64;
  std::uint64_t clock_ = 0;
  std::map<FileId, Folder> folders_;
  std::unordered_map<int, FileId> byWatch_;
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
  return TheIndex().FindAt(folder, name, found);
}

std::size_t SetFolderIndexLimit(std::size_t folders) { return TheIndex().SetLimit(folders); }

}  // namespace plat
