#pragma once
// What identifies one version of a file, so that what was read from it can be kept until
// the file changes (the chart's decoded background pictures).
#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

// A file's device, inode, size, modification time and change time in ns: a rewrite, a
// replacement or a touch gives another stamp. No program can set the change time, so a
// rewrite that puts the old modification time back changes the stamp all the same.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  // The kernel stamps a change with a coarse clock and truncates it to its file system's
  // time step, so a second change within the step of the first can leave every field as it
  // was. A stamp taken once the file had been still for longer than that step is settled:
  // any later change shows in it. It describes the reading, not the file: no part of ==.
  bool settled = false;
  bool operator==(const FileStamp& other) const;
};

// The stamp of the plain file `windowsName` names (links followed); none for a folder, a
// device, a pipe or a missing file. Take it before reading the file.
std::optional<FileStamp> StampOf(std::string_view windowsName);

// How long a file whose change time is `changedNs` must have been still before a stamp of
// it is settled: the time step of the clock that change time may come from (2 s for an
// even second, as on FAT; 1 s for a whole second; the kernel clock's tick otherwise) and
// a margin for that clock's lag and for clock adjustment.
std::int64_t StillNsNeeded(std::int64_t changedNs);

// Whether what was read from a file after `read` was taken is still its content when its
// stamp is `now`: only for a settled stamp that the file still has.
bool StillTheSame(const FileStamp& read, const std::optional<FileStamp>& now);

}  // namespace plat
