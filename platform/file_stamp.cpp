#include "platform/file_stamp.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>

#include "platform/windows_paths.h"

namespace plat {
namespace {

constexpr std::int64_t kSecondNs = 1'000'000'000;
// Past the time step: several ticks of the coarse clock the kernel stamps with (100 Hz at
// the coarsest), which lags the real time by up to a tick, and a little clock adjustment.
constexpr std::int64_t kMarginNs = 100'000'000;

std::int64_t Ns(const timespec& t) { return std::int64_t{t.tv_sec} * kSecondNs + t.tv_nsec; }

// Whether `path` is on FAT; one whose file system cannot be told is taken as on FAT, the
// coarsest.
bool OnFat(const std::string& path) {
  struct statfs fs {};
  return ::statfs(path.c_str(), &fs) != 0 || fs.f_type == MSDOS_SUPER_MAGIC;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
  return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
         changedNs == other.changedNs;
}

// With a time step G, a later change gets another change time only once the kernel's
// clock has reached the next multiple of G, the stamp's change time + G. A fine change
// time steps with that clock's tick, which the margin covers.
std::int64_t StillNsNeeded(std::int64_t changedNs, bool onFat) {
  if (onFat) return 2 * kSecondNs + kMarginNs;
  if (changedNs % kSecondNs == 0) return kSecondNs + kMarginNs;
  return kMarginNs;
}

std::optional<FileStamp> StampOf(std::string_view windowsName) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);  // before the stat: a change after it is later still
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::int64_t changed = Ns(st.st_ctim);
  // Only a whole second can come from FAT's two-second clock; a finer time shows every change.
  const bool onFat = changed % kSecondNs == 0 && OnFat(*path);
  const bool settled = Ns(now) - changed >= StillNsNeeded(changed, onFat);
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), changed, settled};
}

bool StillTheSame(const FileStamp& read, const std::optional<FileStamp>& now) {
  return read.settled && now && *now == read;
}

}  // namespace plat
