#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>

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
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    pruebas::WriteFile(path, "picture");
    const std::optional<plat::FileStamp> before = plat::StampOf("C:\\fondo.jpg");
    ASSERT_TRUE(before.has_value());
    pruebas::ReadFile(path);
    EXPECT_EQ(plat::StampOf("c:\\FONDO.JPG"), before);
    change();
    const std::optional<plat::FileStamp> after = plat::StampOf("C:\\fondo.jpg");
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after, before);
  }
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
