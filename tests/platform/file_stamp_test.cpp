#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/comun/archivos.h"
#include "tests/platform/loop_mount.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using FileStamps = TempFolderTest;

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSecond = 1000 * kMs;

// What was read stays trusted only while the file keeps every field of a settled stamp;
// whether the new stamp is settled says nothing about the file.
TEST(StillTheSame, OnlyASettledStampThatTheFileStillHas) {
  const plat::FileStamp read{1, 2, 3, 4 * kSecond + 5, 6 * kSecond + 7, true};
  const struct {
    const char* name;
    bool settled;
    std::function<void(plat::FileStamp&)> change;  // of the stamp the file has now
    bool same;
  } cases[] = {
      {"unchanged", true, [](plat::FileStamp&) {}, true},
      {"unchanged, its new stamp not settled", true, [](plat::FileStamp& s) { s.settled = false; }, true},
      {"read before it settled", false, [](plat::FileStamp&) {}, false},
      {"another device", true, [](plat::FileStamp& s) { ++s.device; }, false},
      {"another inode", true, [](plat::FileStamp& s) { ++s.inode; }, false},
      {"another size", true, [](plat::FileStamp& s) { --s.size; }, false},
      {"another modification time", true, [](plat::FileStamp& s) { s.modifiedNs += 1; }, false},
      {"another change time", true, [](plat::FileStamp& s) { s.changedNs += kSecond; }, false},
  };
  for (const auto& [name, settled, change, same] : cases) {
    SCOPED_TRACE(name);
    plat::FileStamp before = read;
    before.settled = settled;
    plat::FileStamp now = read;
    change(now);
    EXPECT_EQ(plat::StillTheSame(before, now), same);
    EXPECT_EQ(before == now, same || !settled);
  }
  EXPECT_FALSE(plat::StillTheSame(read, std::nullopt)) << "the file is gone";
}

// A stamp is settled once any later change must show in it: the kernel's coarse clock
// (100 Hz at the coarsest) has to pass the file system's next time step after the change
// time. Pictures are still reused soon after that.
TEST(StillNsNeeded, LongerThanTheFileSystemsTimeStep) {
  constexpr std::int64_t kTick = 10 * kMs;
  const struct {
    const char* name;
    std::int64_t changedNs;
    std::int64_t stepNs;
  } cases[] = {
      {"fine clock", 1'700'000'000 * kSecond + 123'456'789, 0},
      {"fine clock, a whole millisecond", 1'700'000'000 * kSecond + 5 * kMs, 0},
      {"whole seconds (ext4 with small inodes, network mounts)", 1'700'000'001 * kSecond, kSecond},
      {"whole seconds before 1970", -3 * kSecond, kSecond},
      {"an even second (FAT, also served over a network)", 1'700'000'000 * kSecond, 2 * kSecond},
      {"an even second before 1970", -4 * kSecond, 2 * kSecond},
  };
  for (const auto& [name, changedNs, stepNs] : cases) {
    SCOPED_TRACE(name);
    const std::int64_t needed = plat::StillNsNeeded(changedNs);
    EXPECT_GT(needed, stepNs + kTick);
    EXPECT_LE(needed, stepNs + 200 * kMs);
  }
}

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

// A file system whose clock counts whole seconds (or two), mounted inside drive C.
class CoarseClocks : public TempFolderTest, public ::testing::WithParamInterface<CoarseFileSystem> {
 protected:
  void TearDown() override {
    mount_.Unmount();
    TempFolderTest::TearDown();
  }
  LoopMount mount_;
};

// Two writes of the same size within one time step leave every field of the stamp as it
// was, so a stamp taken 150 ms after the first (settled for a fine clock) is not settled
// yet; one that has settled sees any rewrite.
TEST_P(CoarseClocks, ARewriteWithinTheTimeStepIsSeen) {
  if (const std::string why = mount_.Mount(driveC_ + "/grueso", GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string path = driveC_ + "/grueso/fondo.jpg";
  const char* name = "C:\\grueso\\fondo.jpg";
  for (int attempt = 0; attempt < 3; ++attempt) {
    WaitForTheStartOfAStep(GetParam().stepNs);
    pruebas::WriteFile(path, "picture 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::optional<plat::FileStamp> first = plat::StampOf(name);
    pruebas::WriteFile(path, "picture 2");
    const std::optional<plat::FileStamp> second = plat::StampOf(name);
    ASSERT_TRUE(first && second);
    if (!(*first == *second)) continue;  // the step ended between the writes: another try
    EXPECT_EQ(first->changedNs % GetParam().stepNs, 0) << "not the file system's time step";
    EXPECT_FALSE(first->settled);
    EXPECT_FALSE(plat::StillTheSame(*first, second));

    std::optional<plat::FileStamp> settled;
    for (int i = 0; i < 500 && !(settled && settled->settled); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      settled = plat::StampOf(name);
    }
    ASSERT_TRUE(settled && settled->settled);
    pruebas::WriteFile(path, "picture 3");
    EXPECT_FALSE(plat::StillTheSame(*settled, plat::StampOf(name)));
    return;
  }
  GTEST_SKIP() << "every try crossed a time step";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CoarseClocks, ::testing::Values(kExt4SmallInodes, kFat),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
