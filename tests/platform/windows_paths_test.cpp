#include "windows_paths.h"

#include <filesystem>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class WindowsPaths : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    WriteBytes(driveC_ + "/Zarm/Quarvel2/Datos1.TXT", "x");
  }
};

TEST_F(WindowsPaths, HostPathMapsDrivesAndMatchesCaseOfExistingEntries) {
  SetEnv("QUARVEL_DRIVE_D", root_ + "/d/");
  SetEnv("QUARVEL_DRIVE_Z", std::nullopt);
  const std::string c = driveC_;
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"C:\\zarm\\quarvel2\\datos1.txt", c + "/Zarm/Quarvel2/Datos1.TXT"},
      {"c:\\ZARM\\QUARVEL2\\DATOS1.TXT", c + "/Zarm/Quarvel2/Datos1.TXT"},
      {"C:\\Zarm\\Quarvel2\\Datos1.TXT", c + "/Zarm/Quarvel2/Datos1.TXT"},
      // New entries keep the case given, below the last one that exists.
      {"C:\\zarm\\quarvel2\\Resul1.txt", c + "/Zarm/Quarvel2/Resul1.txt"},
      {"C:\\zarm\\Nueva\\quarvel2", c + "/Zarm/Nueva/quarvel2"},
      {"C:/zarm//quarvel2\\", c + "/Zarm/Quarvel2"},
      {"C:", c},
      {"C:\\", c},
      {"D:\\Datos\\x.txt", root_ + "/d/Datos/x.txt"},
      {"Z:\\usr\\BIN", "/usr/bin"},
      // A host path passes as it is, matched case-insensitively as well.
      {root_ + "/DRIVE_C/zarm", c + "/Zarm"},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::HostPath(name), expected);
  }
}

// As on Windows, ".." in a name on a drive is resolved by name and stops at the drive's
// root: no such name reaches a folder above drive C, whatever exists on the way.
TEST_F(WindowsPaths, DotDotOnADriveStopsAtItsRoot) {
  const std::string c = driveC_;
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"C:\\..", c},
      {"C:\\..\\..\\tmp\\x", c + "/tmp/x"},
      {"C:\\zarm\\..\\..\\escape", c + "/escape"},
      {"C:\\nada\\..\\Zarm", c + "/Zarm"},  // a missing folder on the way does not matter
      {"C:\\zarm\\.\\quarvel2\\..\\QUARVEL2\\datos1.txt", c + "/Zarm/Quarvel2/Datos1.TXT"},
      {"c:..\\..\\zarm", c + "/Zarm"},
      {"C:/zarm/quarvel2/../../../../..", c},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::HostPath(name), expected);
  }
}

TEST_F(WindowsPaths, NamesWithoutDriveAreRelativeToTheCurrentFolder) {
  fs::current_path(driveC_ + "/Zarm");
  EXPECT_EQ(plat::HostPath("quarvel2\\DATOS1.txt"), "Quarvel2/Datos1.TXT");
  EXPECT_EQ(plat::HostPath("resul1.htm"), "resul1.htm");
  EXPECT_EQ(plat::HostPath("..\\ZARM\\quarvel2"), "../Zarm/Quarvel2");
  EXPECT_TRUE(fs::is_regular_file(plat::HostPath("QUARVEL2\\datos1.txt")));
}

TEST_F(WindowsPaths, DriveCDefaultsToTheUsersDataFolder) {
  SetEnv("QUARVEL_DRIVE_C", std::nullopt);
  SetEnv("XDG_DATA_HOME", "/datos/usuario");
  EXPECT_EQ(plat::DriveCFolder(), "/datos/usuario/quarvel/drive_c");
  SetEnv("XDG_DATA_HOME", std::nullopt);
  SetEnv("HOME", "/home/ana");
  EXPECT_EQ(plat::DriveCFolder(), "/home/ana/.local/share/quarvel/drive_c");
  EXPECT_EQ(plat::HostPath("C:\\zarm"), "/home/ana/.local/share/quarvel/drive_c/zarm");
}

TEST_F(WindowsPaths, WindowsNameShowsDriveCAndTheHostRoot) {
  fs::current_path(driveC_ + "/Zarm");
  const struct {
    std::string hostPath;
    const char* expected;
  } cases[] = {
      {driveC_ + "/Zarm/Quarvel2/Datos1.TXT", "C:\\Zarm\\Quarvel2\\Datos1.TXT"},
      {driveC_, "C:\\"},
      {"Quarvel2/./x/../Datos1.TXT", "C:\\Zarm\\Quarvel2\\Datos1.TXT"},
      {"/usr/bin/env", "Z:\\usr\\bin\\env"},
      {"/", "Z:\\"},
      // Only a whole folder name counts as drive C.
      {driveC_ + "x/a", nullptr},
  };
  for (const auto& [hostPath, expected] : cases) {
    SCOPED_TRACE(hostPath);
    const std::string name = plat::WindowsName(hostPath);
    if (expected != nullptr) EXPECT_EQ(name, expected);
    else EXPECT_EQ(name.substr(0, 3), "Z:\\");
    EXPECT_EQ(fs::path(plat::HostPath(name)).lexically_normal(),
              fs::absolute(hostPath).lexically_normal());
  }
}

}  // namespace
