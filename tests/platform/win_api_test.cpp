#include "platform/win_api.h"

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/windows_paths.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A stand-in program: records its folder and its arguments, one per line, and renames
// the record into place so the test never reads half of it.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$QUARVEL_RECORD.part\"\n"
    "mv \"$QUARVEL_RECORD.part\" \"$QUARVEL_RECORD\"\n";

class WinApi : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    record_ = root_ + "/record";
    SetEnv("QUARVEL_RECORD", record_);
    work_ = root_ + "/trabajo";
    fs::create_directory(work_);
    fs::current_path(work_);
  }

  void Script(const std::string& path, fs::perms perms) {
    pruebas::WriteFile(path, kRecorder);
    fs::permissions(path, perms);
  }

  // The recorded lines once the started program has written them (it runs detached).
  std::string Record() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(record_) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string text = pruebas::ReadFile(record_);
    fs::remove(record_);
    return text;
  }

  static bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

  std::string record_;
  std::string work_;
};

constexpr auto kExecutable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                             fs::perms::group_exec | fs::perms::others_exec;
constexpr auto kPlain = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(WinApi, WinExecPassesArgumentsWithoutAShellInTheCurrentFolder) {
  Script(driveC_ + "/Bin/grabar", kExecutable);
  const std::string pwned = root_ + "/pwned";
  const std::string line = "C:\\bin\\GRABAR a b;touch " + pwned + " $(touch " + pwned + ") `id` | >x";
  EXPECT_EQ(plat::WinExec(line, plat::SW_SHOWNORMAL), 33u);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_EQ(Record(), work_ + "\na\nb;touch\n" + pwned + "\n$(touch\n" + pwned + ")\n`id`\n|\n>x\n");
  EXPECT_FALSE(fs::exists(pwned));
  EXPECT_FALSE(fs::exists(work_ + "/x"));
}

TEST_F(WinApi, WinExecRunsABatFileWithShFoundInTheCurrentFolder) {
  Script(work_ + "/Borclgr.BAT", kPlain);  // not executable: /bin/sh reads it
  EXPECT_EQ(plat::WinExec("borclgr.bat ", plat::SW_HIDE), 33u);
  EXPECT_EQ(Record(), work_ + "\n");
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(WinApi, WinExecFindsABareNameOnPath) {
  Script(root_ + "/bin/grabar", kExecutable);
  SetEnv("PATH", root_ + "/bin:" + std::getenv("PATH"));
  EXPECT_EQ(plat::WinExec("grabar uno", plat::SW_SHOWNORMAL), 33u);
  EXPECT_EQ(Record(), work_ + "\nuno\n");
}

TEST_F(WinApi, WinExecReportsWhatCannotStart) {
  pruebas::WriteFile(driveC_ + "/datos.txt", "no program");
  fs::permissions(driveC_ + "/datos.txt", kPlain);
  fs::create_directory(driveC_ + "/carpeta");
  const struct {
    const char* line;
    unsigned result;
  } cases[] = {
      {"C:\\no\\hay.exe a", 2}, {"nohay-programa-quarvel", 2}, {"", 2}, {"C:\\datos.txt", 5}, {"C:\\carpeta", 5},
  };
  for (const auto& [line, result] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(plat::WinExec(line, plat::SW_SHOWNORMAL), result);
  }
  EXPECT_TRUE(NoChildLeft());
}

// An unquoted program path with blanks starts, as on Windows: the blank-separated prefixes
// are tried from the shortest and the first naming a file wins. Arguments reach the
// program as UTF-8, a quoted stretch whole.
TEST_F(WinApi, WinExecReadsTheCommandLineAsWindowsDoes) {
  Script(driveC_ + "/Archivos de programa/Quarvel/Pluvarc", kExecutable);
  Script(driveC_ + "/Instalación Año/Pluvarc", kExecutable);
  const struct {
    const char* line;
    std::string record;
  } cases[] = {
      {"C:\\Archivos de programa\\Quarvel\\Pluvarc", "\n"},
      {"C:\\archivos de programa\\QUARVEL\\pluvarc uno  \"dos  tres\"\tcuatro \"\"", "\nuno\ndos  tres\ncuatro\n\n"},
      {"\"C:\\Archivos de programa\\Quarvel\\Pluvarc\" a\"b c\"d", "\nab cd\n"},
      {"C:\\INSTALACI\xD3N A\xD1O\\Pluvarc \xF1 \x80", "\nñ\n€\n"},
  };
  for (const auto& [line, record] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(plat::WinExec(line, plat::SW_SHOWNORMAL), 33u);
    EXPECT_EQ(Record(), work_ + record);
  }
  // A data file is no program: the scan goes on past C:\Archivos, and past a missing folder
  // that a ".." leads back out of, as Windows resolves ".." by name.
  pruebas::WriteFile(driveC_ + "/Archivos", "datos");
  fs::permissions(driveC_ + "/Archivos", kPlain);
  for (const char* line : {"C:\\Archivos de programa\\Quarvel\\Pluvarc uno",
                           "C:\\Falta\\x y\\..\\..\\Archivos de programa\\Quarvel\\Pluvarc uno"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(plat::WinExec(line, plat::SW_SHOWNORMAL), 33u);
    EXPECT_EQ(Record(), work_ + "\nuno\n");
  }
  // The shortest prefix that names a program wins; a quoted name is never cut.
  Script(driveC_ + "/Archivos", kExecutable);
  EXPECT_EQ(plat::WinExec("C:\\Archivos de programa\\Quarvel\\Pluvarc", plat::SW_SHOWNORMAL), 33u);
  EXPECT_EQ(Record(), work_ + "\nde\nprograma\\Quarvel\\Pluvarc\n");
  EXPECT_EQ(plat::WinExec("\"C:\\Archivos de\" x", plat::SW_SHOWNORMAL), 2u);
  EXPECT_TRUE(NoChildLeft());
}

// Windows takes a command line of 32 766 characters at most: one longer starts nothing and
// fails as CreateProcess's errors do in WinExec, whatever it names.
TEST_F(WinApi, WinExecTakesLinesUpToWindowsLimit) {
  Script(driveC_ + "/Archivos de programa/Quarvel/Pluvarc", kExecutable);
  std::string line = "C:\\Archivos de programa\\Quarvel\\Pluvarc";
  std::string record = work_ + "\n";
  while (line.size() < 32000) {
    line += " a";
    record += "a\n";
  }
  const std::string last(32766 - line.size() - 1, 'z');
  line += " " + last;
  record += last + "\n";
  ASSERT_EQ(line.size(), 32766u);
  EXPECT_EQ(plat::WinExec(line, plat::SW_SHOWNORMAL), 33u);
  EXPECT_EQ(Record(), record);
  EXPECT_EQ(plat::WinExec(line + "z", plat::SW_SHOWNORMAL), 11u);
  EXPECT_EQ(plat::WinExec(std::string(100000, 'a'), plat::SW_SHOWNORMAL), 11u);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(fs::exists(record_));
}

// A name that Windows refuses names no program, whatever the host holds; a program's name
// loses its trailing blanks and dots as any other name does.
TEST_F(WinApi, WinExecTakesProgramNamesAsWindowsDoes) {
  const std::string questions(9, '?');  // "Программы" as the "A" calls give it
  Script(driveC_ + "/a<b>c/Pluvarc", kExecutable);
  Script(driveC_ + "/" + questions + "/Pluvarc", kExecutable);
  Script(driveC_ + "/Quarvel/Pluvarc", kExecutable);
  for (const std::string& line :
       {std::string("C:\\a<b>c\\Pluvarc"), std::string("\"C:\\a<b>c\\Pluvarc\" x"),
        "C:\\" + questions + "\\Pluvarc uno", "C:\\Quarvel\\Pluvarc\\..\\..\\" + questions + "\\Pluvarc"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(plat::WinExec(line, plat::SW_SHOWNORMAL), 2u);
  }
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(fs::exists(record_));

  EXPECT_EQ(plat::WinExec("C:\\Quarvel\\Pluvarc. uno", plat::SW_SHOWNORMAL), 33u);
  EXPECT_EQ(Record(), work_ + "\nuno\n");
  EXPECT_EQ(plat::WinExec("\"C:\\Quarvel\\Pluvarc .\" dos", plat::SW_SHOWNORMAL), 33u);
  EXPECT_EQ(Record(), work_ + "\ndos\n");
}

TEST_F(WinApi, ShellExecuteOpensFilesByAbsolutePathAndLinksUnchanged) {
  Script(root_ + "/bin/xdg-open", kExecutable);
  SetEnv("PATH", root_ + "/bin:" + std::getenv("PATH"));
  EXPECT_EQ(plat::ShellExecuteA(nullptr, nullptr, "resul1.htm", "", "", plat::SW_SHOWNORMAL), 42u);
  EXPECT_EQ(Record(), work_ + "\n" + work_ + "/resul1.htm\n");

  const std::string mail = "mailto:quarvel@example.org?SUBJECT=(omvent_F:.2021) PROGRAMA Mi & $(id)";
  EXPECT_EQ(plat::ShellExecuteA(nullptr, nullptr, mail, "", "", plat::SW_SHOWNORMAL), 42u);
  EXPECT_EQ(Record(), work_ + "\n" + mail + "\n");
  EXPECT_TRUE(NoChildLeft());

  // Windows-1252 texts reach xdg-open as UTF-8; a percent-encoded link passes unchanged.
  const struct {
    const char* file;
    std::string argument;
  } cases[] = {
      {"C:\\Paquete A\xF1o\\Gu\xED"
       "a.htm",
       driveC_ + "/Paquete Año/Guía.htm"},
      {"mailto:a@example.org?SUBJECT=Instalaci\xF3n \x80", "mailto:a@example.org?SUBJECT=Instalación €"},
      {"mailto:a@example.org?SUBJECT=Instalaci%C3%B3n%20A", "mailto:a@example.org?SUBJECT=Instalaci%C3%B3n%20A"},
  };
  for (const auto& [file, argument] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(plat::ShellExecuteA(nullptr, nullptr, file, "", "", plat::SW_SHOWNORMAL), 42u);
    EXPECT_EQ(Record(), work_ + "\n" + argument + "\n");
  }

  SetEnv("PATH", root_ + "/trabajo");
  EXPECT_EQ(plat::ShellExecuteA(nullptr, nullptr, "resul1.htm", "", "", plat::SW_SHOWNORMAL), 2u);
}

TEST_F(WinApi, FolderCallsWorkOneLevelAtATime) {
  EXPECT_EQ(plat::GetFileAttributesA("C:\\zarm"), plat::INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(plat::CreateDirectoryA("C:\\zarm\\quarvel2"));  // the parent is missing
  EXPECT_FALSE(fs::exists(driveC_ + "/zarm"));
  EXPECT_TRUE(plat::CreateDirectoryA("C:\\zarm"));
  EXPECT_FALSE(plat::CreateDirectoryA("C:\\ZARM"));  // exists already
  EXPECT_TRUE(plat::CreateDirectoryA("C:\\ZARM\\Quarvel2"));
  EXPECT_EQ(plat::GetFileAttributesA("c:\\zarm\\quarvel2"), plat::FILE_ATTRIBUTE_DIRECTORY);

  EXPECT_TRUE(plat::SetCurrentDirectoryA("C:\\ZARM\\QUARVEL2\\"));
  EXPECT_EQ(fs::current_path(), driveC_ + "/zarm/Quarvel2");
  EXPECT_FALSE(plat::SetCurrentDirectoryA("C:\\falta"));

  pruebas::WriteFile(driveC_ + "/zarm/Quarvel2/datos1.txt", "x");
  EXPECT_EQ(plat::GetFileAttributesA("DATOS1.TXT"), plat::FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(plat::FileExists("C:\\zarm\\quarvel2\\Datos1.txt"));
  EXPECT_FALSE(plat::FileExists("C:\\zarm\\quarvel2"));
  EXPECT_TRUE(plat::DeleteFileA("datos1.txt"));
  EXPECT_FALSE(plat::FileExists("datos1.txt"));
  EXPECT_FALSE(plat::DeleteFileA("datos1.txt"));
}

TEST_F(WinApi, ModuleFileNameIsTheRunningProgramAsAWindowsName) {
  const std::string name = plat::GetModuleFileNameA();
  EXPECT_EQ(name.substr(0, 3), "Z:\\");
  EXPECT_EQ(name.substr(name.rfind('\\') + 1), "platform_tests");
  EXPECT_EQ(fs::path(plat::HostPath(name)), fs::read_symlink("/proc/self/exe"));
}

}  // namespace
