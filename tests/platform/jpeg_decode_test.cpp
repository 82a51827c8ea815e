// Decoding pictures at a scale that covers a size, within a memory and work budget, from
// memory and from files read in pieces; damaged and forged files; four-colour pictures;
// a decode stopped by an end signal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <jerror.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <span>
#include <string>
#include <thread>

#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/jpeg.h"
#include "support/picture_maker.h"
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

struct Trabajo {
  const char* name;
  std::string jpeg;
  std::size_t budget;
  int code;  // 0: decodes
};
void PrintTo(const Trabajo& c, std::ostream* os) { *os << c.name; }

class Trabajos : public ::testing::TestWithParam<Trabajo> {};

// A decode's work is bounded as its memory is, whatever the header claims: a file of more
// than 500 scans is refused, and so is one whose scans together walk more than ten times
// the blocks whose coefficients fill the budget (16 MB: 131 072 blocks of 128 bytes).
TEST_P(Trabajos, ScansAndBlocksAreBounded) {
  EXPECT_EQ(DecodeError(GetParam().jpeg, {64, 64, plat::PixelOrder::kRgb, GetParam().budget}), GetParam().code);
}

constexpr std::size_t k16Mb = std::size_t{16} << 20;
INSTANTIATE_TEST_SUITE_P(
    Cases, Trabajos,
    ::testing::Values(Trabajo{"FiveHundredScans", ScanHeavyJpeg(64, 64, 500), plat::kJpegDecodeBudget, 0},
                      Trabajo{"FiveHundredAndOneScans", ScanHeavyJpeg(64, 64, 501), plat::kJpegDecodeBudget,
                              JERR_EOI_EXPECTED},
                      // 1 024 x 1 024 in grey: 16 384 blocks a scan, so 80 scans take the whole budget.
                      Trabajo{"BudgetReached", ScanHeavyJpeg(1024, 1024, 80), k16Mb, 0},
                      Trabajo{"BudgetPassed", ScanHeavyJpeg(1024, 1024, 81), k16Mb, JERR_IMAGE_TOO_BIG},
                      // 10 KB: 1 000 scans over 8 000 x 8 000; the default budget runs out at the 21st.
                      Trabajo{"ManyScansOverALargePicture", ScanHeavyJpeg(8000, 8000, 1000), plat::kJpegDecodeBudget,
                              JERR_IMAGE_TOO_BIG},
                      // One scan can pass it too: 40 000 x 40 000 at 4:2:0 walks 37.5 million blocks, and
                      // its rows at 1/8 fit the budget.
                      Trabajo{"OneScanOverAHugePicture",
                              ForgeSize(MakeJpeg(64, 64, JpegKind::kBaseline,
                                                 [](int, int) {
                                                   return Rgb{128, 128, 128};
                                                 }),
                                        40000, 40000),
                              plat::kJpegDecodeBudget, JERR_IMAGE_TOO_BIG}),
    [](const auto& info) { return std::string(info.param.name); });

struct Cuatricromia {
  const char* name;
  J_COLOR_SPACE inside;  // JCS_CMYK or JCS_YCCK
  bool adobeMarker;
  bool progressive;
};
void PrintTo(const Cuatricromia& c, std::ostream* os) { *os << c.name; }

class Cuatricromias : public ::testing::TestWithParam<Cuatricromia> {};

// Patches of ink, 16 x 16 each side by side, as amounts of cyan, magenta, yellow and black
// (0 none), and the colour each shows: every channel is (255 - ink) * (255 - black) / 255.
struct Parche {
  Cmyk tinta;
  Rgb color;
};
constexpr Parche kParches[] = {
    {{0, 0, 0, 0}, {255, 255, 255}},       // paper
    {{255, 0, 0, 0}, {0, 255, 255}},       // cyan
    {{0, 255, 255, 0}, {255, 0, 0}},       // magenta over yellow
    {{64, 128, 192, 32}, {167, 111, 55}},  // some of each
};

// CMYK and YCCK files show their colours in both pixel orders and at a reduced scale. A
// file with Adobe's marker stores the inks inverted (as Photoshop writes them), one
// without stores the inks themselves. YCCK is known only by that marker.
TEST_P(Cuatricromias, ShowTheirInksAsRgb) {
  const Cuatricromia& c = GetParam();
  const std::string jpeg = MakeCmykJpeg(64, 16, c.inside, c.adobeMarker, c.progressive, [&](int x, int) {
    const Cmyk tinta = kParches[x / 16].tinta;
    const auto guardada = [&](std::uint8_t v) { return static_cast<std::uint8_t>(c.adobeMarker ? 255 - v : v); };
    return Cmyk{guardada(tinta.c), guardada(tinta.m), guardada(tinta.y), guardada(tinta.k)};
  });
  for (const plat::PixelOrder order : {plat::PixelOrder::kRgb, plat::PixelOrder::kBgrx}) {
    for (const int escala : {1, 4}) {  // own size, then 1/4
      SCOPED_TRACE(::testing::Message() << (order == plat::PixelOrder::kRgb ? "RGB 1/" : "BGRX 1/") << escala);
      const plat::RgbPicture pic = plat::DecodeJpeg(Bytes(jpeg), {64 / escala, 16 / escala, order});
      ASSERT_EQ(pic.width, 64 / escala);
      ASSERT_EQ(pic.height, 16 / escala);
      const int bpp = order == plat::PixelOrder::kBgrx ? 4 : 3;
      ASSERT_EQ(pic.rgb.size(), static_cast<std::size_t>(pic.width * pic.height * bpp));
      for (int i = 0; i < 4; ++i) {
        const std::uint8_t* p =
            &pic.rgb[static_cast<std::size_t>(bpp * (pic.width * pic.height / 2 + (16 * i + 8) / escala))];
        const Rgb visto = bpp == 4 ? Rgb{p[2], p[1], p[0]} : Rgb{p[0], p[1], p[2]};
        const Rgb esperado = kParches[i].color;
        EXPECT_NEAR(visto.r, esperado.r, 2) << "patch " << i;
        EXPECT_NEAR(visto.g, esperado.g, 2) << "patch " << i;
        EXPECT_NEAR(visto.b, esperado.b, 2) << "patch " << i;
        if (bpp == 4) {
          EXPECT_EQ(p[3], 255);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Cuatricromias,
                         ::testing::Values(Cuatricromia{"CmykAdobe", JCS_CMYK, true, false},
                                           Cuatricromia{"CmykPlain", JCS_CMYK, false, false},
                                           Cuatricromia{"CmykAdobeProgressive", JCS_CMYK, true, true},
                                           Cuatricromia{"YcckAdobe", JCS_YCCK, true, false},
                                           Cuatricromia{"YcckAdobeProgressive", JCS_YCCK, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// libjpeg gives a CMYK picture four bytes a pixel, a row at a time, before it becomes RGB:
// that row comes out of the budget with the decoded rows.
TEST(JpegBudget, CmykRowCountsInTheBudget) {
  const std::string jpeg = MakeCmykJpeg(64, 16, JCS_CMYK, true, false, [](int, int) { return Cmyk{9, 9, 9, 9}; });
  const std::size_t filas = 64 * 16 * 3, filaCmyk = 64 * 4;
  EXPECT_EQ(DecodeError(jpeg, {0, 0, plat::PixelOrder::kRgb, filas + filaCmyk}), JERR_OUT_OF_MEMORY);
  EXPECT_EQ(DecodeError(jpeg, {0, 0, plat::PixelOrder::kRgb, filas + filaCmyk + 1}), 0);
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

// What a child tells by its exit code of a decode and an end signal.
enum Informe { kDetenida, kTerminada, kOtroError, kSigueTrasElFin };

// In a child (the end flag cannot be cleared): a decode that takes seconds uninterrupted
// (500 scans over 8 192 x 8 192, with a budget made large enough for that work), and
// SIGTERM from a second thread 50 ms after it starts. EEndRequested means the decode saw
// the flag while it ran; a decode begun afterwards stops at once.
[[noreturn]] void DecodificarHastaElFin(bool desdeArchivo) {
  plat::CatchEndSignals();
  const std::string lenta = ScanHeavyJpeg(8192, 8192, 500);
  const plat::DecodeOptions options{64, 64, plat::PixelOrder::kRgb, std::size_t{64} << 30};
  std::thread senal([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(::getpid(), SIGTERM);
  });
  Informe informe = kTerminada;
  try {
    if (desdeArchivo)
      plat::LoadJpegFile("lenta.jpg", options);
    else
      plat::DecodeJpeg(Bytes(lenta), options);
  } catch (const plat::EEndRequested&) {
    informe = kDetenida;
  } catch (...) {
    informe = kOtroError;
  }
  senal.join();
  if (informe == kDetenida) {
    try {
      plat::LoadJpegFile("pequena.jpg");
      informe = kSigueTrasElFin;
    } catch (const plat::EEndRequested&) {
    } catch (...) {
      informe = kOtroError;
    }
  }
  ::_exit(informe);
}

class JpegEndDeathTest : public JpegFiles {};

TEST_F(JpegEndDeathTest, EndSignalStopsADecodeInProgress) {
  pruebas::WriteFile(root_ + "/lenta.jpg", ScanHeavyJpeg(8192, 8192, 500));
  pruebas::WriteFile(root_ + "/pequena.jpg", MakeJpeg(16, 16, JpegKind::kBaseline, [](int, int) { return Rgb{}; }));
  ASSERT_EQ(plat::LoadJpegFile("pequena.jpg").width, 16);
  EXPECT_EXIT(DecodificarHastaElFin(false), ::testing::ExitedWithCode(kDetenida), "");
  EXPECT_EXIT(DecodificarHastaElFin(true), ::testing::ExitedWithCode(kDetenida), "");
}

}  // namespace
