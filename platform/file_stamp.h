#pragma once
// What identifies one version of a file, so that what was read from it can be kept until
// the file changes (the chart's decoded background pictures).
#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

// A file's device, inode, size and modification time in ns: a rewrite, a replacement or a
// touch gives another stamp.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the plain file `windowsName` names (links followed); none for a folder, a
// device, a pipe or a missing file.
std::optional<FileStamp> StampOf(std::string_view windowsName);

}  // namespace plat
