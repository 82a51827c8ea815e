// Names as Windows takes them, through every file call: a component that Windows refuses
// fails the call with its invalid-name error and reaches nothing, whatever the host holds;
// the last component loses its trailing blanks and dots.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/bmp.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/jpeg.h"
#include "platform/text_file.h"
#include "platform/win_api.h"
#include "tests/platform/io_error.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class RefusedNames : public TempFolderTest {
 protected:
  // The names in drive C's folder.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(driveC_)) names.insert(e.path().filename());
    return names;
  }
  void Empty() const {
    for (const fs::directory_entry& e : fs::directory_iterator(driveC_)) fs::remove_all(e.path());
  }
};

// The message of the error that `call` raises.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const plat::Error& e) {
    return e.what();
  }
  return "no error";
}

std::string ReadLine(const std::string& windowsName) {
  plat::TextReader reader(windowsName);
  std::string line;
  reader.ReadLine(line);
  return line;
}

void WriteLine(const std::string& windowsName, const std::string& line) {
  plat::TextWriter writer(windowsName);
  writer.WriteLine(line);
  writer.Close();
}

TEST_F(RefusedNames, FoldersAndTextFilesTakeNamesAsWindowsDoes) {
  const struct {
    std::string name;   // below C:\ (Windows-1252)
    const char* entry;  // the host entry it makes in drive C, nullptr when Windows refuses it
  } cases[] = {
      {"a<b", nullptr},
      {"a>b", nullptr},
      {"a:b", nullptr},
      {"a\"b", nullptr},
      {"a|b", nullptr},
      {"a?b", nullptr},
      {"a*b", nullptr},
      {std::string("a\0b", 3), nullptr},
      {"a\x01z", nullptr},
      {"a\tb", nullptr},
      {"a\x1F", nullptr},
      {"?????????", nullptr},  // "Программы" as the "A" calls give it
      {"a*b\\Quarvel", nullptr},
      {"Quarvel ", "Quarvel"},
      {"Quarvel.", "Quarvel"},
      {"Quarvel. .", "Quarvel"},
      {"a<b\\..\\Quarvel", "Quarvel"},  // the ".." removes the refused component first
      {"Instalaci\xF3n A\xF1o \x80", "Instalación Año €"},
  };
  for (const auto& [name, entry] : cases) {
    SCOPED_TRACE(::testing::PrintToString(name));
    const std::string windowsName = "C:\\" + name;
    const std::set<std::string> made = entry != nullptr ? std::set<std::string>{entry} : std::set<std::string>{};

    EXPECT_EQ(plat::CreateDirectoryA(windowsName), entry != nullptr);
    EXPECT_EQ(Entries(), made);
    EXPECT_EQ(plat::GetFileAttributesA(windowsName),
              entry != nullptr ? plat::FILE_ATTRIBUTE_DIRECTORY : plat::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(plat::SetCurrentDirectoryA(windowsName), entry != nullptr);
    fs::current_path(root_);
    Empty();

    if (entry != nullptr) {
      WriteLine(windowsName, "x");
      EXPECT_EQ(Entries(), made);
      EXPECT_EQ(ReadLine(windowsName), "x");
      EXPECT_TRUE(plat::FileExists(windowsName));
      EXPECT_TRUE(plat::DeleteFileA(windowsName));
      EXPECT_TRUE(Entries().empty());
      continue;
    }
    EXPECT_EQ(IoErrorOf([&] { WriteLine(windowsName, "x"); }), plat::kInvalidName);
    EXPECT_TRUE(Entries().empty());
    // A host entry of that very name, which nothing on Windows could have made, is out of
    // reach (with a NUL, the name that a C call would read).
    const fs::path host = driveC_ + "/" + cp1252::ToUtf8(name.c_str());
    pruebas::WriteFile(host, "x");
    EXPECT_EQ(plat::GetFileAttributesA(windowsName), plat::INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(plat::FileExists(windowsName));
    EXPECT_EQ(IoErrorOf([&] { ReadLine(windowsName); }), plat::kInvalidName);
    EXPECT_FALSE(plat::DeleteFileA(windowsName));
    EXPECT_TRUE(fs::exists(host));
    Empty();
  }
  EXPECT_EQ(plat::EInOutError(plat::kInvalidName).what(), std::string("I/O error 123"));

  // A name that ends with a separator keeps the blanks before it, as on Windows.
  EXPECT_TRUE(plat::CreateDirectoryA("C:\\Quarvel \\"));
  EXPECT_EQ(Entries(), std::set<std::string>{"Quarvel "});

  // "." and ".." keep their dots: the folder itself and the one above it.
  fs::create_directories(driveC_ + "/zarm/quarvel2");
  fs::current_path(driveC_ + "/zarm/quarvel2");
  EXPECT_TRUE(plat::SetCurrentDirectoryA("."));
  EXPECT_EQ(fs::current_path(), driveC_ + "/zarm/quarvel2");
  EXPECT_TRUE(plat::SetCurrentDirectoryA(".."));
  EXPECT_EQ(fs::current_path(), driveC_ + "/zarm");
  EXPECT_FALSE(plat::CreateDirectoryA("C:\\zarm\\quarvel2\\.."));
  EXPECT_EQ(plat::GetFileAttributesA("C:\\zarm\\quarvel2\\.."), plat::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(IoErrorOf([] { WriteLine("C:\\zarm\\.", "x"); }), 5);  // a folder
  EXPECT_EQ(Entries(), (std::set<std::string>{"Quarvel ", "zarm"}));

  // Host paths are Windows names from the host root, checked alike.
  EXPECT_FALSE(plat::CreateDirectoryA(root_ + "/a<b"));
  EXPECT_FALSE(fs::exists(root_ + "/a<b"));
  EXPECT_TRUE(plat::CreateDirectoryA(root_ + "/ab."));
  EXPECT_TRUE(fs::is_directory(root_ + "/ab"));
}

TEST_F(RefusedNames, PicturesRaiseTheirOpenAndCreateErrors) {
  plat::Bitmap24 bmp(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) bmp.Row(y)[x] = static_cast<std::uint8_t>(40 * x + y);
  bmp.SaveToFile("C:\\bueno.bmp");
  const plat::RowSource rows{bmp.Row(0), -bmp.Stride(), bmp.Width(), bmp.Height(), plat::PixelOrder::kBgr};
  plat::SaveJpegFile("C:\\bueno.jpg", rows);
  // Good pictures under names that Windows refuses.
  fs::copy_file(driveC_ + "/bueno.bmp", driveC_ + "/a?b.bmp");
  fs::copy_file(driveC_ + "/bueno.jpg", driveC_ + "/a?b.jpg");
  const std::set<std::string> before = Entries();

  EXPECT_EQ(ErrorOf([&] { bmp.LoadFromFile("C:\\a?b.bmp"); }), "Cannot open file C:\\a?b.bmp");
  EXPECT_EQ(ErrorOf([] { plat::LoadJpegFile("C:\\a?b.jpg"); }), "Cannot open file C:\\a?b.jpg");
  EXPECT_EQ(ErrorOf([&] { bmp.SaveToFile("C:\\a*b.bmp"); }), "Cannot create file C:\\a*b.bmp");
  EXPECT_EQ(ErrorOf([&] { plat::SaveJpegFile("C:\\a|b.jpg", rows); }), "Cannot create file C:\\a|b.jpg");
  EXPECT_EQ(Entries(), before);

  // A trailing dot is dropped from a picture's name as from any other.
  bmp.SaveToFile("C:\\otro.bmp.");
  plat::Bitmap24 back;
  back.LoadFromFile("C:\\OTRO.BMP ");
  EXPECT_EQ(back.Width(), 2);
  EXPECT_TRUE(fs::exists(driveC_ + "/otro.bmp"));
}

}  // namespace
