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
