// The command line's scan of name prefixes against the file calls' reading of each prefix:
// both take a name by one statement of the rules, so every prefix the scan accepts is the
// host path that CheckedHostPath gives, and what it refuses names no file.
#include "platform/name_prefixes.h"

#include <filesystem>
#include <optional>
#include <string>

#include "platform/name_rules.h"
#include "platform/windows_paths.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class NamePrefixesTest : public TempFolderTest {};

// Compares every prefix of `name` from the first one the scan can take, in order; `file`
// is a prefix that names a file (empty: none does).
void CompareEveryPrefix(const std::string& name, const std::string& file) {
  SCOPED_TRACE(name);
  bool fileNamed = false;
  plat::NamePrefixes prefixes(name);
  bool exhausted = false;
  for (std::size_t length = plat::HasDrive(name) ? 2 : 0; length <= name.size(); ++length) {
    const std::string prefix = name.substr(0, length);
    SCOPED_TRACE(prefix);
    const bool names = prefixes.MoveTo(length);
    const std::optional<std::string> path = plat::CheckedHostPath(prefix);
    if (names) {
      EXPECT_FALSE(exhausted);
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(prefixes.HostPath(), *path);
      if (fs::is_regular_file(*path)) {
        EXPECT_FALSE(file.empty());
        fileNamed = fileNamed || prefix == file;
      }
    } else {
      // Refused, missing, or a folder named by its form.
      EXPECT_TRUE(!path || !fs::exists(*path) || fs::is_directory(*path)) << *path;
    }
    exhausted = exhausted || prefixes.Exhausted();
  }
  EXPECT_EQ(fileNamed, !file.empty());
}

TEST_F(NamePrefixesTest, AgreeWithTheFileCallsOnEveryPrefix) {
  const std::string c = driveC_;
  pruebas::WriteFile(c + "/Zarm/Quarvel2/Datos1.TXT", "x");
  pruebas::WriteFile(c + "/Archivos de programa/Quarvel/Pluvarc", "x");
  pruebas::WriteFile(root_ + "/fuera/Dato.txt", "x");
  fs::create_directory_symlink(root_ + "/fuera", c + "/enlace");
  // Deeper than the scan keeps descriptors for at once.
  std::string deep = "C:";
  fs::path folder = c;
  for (int i = 0; i < 40; ++i) {
    folder /= "d";
    deep += "\\D";
  }
  pruebas::WriteFile(folder / "hoja", "x");
  std::string back;
  for (int i = 0; i < 37; ++i) back += "\\..";
  // Entries that only a shown name reaches.
  pruebas::WriteFile(root_ + "/smb-share:server=nas/pkg/OMVENT8", "x");
  pruebas::WriteFile(root_ + "/a\\b/c d", "x");
  const std::string share = plat::WindowsName(root_ + "/smb-share:server=nas/pkg");
  const std::string backslash = plat::WindowsName(root_ + "/a\\b");
  fs::current_path(c);

  const std::string hoja = deep + "\\HOJA";
  const struct {
    std::string name;
    std::string file;  // the prefix that names a file
  } cases[] = {
      {"C:\\Zarm\\Quarvel2\\Datos1.TXT -x y", "C:\\Zarm\\Quarvel2\\Datos1.TXT"},
      {"c:\\ZARM\\quarvel2\\datos1.txt. . z", "c:\\ZARM\\quarvel2\\datos1.txt"},
      {"C:\\Archivos de programa\\Quarvel\\Pluvarc /s", "C:\\Archivos de programa\\Quarvel\\Pluvarc"},
      {"C:\\nada\\..\\Zarm\\.\\quarvel2\\..\\Quarvel2\\datos1.txt",
       "C:\\nada\\..\\Zarm\\.\\quarvel2\\..\\Quarvel2\\datos1.txt"},
      {"C:\\a<b\\..\\Zarm\\x y", ""},
      {"C:\\a:b c\\d", ""},
      {"C:\\..\\..\\Zarm\\Quarvel2\\ a", ""},
      {"C:\\ENLACE\\dato.txt x", "C:\\ENLACE\\dato.txt"},
      {hoja + " x" + back + "\\D\\D\\d\\d\\d\\x y", hoja},
      {c + "/zarm/../Zarm/quarvel2/DATOS1.txt a", c + "/zarm/../Zarm/quarvel2/DATOS1.txt"},
      {"zarm\\quarvel2\\datos1.txt b", "zarm\\quarvel2\\datos1.txt"},
      {"Zarm\\..\\Zarm\\Quarvel2 x", ""},
      {share + "\\OMVENT8 -a", share + "\\OMVENT8"},
      {share.substr(0, 3) + "\\..\\" + share.substr(3) + "\\omvent8 b",
       share.substr(0, 3) + "\\..\\" + share.substr(3) + "\\omvent8"},
      {backslash + "\\C D e", backslash + "\\C D"},
  };
  for (const auto& [name, file] : cases) CompareEveryPrefix(name, file);
}

}  // namespace
