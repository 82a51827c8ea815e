#include "platform/folder_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/cp1252.h"
#include "platform/folder_index.h"

namespace plat {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::size_t AppendName(std::string& path, std::string_view name) {
  if (!path.empty() && path.back() != '/') path += '/';
  const std::size_t start = path.size();
  path += name;
  return start;
}

int OpenFolder(int at, const std::string& name) {
  const int fd = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? kNoFolder : fd;
}

bool OutOfDescriptors() { return errno == EMFILE || errno == ENFILE || errno == ENOMEM; }

bool EntryIn(int folder, const std::string& folderPath, std::string_view component, std::string& host) {
  host = cp1252::ToUtf8(component);
  if (folder != kNoFolder) {
    struct stat st;
    if (::fstatat(folder, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
    return FindIgnoringCaseAt(folder, component, host);
  }
  std::string path = folderPath;
  AppendName(path, host);
  if (Exists(path)) return true;
  return FindIgnoringCase(folderPath, component, host);
}

}  // namespace plat
