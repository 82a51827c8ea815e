#include "platform/file_stamp.h"

#include <sys/stat.h>
#include <time.h>

#include "platform/windows_paths.h"

namespace plat {
namespace {

// Several ticks of the coarsest kernel clock (100 Hz) and a little clock adjustment.
constexpr std::int64_t kStillNs = 100'000'000;

std::int64_t Ns(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

std::optional<FileStamp> StampOf(std::string_view windowsName) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);  // before the stat: a change after it is later still
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::int64_t changed = Ns(st.st_ctim);
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), changed, changed < Ns(now) - kStillNs};
}

bool StillTheSame(const FileStamp& read, const std::optional<FileStamp>& now) {
  return read.settled && now && now->device == read.device && now->inode == read.inode && now->size == read.size &&
         now->modifiedNs == read.modifiedNs && now->changedNs == read.changedNs;
}

}  // namespace plat
