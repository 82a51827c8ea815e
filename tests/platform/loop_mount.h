#pragma once
// A file system of its own for one test, made in an image file and mounted through a loop
// device: those whose change times count whole seconds (ext4 with 128-byte inodes, FAT).
// Making one needs root, the file system's mkfs, a free loop device and the kernel's
// driver; when one is missing, Mount says why, for the test to skip.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/comun/archivos.h"

// A file system whose clock counts `stepNs`, and how to make one.
struct CoarseFileSystem {
  const char* name;  // for the test's name
  const char* type;  // for mount(2)
  std::vector<std::string> mkfs;
  std::int64_t stepNs;
};

inline void PrintTo(const CoarseFileSystem& fs, std::ostream* os) { *os << fs.name; }

inline const CoarseFileSystem kExt4SmallInodes{
    "ext4_128_byte_inodes", "ext4", {"mkfs.ext4", "-q", "-F", "-I", "128"}, 1'000'000'000};
inline const CoarseFileSystem kFat{"fat", "vfat", {"mkfs.vfat"}, 2'000'000'000};

// Waits until the real-time clock is within the first tenth of a second of a step of
// `stepNs`, so that what a test does in the next few hundred ms falls within one step.
inline void WaitForTheStartOfAStep(std::int64_t stepNs) {
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t into = (std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec) % stepNs;
    if (into < 100'000'000) return;
    std::this_thread::sleep_for(std::chrono::nanoseconds(stepNs - into));
  }
}

class LoopMount {
 public:
  LoopMount() = default;
  LoopMount(const LoopMount&) = delete;
  LoopMount& operator=(const LoopMount&) = delete;
  ~LoopMount() { Unmount(); }

  // Makes `fs` in the image `point`.img and mounts it on `point`, a new folder; returns
  // why it could not, or "" once it is mounted.
  std::string Mount(const std::filesystem::path& point, const CoarseFileSystem& fs) {
    if (::geteuid() != 0) return "mounting a file system needs root";
    const std::filesystem::path image = point.string() + ".img";
    const std::filesystem::path log = point.string() + ".log";
    pruebas::WriteFile(image, "");
    std::filesystem::resize_file(image, 16 << 20);  // sparse
    std::vector<std::string> mkfs = fs.mkfs;
    mkfs.push_back(image.string());
    if (const int code = Run(mkfs, log); code != 0)
      return mkfs[0] + (code == 127 ? " is not installed" : " failed: " + pruebas::ReadFile(log));
    if (Run({"losetup", "--find", "--show", image.string()}, log) != 0)
      return "no loop device: " + pruebas::ReadFile(log);
    device_ = pruebas::ReadFile(log);
    device_.erase(device_.find_last_not_of("\r\n") + 1);
    std::filesystem::create_directories(point);
    if (::mount(device_.c_str(), point.c_str(), fs.type, 0, nullptr) != 0) {
      const std::string why = std::string("the kernel cannot mount ") + fs.type + ": " + std::strerror(errno);
      Unmount();
      return why;
    }
    point_ = point;
    return "";
  }

  // Unmounts (lazily if it is busy) and detaches the loop device; again is harmless.
  void Unmount() {
    if (!point_.empty() && ::umount(point_.c_str()) != 0) ::umount2(point_.c_str(), MNT_DETACH);
    point_.clear();
    if (!device_.empty()) Run({"losetup", "--detach", device_}, "/dev/null");
    device_.clear();
  }

 private:
  // Runs `argv` with its output in `log`: its exit code, 127 when it cannot be started.
  static int Run(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return 127;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }

  std::filesystem::path point_;
  std::string device_;
};
