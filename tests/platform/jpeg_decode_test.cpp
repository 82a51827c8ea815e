// Decoding pictures at a scale that covers a size, within a memory budget, from memory
// and from files read in pieces; damaged and forged files.
#include <gtest/gtest.h>

#include <jerror.h>

#include <filesystem>
#include <span>
#include <string>

#include "platform/errors.h"
#include "platform/jpeg.h"
#include "tests/platform/jpeg_maker.h"
#include "tests/platform/temp_folder.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Top half red, bottom half blue.
Rgb DosMitades(int, int y, int height) { return y < height / 2 ? Rgb{220, 30, 30} : Rgb{30, 30, 220}; }

int DecodeError(const std::string& jpeg, const plat::DecodeOptions& options) {
  try {
    plat::DecodeJpeg(Bytes(jpeg), options);
  } catch (const plat::EJpegError& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("JPEG error #", 0), 0u) << text;
    return std::stoi(text.substr(12));
  }
  return 0;
}

struct Escala {
  const char* name;
  int coverWidth, coverHeight;
  int width, height;  // of the decoded 400 x 300 picture
};
void PrintTo(const Escala& c, std::ostream* os) { *os << c.name; }

class Escalas : public ::testing::TestWithParam<Escala> {};

// The smallest M/8 whose size (rounded up) covers both sides; the own size when none does.
TEST_P(Escalas, DecodeAtTheSmallestScaleThatCovers) {
  static const std::string baseline =
      MakeJpeg(400, 300, JpegKind::kBaseline, [](int x, int y) { return DosMitades(x, y, 300); });
  static const std::string progressive =
      MakeJpeg(400, 300, JpegKind::kProgressive, [](int x, int y) { return DosMitades(x, y, 300); });
  for (const std::string* jpeg : {&baseline, &progressive}) {
    for (const plat::PixelOrder order : {plat::PixelOrder::kRgb, plat::PixelOrder::kBgrx}) {
      const int bpp = order == plat::PixelOrder::kBgrx ? 4 : 3;
      const plat::RgbPicture pic =
          plat::DecodeJpeg(Bytes(*jpeg), {GetParam().coverWidth, GetParam().coverHeight, order});
      ASSERT_EQ(pic.width, GetParam().width);
      ASSERT_EQ(pic.height, GetParam().height);
      ASSERT_EQ(pic.rgb.size(), static_cast<std::size_t>(pic.width * pic.height * bpp));
      // The picture is whole at every scale: red on top, blue below (BGRX: blue first).
      const std::uint8_t* top = &pic.rgb[static_cast<std::size_t>(bpp * (pic.width / 2))];
      const std::uint8_t* bottom = &pic.rgb[static_cast<std::size_t>(bpp * ((pic.height - 1) * pic.width))];
      const int red = bpp == 4 ? 2 : 0, blue = bpp == 4 ? 0 : 2;
      EXPECT_GT(top[red], 180);
      EXPECT_LT(top[blue], 70);
      EXPECT_GT(bottom[blue], 180);
      EXPECT_LT(bottom[red], 70);
      if (bpp == 4) {
        EXPECT_EQ(top[3], 255);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Escalas,
    ::testing::Values(Escala{"NoCoverIsOwnSize", 0, 0, 400, 300}, Escala{"TinyIsOneEighth", 1, 1, 50, 38},
                      Escala{"ExactlyOneEighth", 50, 38, 50, 38}, Escala{"OnePastOneEighth", 51, 1, 100, 75},
                      Escala{"HeightDecides", 200, 151, 250, 188}, Escala{"WidthDecides", 351, 10, 400, 300},
                      Escala{"OwnSizeCovers", 400, 300, 400, 300}, Escala{"NothingCoversIsOwnSize", 401, 1, 400, 300},
                      Escala{"OnlyWidthGiven", 120, 0, 150, 113}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever a header claims, the decoder asks for no more than its budget: the decoded
// rows first (refused before decoding), then libjpeg's own buffers (a progressive
// picture keeps all its coefficients at full size, whatever the scale).
TEST(JpegBudget, ForgedAndLargePicturesAreRefusedWithLibjpegsNumber) {
  const auto gris = [](int, int) { return Rgb{128, 128, 128}; };
  const std::string baseline = MakeJpeg(64, 64, JpegKind::kBaseline, gris);
  const std::string progressive = MakeJpeg(64, 64, JpegKind::kProgressive, gris);
  // 12 GB of rows at the picture's own size.
  EXPECT_EQ(DecodeError(ForgeSize(baseline, 65500, 65500), {}), JERR_OUT_OF_MEMORY);
  // At 1/8, 201 MB of rows fit; 13 GB of coefficients do not.
  EXPECT_EQ(DecodeError(ForgeSize(progressive, 65500, 65500), {450, 350, plat::PixelOrder::kRgb}),
            JERR_NO_BACKING_STORE);

  // The same limits on a real picture with a small budget.
  const std::string grande = MakeJpeg(1024, 1024, JpegKind::kProgressive, gris);
  plat::DecodeOptions options{1024, 1024, plat::PixelOrder::kRgb, 2u << 20};
  EXPECT_EQ(DecodeError(grande, options), JERR_OUT_OF_MEMORY);  // 3 MB of rows
  options = {128, 128, plat::PixelOrder::kRgb, 2u << 20};
  EXPECT_EQ(DecodeError(grande, options), JERR_NO_BACKING_STORE);  // 6 MB of coefficients
  options.memoryBudget = 16u << 20;
  EXPECT_EQ(plat::DecodeJpeg(Bytes(grande), options).width, 128);
}

class JpegFiles : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::current_path(root_);
  }
};

// A file cut short decodes as far as its data goes, from memory and from the file alike.
TEST_F(JpegFiles, TruncatedPictureGivesWhatLibjpegRecovers) {
  for (const JpegKind kind : {JpegKind::kBaseline, JpegKind::kProgressive, JpegKind::kGrey}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string whole = MakeJpeg(256, 256, kind, [](int x, int y) { return PhotoPixel(x, y, 256, 256); });
    const std::string cut = whole.substr(0, whole.size() / 2);
    pruebas::WriteFile(root_ + "/cut.jpg", cut);
    const plat::RgbPicture fromMemory = plat::DecodeJpeg(Bytes(cut), {64, 64});
    const plat::RgbPicture fromFile = plat::LoadJpegFile("cut.jpg", {64, 64});
    EXPECT_EQ(fromMemory.width, 64);
    EXPECT_EQ(fromMemory.height, 64);
    EXPECT_EQ(fromFile.rgb, fromMemory.rgb);
    // Every prefix decodes or raises; none ends the process.
    for (std::size_t n = 0; n < whole.size(); n += 97) {
      try {
        plat::DecodeJpeg(Bytes(whole.substr(0, n)), {8, 8});
      } catch (const plat::EJpegError&) {
      }
    }
  }
}

// A file is read in pieces: the same picture as from memory, for files larger than a piece.
TEST_F(JpegFiles, FileDecodesLikeMemory) {
  const std::string jpeg = MakeJpeg(
      700, 500, JpegKind::kProgressive, [](int x, int y) { return PhotoPixel(x, y, 700, 500); }, 98);
  ASSERT_GT(jpeg.size(), 64u * 1024);
  pruebas::WriteFile(root_ + "/foto.jpg", jpeg);
  const plat::RgbPicture fromFile = plat::LoadJpegFile("FOTO.jpg", {300, 200});
  const plat::RgbPicture fromMemory = plat::DecodeJpeg(Bytes(jpeg), {300, 200});
  EXPECT_EQ(fromFile.width, 350);
  EXPECT_EQ(fromFile.rgb, fromMemory.rgb);
  std::filesystem::create_directory(root_ + "/carpeta.jpg");
  EXPECT_THROW(plat::LoadJpegFile("carpeta.jpg"), plat::EFOpenError);
}

}  // namespace
