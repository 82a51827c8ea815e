// Host names that no Windows name could make (a network mount's "smb-share:server=..."
// folder, "?", a backslash, trailing blanks and dots, a legacy Latin-1 name beside its
// UTF-8 twin): once the platform has shown one as a Windows name, every file call takes
// that name, in any case, back to that very entry, and a name composed below it reaches
// inside it; a name typed or composed by the programs is still checked as Windows would.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/text_file.h"
#include "platform/win_api.h"
#include "platform/windows_paths.h"
#include "tests/platform/io_error.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ShownNames : public TempFolderTest {};

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

// "a" to "z" made capitals, as the launcher does to its own path.
std::string AsciiUpper(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return name;
}

std::string ReadLine(const std::string& windowsName) {
  plat::TextReader reader(windowsName);
  std::string line;
  reader.ReadLine(line);
  return line;
}

// The host names of the tree, each a folder holding a file "f" and, below drive C and
// outside it, in a folder that is itself odd.
const std::vector<std::string> kOddNames = {
    "smb-share:server=nas,share=apps",
    "a?b",
    "a*b",
    "a<b>c",
    "a|b",
    "a\"b",
    "con\x01trol",
    "a\\b",        // a backslash: two components as a Windows name
    "trailing. ",  // Windows drops trailing blanks and dots from a typed name
    "dots...",
    "caf\xE9",  // Latin-1: shows like its UTF-8 twin below
    "café",
    "Программы",  // shows as "?????????"
    "ABC",        // case twins
    "abc",
};

TEST_F(ShownNames, EveryEntryShownIsReachedByTheFileCalls) {
  std::vector<std::string> entries;  // host paths of folders and files, parents first
  for (const std::string& base : {driveC_ + "/datos", root_ + "/fuera/smb-share:server=x"}) {
    for (const std::string& name : kOddNames) {
      const std::string folder = base + "/" + name;
      pruebas::WriteFile(folder + "/f", folder);
      entries.push_back(folder);
      entries.push_back(folder + "/f");
    }
  }
  int checked = 0;
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    const bool folder = fs::is_directory(entry);
    const std::string name = plat::WindowsName(entry);
    const bool caseTwin = entry.find("/ABC") != std::string::npos || entry.find("/abc") != std::string::npos;
    for (const std::string& asked : caseTwin ? std::vector<std::string>{name} : std::vector{name, AsciiUpper(name)}) {
      SCOPED_TRACE(asked);
      const std::optional<std::string> path = plat::CheckedHostPath(asked);
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(IdentityOf(*path), IdentityOf(entry)) << *path;
      EXPECT_EQ(plat::GetFileAttributesA(asked), folder ? plat::FILE_ATTRIBUTE_DIRECTORY : plat::FILE_ATTRIBUTE_NORMAL);
      if (!folder) {
        EXPECT_EQ(ReadLine(asked), fs::path(entry).parent_path().string());
        continue;
      }
      // Made current, and a name composed below it lands inside it.
      ASSERT_TRUE(plat::SetCurrentDirectoryA(asked));
      EXPECT_EQ(IdentityOf("."), IdentityOf(entry));
      plat::TextWriter writer(asked + "\\Nuevo.txt");
      writer.WriteLine("x");
      writer.Close();
      EXPECT_TRUE(fs::exists(entry + "/Nuevo.txt"));
      fs::remove(entry + "/Nuevo.txt");
      fs::current_path(root_);
      ++checked;
    }
  }
  EXPECT_GT(checked, 40);
}

// Below a shown name, the rest is checked as Windows would: a refused component there is
// refused, and a name never shown stays refused however much the host holds one by it.
TEST_F(ShownNames, WhatWasNotShownIsStillCheckedAsWindowsWould) {
  const std::string share = root_ + "/smb-share:server=nas";
  fs::create_directories(share + "/pkg");
  fs::create_directories(share + "/otro:x");
  const std::string questions(9, '?');  // what "Программы" becomes on its way in
  fs::create_directories(driveC_ + "/" + questions);
  const std::string shown = plat::WindowsName(share + "/pkg");
  ASSERT_TRUE(shown.ends_with("\\smb-share:server=nas\\pkg")) << shown;
  const std::string otro = shown.substr(0, shown.size() - 3) + "otro:x";
  EXPECT_FALSE(plat::SetCurrentDirectoryA(otro));
  EXPECT_FALSE(plat::CreateDirectoryA(shown + "\\a:b"));
  EXPECT_EQ(IoErrorOf([&] { ReadLine(shown + "\\a?b"); }), plat::kInvalidName);
  EXPECT_FALSE(plat::CreateDirectoryA("C:\\" + questions + "\\x"));
  EXPECT_FALSE(fs::exists(driveC_ + "/" + questions + "/x"));
  // A ".." leads out of the shown entry by name, and what lies beyond it is checked.
  EXPECT_EQ(plat::GetFileAttributesA(shown + "\\..\\pkg"), plat::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(plat::GetFileAttributesA(shown + "\\..\\otro:x"), plat::INVALID_FILE_ATTRIBUTES);
}

// What was shown is checked against the host at each use: an entry renamed away no longer
// answers to its old name, and one made again under it does.
TEST_F(ShownNames, AnEntryGoneSinceItWasShownIsNoLongerReached) {
  const std::string odd = root_ + "/a:b";
  fs::create_directory(odd);
  const std::string name = plat::WindowsName(odd);
  ASSERT_EQ(plat::GetFileAttributesA(name), plat::FILE_ATTRIBUTE_DIRECTORY);
  fs::rename(odd, root_ + "/ab");
  EXPECT_EQ(plat::GetFileAttributesA(name), plat::INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(plat::CreateDirectoryA(name));
  EXPECT_FALSE(fs::exists(odd));
  fs::create_directory(odd);
  EXPECT_EQ(plat::GetFileAttributesA(name), plat::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
