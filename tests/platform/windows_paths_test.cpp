#include "platform/windows_paths.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/folder_index.h"

#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class WindowsPaths : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    pruebas::WriteFile(driveC_ + "/Zarm/Quarvel2/Datos1.TXT", "x");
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
      // A link inside the drive is followed wherever it leads.
      {"C:\\ENLACE\\dato.TXT", c + "/enlace/Dato.txt"},
  };
  fs::create_directory(root_ + "/fuera");
  pruebas::WriteFile(root_ + "/fuera/Dato.txt", "x");
  fs::create_directory_symlink(root_ + "/fuera", c + "/enlace");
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
    if (expected != nullptr)
      EXPECT_EQ(name, expected);
    else
      EXPECT_EQ(name.substr(0, 3), "Z:\\");
    EXPECT_EQ(fs::path(plat::HostPath(name)).lexically_normal(), fs::absolute(hostPath).lexically_normal());
  }
}

// Names are Windows-1252 inside and UTF-8 on the host; case is compared as Windows does,
// accented letters included.
TEST_F(WindowsPaths, AccentedNamesAreUtf8OnTheHostAndCompareAsOnWindows) {
  const std::string c = driveC_;
  pruebas::WriteFile(c + "/Instalación/Pluvarc", "x");
  pruebas::WriteFile(c + "/œuvre ÿ/Šž", "x");
  pruebas::WriteFile(c + "/µ", "x");
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"C:\\Instalaci\xF3n\\Pluvarc", c + "/Instalación/Pluvarc"},
      {"C:\\INSTALACI\xD3N\\pluvarc", c + "/Instalación/Pluvarc"},
      {"c:\\instalaci\xF3n\\Nuevo \xF1", c + "/Instalación/Nuevo ñ"},
      {"C:\\\x8CUVRE \x9F\\\x9A\x9E", c + "/œuvre ÿ/Šž"},
      {"C:\\Paquete A\xD1O\\x", c + "/Paquete AÑO/x"},
      {"C:\\\xB5", c + "/µ"},
      {"C:\\INSTALACIoN", c + "/INSTALACIoN"},  // an accent is no case
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::HostPath(name), expected);
  }
  // The reverse gives Windows-1252, with "?" for what it cannot show; invalid UTF-8 never
  // turns into a separator or NUL.
  EXPECT_EQ(plat::WindowsName(c + "/Paquete Año/OMVENT8"), "C:\\Paquete A\xF1o\\OMVENT8");
  EXPECT_EQ(plat::WindowsName(c + "/x\xC0\xAFy\xC0\x80z/日本"), "C:\\x\xC0\xAFy\xC0\x80z\\??");
}

// A lookup in a folder keeps up with every change that others make between two lookups.
class FolderIndex : public WindowsPaths, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    WindowsPaths::SetUp();
    oldLimit_ = plat::SetFolderIndexLimit(GetParam());
    fs::create_directories(driveC_ + "/Trabajo");
    fs::create_directories(driveC_ + "/Otra");
  }
  void TearDown() override {
    plat::SetFolderIndexLimit(oldLimit_);
    WindowsPaths::TearDown();
  }
  // Creates a file from another process.
  static void CreateElsewhere(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(::close(::creat(path.c_str(), 0644)) == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
  }
  std::size_t oldLimit_ = 0;
};

TEST_P(FolderIndex, SeesEntriesCreatedRenamedAndDeletedBetweenLookups) {
  const std::string t = driveC_ + "/Trabajo";
  const std::string o = driveC_ + "/Otra";
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\NUEVO.JPG"), t + "/NUEVO.JPG");
  EXPECT_EQ(plat::HostPath("C:\\otra\\x"), o + "/x");
  CreateElsewhere(t + "/nuevo.jpg");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\NUEVO.JPG"), t + "/nuevo.jpg");
  ::close(::creat((o + "/Año.bmp").c_str(), 0644));
  EXPECT_EQ(plat::HostPath("C:\\OTRA\\A\xD1O.BMP"), o + "/Año.bmp");
  fs::rename(t + "/nuevo.jpg", t + "/Otro.jpg");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\NUEVO.JPG"), t + "/NUEVO.JPG");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\otro.jpg"), t + "/Otro.jpg");
  fs::rename(t + "/Otro.jpg", o + "/OTRO.jpg");  // moved into another watched folder
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\otro.jpg"), t + "/otro.jpg");
  EXPECT_EQ(plat::HostPath("C:\\otra\\otro.jpg"), o + "/OTRO.jpg");
  // Of several matches the first in byte order, as long as it is there.
  CreateElsewhere(t + "/abc");
  CreateElsewhere(t + "/ABC");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\Abc"), t + "/ABC");
  fs::remove(t + "/ABC");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\Abc"), t + "/abc");
  fs::remove(t + "/abc");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\Abc"), t + "/Abc");
  // The folder's path now names another folder: its own names count, not the old ones.
  fs::rename(o, driveC_ + "/Vieja");
  fs::create_directory(o);
  CreateElsewhere(o + "/Dentro.txt");
  EXPECT_EQ(plat::HostPath("C:\\otra\\otro.jpg"), o + "/otro.jpg");
  EXPECT_EQ(plat::HostPath("C:\\otra\\DENTRO.TXT"), o + "/Dentro.txt");
  EXPECT_EQ(plat::HostPath("C:\\vieja\\otro.jpg"), driveC_ + "/Vieja/OTRO.jpg");
  // A folder removed and made again.
  fs::remove_all(t);
  fs::create_directory(t);
  CreateElsewhere(t + "/Final");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\FINAL"), t + "/Final");
}

// More changes than the kernel queues between two lookups: the reports are lost, and the
// folder is read again.
TEST_P(FolderIndex, StaysRightWhenTheReportsOverflow) {
  const std::string t = driveC_ + "/Trabajo";
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\ULTIMO"), t + "/ULTIMO");
  int queued = 16384;
  if (std::FILE* f = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
    if (std::fscanf(f, "%d", &queued) != 1) queued = 16384;
    std::fclose(f);
  }
  for (int i = 0; i <= queued; ++i) ::close(::creat((t + "/f" + std::to_string(i)).c_str(), 0644));
  fs::rename(t + "/f0", t + "/Ultimo");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\ULTIMO"), t + "/Ultimo");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\F0"), t + "/F0");
  EXPECT_EQ(plat::HostPath("C:\\trabajo\\F1"), t + "/f1");
}

// The usual limit, one folder (each lookup in the other folder evicts), and no watch at all.
INSTANTIATE_TEST_SUITE_P(Limits, FolderIndex, ::testing::Values(64, 1, 0));

}  // namespace
