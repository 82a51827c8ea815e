// Host paths shown as Windows names and taken back, and the drive folders both ways use.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/windows_paths.h"

#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class WindowsNames : public TempFolderTest {};

bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A drive folder given relative is taken from the folder the program started in (the
// current folder of every test at its start), once: changing the current folder later
// moves no drive.
TEST_F(WindowsNames, RelativeDriveFoldersStayWhereTheProgramStarted) {
  const fs::path start = fs::current_path();
  const fs::path home = root_ + "/casa";
  pruebas::WriteFile(driveC_ + "/Zarm/Datos1.TXT", "x");
  pruebas::WriteFile(root_ + "/d/Datos/x", "x");
  pruebas::WriteFile(home / ".local/share/quarvel/drive_c/Zarm/Datos1.TXT", "x");
  SetEnv("QUARVEL_DRIVE_D", "./" + fs::relative(root_ + "/d", start).string() + "/");
  SetEnv("XDG_DATA_HOME", std::nullopt);
  const struct {
    const char* name;
    std::optional<std::string> driveC, home;  // QUARVEL_DRIVE_C and HOME
    std::string driveCFolder;
  } cases[] = {
      {"QUARVEL_DRIVE_C", fs::relative(driveC_, start).string(), "/home/ana", driveC_},
      {"HOME", std::nullopt, fs::relative(home, start).string(), (home / ".local/share/quarvel/drive_c").string()},
  };
  for (const auto& [name, driveC, homeValue, driveCFolder] : cases) {
    SCOPED_TRACE(name);
    SetEnv("QUARVEL_DRIVE_C", driveC);
    SetEnv("HOME", homeValue);
    fs::current_path(driveCFolder + "/Zarm");
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_TRUE(fs::path(plat::DriveCFolder()).is_absolute()) << plat::DriveCFolder();
      EXPECT_TRUE(SameEntry(plat::HostPath("C:\\ZARM\\datos1.txt"), driveCFolder + "/Zarm/Datos1.TXT"));
      EXPECT_TRUE(SameEntry(plat::HostPath("D:\\datos\\X"), root_ + "/d/Datos/x"));
      EXPECT_EQ(plat::WindowsName(driveCFolder + "/Zarm/Datos1.TXT"), "C:\\Zarm\\Datos1.TXT");
      EXPECT_EQ(plat::WindowsName(root_ + "/d/Datos/x"), "D:\\Datos\\x");
      fs::current_path(root_);
    }
    fs::current_path(start);
  }
}

// Every host path shown as a Windows name leads back to the same host entry: names that
// are not UTF-8 (a legacy Latin-1 folder) read as the Windows-1252 characters of their
// bytes both ways; a path below a drive's folder shows on that drive, the deepest drive
// that holds it; Z: is the host root where QUARVEL_DRIVE_Z is not set, and where it is, a
// path outside every drive is shown from the host root ("\...").
TEST_F(WindowsNames, EveryHostPathLeadsBackToItsEntry) {
  const std::string c = driveC_;
  std::string rootName;  // root_ as a Windows name from the host root
  for (const char ch : root_) rootName += ch == '/' ? '\\' : ch;
  pruebas::WriteFile(c + "/quarvel\xE9/OMVENT8", "x");
  pruebas::WriteFile(c + "/Instalación/Pluvarc", "x");
  pruebas::WriteFile(c + "/unidad d/Datos/x", "x");
  pruebas::WriteFile(root_ + "/z/usr/y", "x");
  pruebas::WriteFile(root_ + "/fuera\xE9/a\xF1o", "x");
  pruebas::WriteFile(root_ + "/real/f\xE9", "x");
  fs::create_directory_symlink(root_ + "/real", root_ + "/enlace");
  SetEnv("QUARVEL_DRIVE_D", c + "/unidad d");
  SetEnv("QUARVEL_DRIVE_E", root_ + "/enlace");
  fs::current_path(c);
  const struct {
    bool zSet;
    std::string hostPath;
    std::string expected;
  } cases[] = {
      {false, c + "/quarvel\xE9/OMVENT8", "C:\\quarvel\xE9\\OMVENT8"},
      {false, "quarvel\xE9", "C:\\quarvel\xE9"},
      {false, c + "/Instalación/Pluvarc", "C:\\Instalaci\xF3n\\Pluvarc"},
      {false, c + "/unidad d/Datos/x", "D:\\Datos\\x"},
      {false, root_ + "/fuera\xE9/a\xF1o", "Z:" + rootName + "\\fuera\xE9\\a\xF1o"},
      {false, root_ + "/real/f\xE9", "E:\\f\xE9"},
      {false, root_ + "/enlace/f\xE9", "E:\\f\xE9"},
      {false, "/", "Z:\\"},
      {true, c + "/quarvel\xE9/OMVENT8", "C:\\quarvel\xE9\\OMVENT8"},
      {true, root_ + "/z/usr/y", "Z:\\usr\\y"},
      {true, root_ + "/fuera\xE9/a\xF1o", rootName + "\\fuera\xE9\\a\xF1o"},
      {true, root_ + "/fuera\xE9", rootName + "\\fuera\xE9"},
      {true, "/", "\\"},
  };
  for (const auto& [zSet, hostPath, expected] : cases) {
    SCOPED_TRACE(hostPath + (zSet ? ", Z set" : ""));
    SetEnv("QUARVEL_DRIVE_Z", zSet ? std::optional<std::string>(root_ + "/z") : std::nullopt);
    const std::string name = plat::WindowsName(hostPath);
    EXPECT_EQ(name, expected);
    EXPECT_TRUE(SameEntry(plat::HostPath(name), hostPath)) << plat::HostPath(name);
  }
  // The legacy folder is found again by its Windows name in any case.
  EXPECT_TRUE(SameEntry(plat::HostPath("C:\\QUARVEL\xC9\\omvent8"), c + "/quarvel\xE9/OMVENT8"));
}

}  // namespace
