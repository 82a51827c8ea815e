#include "platform/file_stamp.h"

#include <sys/stat.h>

#include "platform/windows_paths.h"

namespace plat {

std::optional<FileStamp> StampOf(std::string_view windowsName) {
  const std::optional<std::string> path = CheckedHostPath(windowsName);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace plat
