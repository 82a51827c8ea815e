#include "platform/file_stamp.h"

#include <sys/stat.h>
#include <time.h>

#include "platform/windows_paths.h"

namespace plat {
namespace {

constexpr std::int64_t kSecondNs = 1'000'000'000;
// Past the time step: several ticks of the coarse clock the kernel stamps with (100 Hz at
// the coarsest), which lags the real time by up to a tick, and a little clock adjustment.
constexpr std::int64_t kMarginNs = 100'000'000;

std::int64_t Ns(const timespec& t) { return std::int64_t{t.tv_sec} * kSecondNs + t.tv_nsec; }

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
  return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
         changedNs == other.changedNs;
}

// With a time step G, a later change gets another change time only once the kernel's
// clock has reached the next multiple of G, the stamp's change time + G. A whole second
// may come from a clock of whole seconds, and an even one from FAT's two seconds (also
// where a network mount serves FAT and says nothing of it). A fine change time steps with
// the kernel clock's tick, which the margin covers.
std::int64_t StillNsNeeded(std::int64_t changedNs) {
  if (changedNs % (2 * kSecondNs) == 0) return 2 * kSecondNs + kMarginNs;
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
  const bool settled = Ns(now) - changed >= StillNsNeeded(changed);
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), changed, settled};
}

bool StillTheSame(const FileStamp& read, const std::optional<FileStamp>& now) {
  return read.settled && now && *now == read;
}

}  // namespace plat
