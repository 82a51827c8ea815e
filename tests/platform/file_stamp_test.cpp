#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/comun/archivos.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using FileStamps = TempFolderTest;

// Each change gives another stamp; reading the file or asking again leaves it as it was.
TEST_F(FileStamps, EveryNewVersionOfTheFileHasAnotherStamp) {
  const std::string path = driveC_ + "/fondo.jpg";
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"rewritten", [&] { pruebas::WriteFile(path, pruebas::ReadFile(path) + "x"); }},
      {"replaced",
       [&] {
         pruebas::WriteFile(path + ".new", pruebas::ReadFile(path));
         fs::rename(path + ".new", path);
       }},
      {"touched", [&] { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::nanoseconds(1)); }},
      {"rewritten in place, its times put back",
       [&] {
         struct stat st {};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "PICTURE";
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    pruebas::WriteFile(path, "picture");
    std::optional<plat::FileStamp> before;
    for (int i = 0; i < 500 && !(before && before->settled); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      before = plat::StampOf("C:\\fondo.jpg");
    }
    ASSERT_TRUE(before.has_value() && before->settled);
    pruebas::ReadFile(path);
    EXPECT_TRUE(plat::StillTheSame(*before, plat::StampOf("c:\\FONDO.JPG")));
    change();
    const std::optional<plat::FileStamp> after = plat::StampOf("C:\\fondo.jpg");
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(plat::StillTheSame(*before, after));
  }
}

// A stamp taken within a few clock ticks of a change is not settled, so even a second
// change within the same tick, which may leave every field as it was, cannot go unseen.
TEST_F(FileStamps, AStampRightAfterAChangeIsNotSettled) {
  const std::string path = driveC_ + "/fondo.jpg";
  const auto start = std::chrono::steady_clock::now();
  pruebas::WriteFile(path, "picture");
  const std::optional<plat::FileStamp> stamp = plat::StampOf("C:\\fondo.jpg");
  ASSERT_TRUE(stamp.has_value());
  if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(50)) GTEST_SKIP() << "the machine stalled";
  EXPECT_FALSE(stamp->settled);
  EXPECT_FALSE(plat::StillTheSame(*stamp, stamp));
}

TEST_F(FileStamps, OnlyPlainFilesHaveOne) {
  fs::create_directory(driveC_ + "/carpeta");
  ASSERT_EQ(::mkfifo((driveC_ + "/tuberia").c_str(), 0666), 0);
  fs::create_symlink("/dev/null", driveC_ + "/dispositivo");
  fs::create_symlink(driveC_ + "/nada", driveC_ + "/enlace_roto");
  for (const char* name : {"C:\\carpeta", "C:\\tuberia", "C:\\dispositivo", "C:\\enlace_roto", "C:\\nada.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::StampOf(name), std::nullopt);
  }
  // A link to a plain file is followed.
  pruebas::WriteFile(driveC_ + "/fondo.jpg", "picture");
  fs::create_symlink(driveC_ + "/fondo.jpg", driveC_ + "/enlace.jpg");
  ASSERT_TRUE(plat::StampOf("C:\\enlace.jpg").has_value());
  EXPECT_EQ(plat::StampOf("C:\\enlace.jpg"), plat::StampOf("C:\\fondo.jpg"));
}

}  // namespace
