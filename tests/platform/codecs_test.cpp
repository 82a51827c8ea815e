// The 24-bit bitmap files and the libjpeg encoder and decoder of the platform layer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/bmp.h"
#include "platform/errors.h"
#include "platform/jpeg.h"
#include "tests/platform/temp_folder.h"

namespace {

// A fresh folder, current for the test: files are named relative to it.
class Codecs : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::current_path(root_);
  }
};

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | std::uint32_t{static_cast<std::uint8_t>(b[at + 3])} << 24;
}

TEST_F(Codecs, BitmapIsBottomUp24BitWithPaddedRowsAndReadsBack) {
  plat::Bitmap24 bmp(3, 2);  // 9 bytes of pixels per row, padded to 12
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) bmp.Row(y)[x] = static_cast<std::uint8_t>(10 * y + x);
  bmp.SaveToFile("Prueba.bmp");

  const std::string file = pruebas::ReadFile(Root() / "Prueba.bmp");
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(U32(file, 2), file.size());
  EXPECT_EQ(U32(file, 10), 54u);
  EXPECT_EQ(U32(file, 14), 40u);
  EXPECT_EQ(U32(file, 18), 3u);
  EXPECT_EQ(U32(file, 22), 2u);                        // positive height: bottom-up
  EXPECT_EQ(U32(file, 26), 24u << 16 | 1u);            // one plane, 24 bits
  EXPECT_EQ(U32(file, 30), 0u);                        // no compression
  EXPECT_EQ(static_cast<std::uint8_t>(file[54]), 10);  // the file starts with the bottom row
  EXPECT_EQ(static_cast<std::uint8_t>(file[66]), 0);

  plat::Bitmap24 back;
  back.LoadFromFile("prueba.BMP");  // names are found whatever their case
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.Row(y)), 9),
              std::string(reinterpret_cast<const char*>(bmp.Row(y)), 9));
}

TEST_F(Codecs, BitmapFailuresNameTheFile) {
  std::filesystem::create_directory(Root() / "carpeta.bmp");
  EXPECT_THROW(
      try { plat::Bitmap24(2, 2).SaveToFile("carpeta.bmp"); } catch (const plat::EFCreateError& e) {
        EXPECT_STREQ(e.what(), "Cannot create file carpeta.bmp");
        throw;
      },
      plat::EFCreateError);
  std::filesystem::create_symlink("/dev/full", Root() / "lleno.bmp");
  EXPECT_THROW(plat::Bitmap24(2, 2).SaveToFile("lleno.bmp"), plat::EFCreateError);

  plat::Bitmap24 bmp;
  EXPECT_THROW(
      try { bmp.LoadFromFile("falta.bmp"); } catch (const plat::EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file falta.bmp");
        throw;
      },
      plat::EFOpenError);
  EXPECT_THROW(bmp.LoadFromFile("carpeta.bmp"), plat::EFOpenError);
}

struct BitmapMalo {
  const char* name;
  int at;  // byte to change in a valid 2x2 file, or -1
  std::uint8_t value;
  std::size_t keep;  // bytes kept of the file
};
void PrintTo(const BitmapMalo& c, std::ostream* os) { *os << c.name; }

class BitmapsMalos : public Codecs, public ::testing::WithParamInterface<BitmapMalo> {};

TEST_P(BitmapsMalos, AreNotValidBitmaps) {
  plat::Bitmap24(2, 2).SaveToFile("b.bmp");
  std::string file = pruebas::ReadFile(Root() / "b.bmp");
  if (GetParam().at >= 0) file[static_cast<std::size_t>(GetParam().at)] = static_cast<char>(GetParam().value);
  file.resize(std::min(file.size(), GetParam().keep));
  pruebas::WriteFile(Root() / "b.bmp", file);
  plat::Bitmap24 bmp;
  try {
    bmp.LoadFromFile("b.bmp");
    FAIL() << "loaded";
  } catch (const plat::EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BitmapsMalos,
                         ::testing::Values(BitmapMalo{"NotBM", 0, 'X', 1000}, BitmapMalo{"ThirtyTwoBits", 28, 32, 1000},
                                           BitmapMalo{"Compressed", 30, 1, 1000},
                                           BitmapMalo{"PixelsCutShort", -1, 0, 60},
                                           BitmapMalo{"HeaderCutShort", -1, 0, 20},
                                           BitmapMalo{"HugeWidth", 21, 0x7F, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A solid colour given as blue, green, red comes back as red, green, blue.
TEST_F(Codecs, EncodesBgrRowsThatDecodeToTheSameColours) {
  plat::Bitmap24 bmp(40, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      std::uint8_t* p = bmp.Row(y) + 3 * x;
      p[0] = 20, p[1] = y < 12 ? 50 : 220, p[2] = 200;  // a dark top half, a light bottom half
    }
  plat::SaveJpegFile("c.jpg", {bmp.Row(0), -bmp.Stride(), 40, 24, plat::PixelOrder::kBgr});
  const plat::RgbPicture pic = plat::LoadJpegFile("c.jpg");
  ASSERT_EQ(pic.width, 40);
  ASSERT_EQ(pic.height, 24);
  auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
  const std::uint8_t* top = &pic.rgb[3 * (4 * 40 + 4)];
  const std::uint8_t* bottom = &pic.rgb[3 * (20 * 40 + 4)];
  EXPECT_TRUE(near(top[0], 200) && near(top[1], 50) && near(top[2], 20))
      << int(top[0]) << "," << int(top[1]) << "," << int(top[2]);
  EXPECT_TRUE(near(bottom[0], 200) && near(bottom[1], 220) && near(bottom[2], 20))
      << int(bottom[0]) << "," << int(bottom[1]) << "," << int(bottom[2]);
}

struct JpegMalo {
  const char* name;
  std::string bytes;
  int code;
};
void PrintTo(const JpegMalo& c, std::ostream* os) { *os << c.name; }

class JpegsMalos : public Codecs, public ::testing::WithParamInterface<JpegMalo> {};

// libjpeg's fatal errors come back as exceptions: the process goes on.
TEST_P(JpegsMalos, RaiseJpegErrorWithTheLibrarysNumber) {
  pruebas::WriteFile(Root() / "m.jpg", GetParam().bytes);
  try {
    plat::LoadJpegFile("m.jpg");
    FAIL() << "decoded";
  } catch (const plat::EJpegError& e) {
    EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(GetParam().code));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegsMalos,
                         ::testing::Values(JpegMalo{"Text", "no es una imagen\r\n", JERR_NO_SOI},
                                           JpegMalo{"Empty", "", JERR_INPUT_EMPTY},
                                           JpegMalo{"SoiOnly", "\xFF\xD8", JERR_NO_IMAGE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Codecs, EncoderFailuresRaiseAndLeaveNoFile) {
  try {
    plat::SaveJpegFile("vacia.jpg", {nullptr, 0, 0, 0, plat::PixelOrder::kRgb});
    FAIL() << "encoded";
  } catch (const plat::EJpegError& e) {
    EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(JERR_EMPTY_IMAGE));
  }
  EXPECT_FALSE(std::filesystem::exists(Root() / "vacia.jpg"));

  const std::uint8_t pixel[3] = {1, 2, 3};
  std::filesystem::create_symlink("/dev/full", Root() / "lleno.jpg");
  EXPECT_THROW(plat::SaveJpegFile("lleno.jpg", {pixel, 3, 1, 1, plat::PixelOrder::kRgb}), plat::EFCreateError);
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  EXPECT_THROW(plat::LoadJpegFile("falta.jpg"), plat::EFOpenError);
}

// What a call on a picture gives, as a child's exit code: refused with `Error` and its
// `message`, another error, or done.
enum Resultado { kRechazada, kOtroError, kHecha };
template <typename Error, typename Call>
[[noreturn]] void LlamarEnHijo(Call call, const std::string& message) {
  ::alarm(10);  // an open that blocks ends the child by SIGALRM
  try {
    call();
  } catch (const Error& e) {
    ::_exit(e.what() == message ? kRechazada : kOtroError);
  } catch (...) {
    ::_exit(kOtroError);
  }
  ::_exit(kHecha);
}

template <typename Load>
[[noreturn]] void CargarEnHijo(Load load, const std::string& name) {
  LlamarEnHijo<plat::EFOpenError>(load, "Cannot open file " + name);
}

class CodecsDeathTest : public Codecs {};

// A picture that is a FIFO (with or without a writer, or behind a link) or a device is
// refused at once with its open error, never waited on or read. Each load runs in a child
// that an alarm ends, so that an open that blocks fails the test instead of hanging it.
TEST_F(CodecsDeathTest, PicturesThatAreNoPlainFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((Root() / "fifo.jpg").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((Root() / "escrita.jpg").c_str(), 0666), 0);
  const int escritor = ::open((Root() / "escrita.jpg").c_str(), O_RDWR | O_CLOEXEC);  // never writes
  ASSERT_GE(escritor, 0);
  std::filesystem::create_symlink(Root() / "fifo.jpg", Root() / "enlace.jpg");
  std::filesystem::create_symlink("/dev/zero", Root() / "ceros.jpg");
  for (const std::string name : {"fifo.jpg", "escrita.jpg", "enlace.jpg", "ceros.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(CargarEnHijo([&] { plat::LoadJpegFile(name); }, name), ::testing::ExitedWithCode(kRechazada), "");
    EXPECT_EXIT(CargarEnHijo([&] { plat::Bitmap24().LoadFromFile(name); }, name), ::testing::ExitedWithCode(kRechazada),
                "");
  }
  ::close(escritor);
}

// A picture saved where a FIFO that nobody reads stands fails at once with its create
// error, as a text file does, instead of waiting for a reader for ever.
TEST_F(CodecsDeathTest, PicturesSavedIntoAFifoNobodyReadsFailAtOnce) {
  ASSERT_EQ(::mkfifo((Root() / "clgr1.jpg").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((Root() / "clgr1.bmp").c_str(), 0666), 0);
  const plat::Bitmap24 bmp(2, 2);
  const plat::RowSource rows{bmp.Row(0), -bmp.Stride(), bmp.Width(), bmp.Height(), plat::PixelOrder::kBgr};
  EXPECT_EXIT(
      LlamarEnHijo<plat::EFCreateError>([&] { plat::SaveJpegFile("clgr1.jpg", rows); }, "Cannot create file clgr1.jpg"),
      ::testing::ExitedWithCode(kRechazada), "");
  EXPECT_EXIT(LlamarEnHijo<plat::EFCreateError>([&] { bmp.SaveToFile("clgr1.bmp"); }, "Cannot create file clgr1.bmp"),
              ::testing::ExitedWithCode(kRechazada), "");
}

}  // namespace
