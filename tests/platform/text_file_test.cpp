#include "platform/text_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/errors.h"
#include "tests/platform/io_error.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

struct ReadCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// One line ending in CR LF whose CR is the last byte of the first 64 KiB block.
const std::string kBlockLine(65535, 'x');

const ReadCase kReadCases[] = {
    {"LfEnds", "a\nb\n", {"a", "b"}},
    {"CrLfEnds", "a\r\nb\r\n", {"a", "b"}},
    {"LoneCrLeftOut", "a\rb\r\nc\r", {"ab", "c"}},
    {"NoFinalLineEnd", "a\r\nlast", {"a", "last"}},
    {"EmptyLinesKept", "\r\n\n", {"", ""}},
    {"EmptyFile", "", {}},
    {"CtrlZAtLineStartEnds",
     "a\r\n\x1a"
     "b\r\n",
     {"a"}},
    {"CtrlZFirstByteEnds",
     "\x1a"
     "a\r\n",
     {}},
    {"CtrlZInsideLineKept",
     "a\x1a"
     "b\r\n\x1a",
     {"a\x1a"
      "b"}},
    {"NulBytesPass", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string(1, '\0')}},
    {"CrLfAcrossBlocks", kBlockLine + "\r\nsiguiente", {kBlockLine, "siguiente"}},
    {"LineLongerThanBuffer", std::string(200000, 'y') + "\n\xf1", {std::string(200000, 'y'), "\xf1"}},
};

class TextReaderLines : public TempFolderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TextReaderLines, SplitsAsTheRuntimeDid) {
  pruebas::WriteFile(driveC_ + "/datos1.txt", GetParam().bytes);
  plat::TextReader reader("C:\\DATOS1.TXT");
  Lines lines;
  std::string line = "stale";
  while (!reader.Eof()) {
    reader.ReadLine(line);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, GetParam().lines);
  reader.ReadLine(line);  // at the end: an empty line, and still at the end
  EXPECT_EQ(line, "");
  EXPECT_TRUE(reader.Eof());
}

INSTANTIATE_TEST_SUITE_P(Bytes, TextReaderLines, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TextFiles = TempFolderTest;

TEST_F(TextFiles, ReaderErrorsCarryTheRuntimeCodes) {
  fs::create_directory(driveC_ + "/carpeta");
  EXPECT_EQ(IoErrorOf([] { plat::TextReader r("C:\\falta.txt"); }), 2);
  EXPECT_EQ(IoErrorOf([] {
              plat::TextReader r("C:\\carpeta");
              r.Eof();
            }),
            5);
  pruebas::WriteFile(driveC_ + "/a.txt", "a\r\n");
  plat::TextReader reader("C:\\a.txt");
  reader.Close();
  EXPECT_EQ(IoErrorOf([&] { reader.Eof(); }), 103);
}

TEST_F(TextFiles, WriterEndsEveryLineWithCrLfAndReplacesTheFile) {
  pruebas::WriteFile(driveC_ + "/Zarm/resul1.txt", "old contents that are longer");
  plat::TextWriter writer("C:\\zarm\\resul1.txt");
  writer.WriteLine("uno");
  writer.WriteLine("");
  writer.WriteLine("\xf1\x1a");
  writer.Close();
  EXPECT_EQ(pruebas::ReadFile(driveC_ + "/Zarm/resul1.txt"), "uno\r\n\r\n\xf1\x1a\r\n");
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(IoErrorOf([&] { writer.WriteLine("x"); }), 103);
}

TEST_F(TextFiles, ManyLinesRoundTripThroughBothBuffers) {
  Lines written;
  {
    plat::TextWriter writer("C:\\grande.txt");
    for (int i = 0; i < 100000; ++i) {
      written.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), ','));
      writer.WriteLine(written.back());
    }
    writer.Close();
  }
  plat::TextReader reader("C:\\grande.txt");
  Lines read;
  for (std::string line; !reader.Eof();) {
    reader.ReadLine(line);
    read.push_back(line);
  }
  EXPECT_EQ(read, written);
}

TEST_F(TextFiles, WriterFailuresRaiseTheirCodes) {
  fs::create_directory(driveC_ + "/resul1.htm");
  fs::create_symlink("/dev/full", driveC_ + "/lleno.txt");
  const struct {
    const char* name;
    int code;
    const char* message;
  } cases[] = {
      {"C:\\resul1.htm", 5, "File access denied"},
      {"C:\\lleno.txt", 101, "Disk full"},
      {"C:\\falta\\resul1.txt", 2, "File not found"},
  };
  for (const auto& [name, code, message] : cases) {
    SCOPED_TRACE(name);
    try {
      plat::TextWriter writer(name);
      writer.WriteLine("Fecha y Hora de proceso: ");
      writer.Close();  // the buffer reaches the disk here at the latest
      ADD_FAILURE() << "no error";
    } catch (const plat::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), code);
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST_F(TextFiles, DestructorKeepsWhatWasWrittenAndNeverThrows) {
  {
    plat::TextWriter first("C:\\resul1.csv");
    first.WriteLine("antes");
    plat::TextWriter moved(std::move(first));
    moved.WriteLine("despues");
    EXPECT_FALSE(first.IsOpen());
  }  // an error ended the run here: no Close
  EXPECT_EQ(pruebas::ReadFile(driveC_ + "/resul1.csv"), "antes\r\ndespues\r\n");

  fs::create_symlink("/dev/full", driveC_ + "/lleno.txt");
  EXPECT_NO_THROW({
    plat::TextWriter writer("C:\\lleno.txt");
    writer.WriteLine("perdido");
  });
}

// A second writer of a held file is refused with the system's sharing violation.
void ExpectHeld(const char* name) {
  SCOPED_TRACE(name);
  try {
    plat::TextWriter second(name);
    ADD_FAILURE() << "a second writer created the held file";
  } catch (const plat::EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 32);
    EXPECT_STREQ(e.what(), "I/O error 32");
  }
}

// The code a writer of `name` gets in another process (0: created).
int CodeInOtherProcess(const char* name) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(IoErrorOf([name] { plat::TextWriter writer(name); }));
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(TextFiles, WriterHoldsItsFileUntilItIsClosed) {
  const std::string path = driveC_ + "/resul1.txt";
  plat::TextWriter first("C:\\resul1.txt");
  first.WriteLine("primera corrida, ya en el disco");
  first.Flush();

  ExpectHeld("C:\\resul1.txt");
  EXPECT_EQ(CodeInOtherProcess("C:\\resul1.txt"), 32);
  EXPECT_EQ(pruebas::ReadFile(path), "primera corrida, ya en el disco\r\n");  // not emptied by the refused writers

  // Closing another descriptor of the file (a reader of it) keeps the hold, and so does a move.
  plat::TextReader reader("C:\\resul1.txt");
  reader.Close();
  first.WriteLine("sigue");
  plat::TextWriter moved(std::move(first));
  ExpectHeld("C:\\resul1.txt");
  moved.Close();
  EXPECT_EQ(pruebas::ReadFile(path), "primera corrida, ya en el disco\r\nsigue\r\n");

  // Closed, the file is free: the next writer empties it; its destructor frees it again.
  EXPECT_EQ(CodeInOtherProcess("C:\\resul1.txt"), 0);
  {
    plat::TextWriter second("C:\\resul1.txt");
    second.WriteLine("segunda");
  }
  EXPECT_EQ(pruebas::ReadFile(path), "segunda\r\n");
  plat::TextWriter third("C:\\resul1.txt");
  third.Close();
  EXPECT_EQ(pruebas::ReadFile(path), "");
}

}  // namespace
