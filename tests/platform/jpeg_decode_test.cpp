// Decoding pictures at a scale that covers a size, within a memory and work budget, from
// memory and from files read in pieces; damaged and forged files; four-colour pictures;
// a decode stopped by an end signal.
#include <gtest/gtest.h>

#include <jerror.h>

#include <filesystem>
#include <span>
#include <string>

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
  std::string (*jpeg)();
  std::uint64_t workBudget;
  int code;  // 0: decodes
};
void PrintTo(const Trabajo& c, std::ostream* os) { *os << c.name; }

class Trabajos : public ::testing::TestWithParam<Trabajo> {};

// A decode's work is bounded whatever the header claims: a file of more than 500 scans is
// refused, and so is one whose scans together would cost more than the work budget. A
// block costs what its kind of scan makes the decoder do: an arithmetic-coded refinement
// decides every coefficient again whatever the data, a Huffman-coded one reads a bit for
// each.
TEST_P(Trabajos, ScansAndBlocksAreBounded) {
  plat::DecodeOptions options{64, 64, plat::PixelOrder::kRgb};
  options.workBudget = GetParam().workBudget;
  EXPECT_EQ(DecodeError(GetParam().jpeg(), options), GetParam().code);
}

constexpr std::uint64_t kPorDefecto = plat::kJpegWorkBudget;
INSTANTIATE_TEST_SUITE_P(
    Cases, Trabajos,
    ::testing::Values(Trabajo{"FiveHundredScans", [] { return ScanHeavyJpeg(64, 64, 500); }, kPorDefecto, 0},
                      Trabajo{"FiveHundredAndOneScans", [] { return ScanHeavyJpeg(64, 64, 501); }, kPorDefecto,
                              JERR_EOI_EXPECTED},
                      // 400 scans of a million blocks each.
                      Trabajo{"ManyScansOverALargePicture", [] { return ScanHeavyJpeg(8000, 8000, 400); }, kPorDefecto,
                              JERR_IMAGE_TOO_BIG},
                      // One scan can pass it too: 65 500 x 50 000 at 4:2:0 walks 77 million blocks, and its
                      // rows at 1/8 fit the memory budget.
                      Trabajo{"OneScanOverAHugePicture",
                              [] {
                                return ForgeSize(MakeJpeg(64, 64, JpegKind::kBaseline,
                                                          [](int, int) {
                                                            return Rgb{128, 128, 128};
                                                          }),
                                                 65500, 50000);
                              },
                              kPorDefecto, JERR_IMAGE_TOO_BIG},
                      // 330 KB over 1 592 x 1 592, 498 of its scans refinements of all 63 AC coefficients:
                      // seconds of decoding.
                      Trabajo{"ArithmeticRefinements", [] { return RefinementScansJpeg(1592, 500, true); }, kPorDefecto,
                              JERR_IMAGE_TOO_BIG},
                      // The same scans over a smaller picture: the Huffman-coded file fits a budget that the
                      // arithmetic-coded one passes.
                      Trabajo{"HuffmanRefinementsWithinBudget", [] { return RefinementScansJpeg(512, 60, false); },
                              kPorDefecto / 10, 0},
                      Trabajo{"ArithmeticRefinementsPassBudget", [] { return RefinementScansJpeg(512, 60, true); },
                              kPorDefecto / 10, JERR_IMAGE_TOO_BIG}),
    [](const auto& info) { return std::string(info.param.name); });

// How often a decode asks whether to stop, and the call that answers yes (0: none does).
int gPreguntas = 0;
int gParaEn = 0;
bool ParaALaEnesima() { return ++gPreguntas == gParaEn; }

// The file with `count` APP2 segments after SOI whose payload looks like scans (SOS
// markers and their headers): a walk that does not skip segments by their lengths counts
// them. Each segment is almost 64 KB, so files read in pieces cross pieces inside them.
std::string ConSegmentos(const std::string& jpeg, int count) {
  std::string payload;
  while (payload.size() < 65000) payload += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);
  std::string segment("\xFF\xE2", 2);
  segment += {static_cast<char>((payload.size() + 2) >> 8), static_cast<char>(payload.size() + 2)};
  segment += payload;
  std::string out = jpeg.substr(0, 2);
  for (int i = 0; i < count; ++i) out += segment;
  return out + jpeg.substr(2);
}

// An EXIF segment holding a thumbnail that is itself a JPEG file of `scans` scans.
std::string ConMiniatura(const std::string& jpeg, int scans) {
  const std::string payload = std::string("Exif\0\0", 6) + ScanHeavyJpeg(16, 16, scans);
  std::string segment("\xFF\xE1", 2);
  segment += {static_cast<char>((payload.size() + 2) >> 8), static_cast<char>(payload.size() + 2)};
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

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

// Too many scans are refused before anything is decoded: the decoder never asks whether to
// stop. Markers within other segments (an EXIF thumbnail's scans, payloads that look like
// scans) are not scans, in files read in pieces as in memory.
TEST_F(JpegFiles, ScansAreCountedBeforeDecoding) {
  const struct {
    const char* name;
    std::string jpeg;
    int code;
  } casos[] = {
      {"500 scans", ScanHeavyJpeg(64, 64, 500), 0},
      {"501 scans", ScanHeavyJpeg(64, 64, 501), JERR_EOI_EXPECTED},
      {"500 scans and a thumbnail of 400", ConMiniatura(ScanHeavyJpeg(64, 64, 500), 400), 0},
      {"501 scans and a thumbnail of 400", ConMiniatura(ScanHeavyJpeg(64, 64, 501), 400), JERR_EOI_EXPECTED},
      {"500 scans after segments that look like scans", ConSegmentos(ScanHeavyJpeg(64, 64, 500), 3), 0},
      {"501 scans after segments that look like scans", ConSegmentos(ScanHeavyJpeg(64, 64, 501), 3), JERR_EOI_EXPECTED},
      {"a photo's last scan repeated to 501",
       RepeatScan(MakeJpeg(64, 48, JpegKind::kProgressive, [](int x, int y) { return PhotoPixel(x, y, 64, 48); }), 9,
                  492),
       JERR_EOI_EXPECTED},
  };
  plat::DecodeOptions options{16, 16};
  options.stop = ParaALaEnesima;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    ASSERT_GT(ScanCount(caso.jpeg), caso.code == 0 ? 0 : plat::kJpegMaxScans);
    pruebas::WriteFile(root_ + "/escaneos.jpg", caso.jpeg);
    for (const bool desdeArchivo : {false, true}) {
      gPreguntas = 0;
      gParaEn = 0;
      int code = 0;
      try {
        if (desdeArchivo)
          plat::LoadJpegFile("escaneos.jpg", options);
        else
          plat::DecodeJpeg(Bytes(caso.jpeg), options);
      } catch (const plat::EJpegError& e) {
        code = std::stoi(std::string(e.what()).substr(12));
      }
      EXPECT_EQ(code, caso.code) << (desdeArchivo ? "file" : "memory");
      if (caso.code != 0) {
        EXPECT_EQ(gPreguntas, 0) << (desdeArchivo ? "file" : "memory");
      }
    }
  }
}

// The stop check is asked while the decode runs, from memory and from a file, and the
// decode stops at once when it answers yes; with none, nothing stops it.
TEST_F(JpegFiles, StopCheckEndsADecodeInProgress) {
  const std::string jpeg =
      MakeJpeg(256, 256, JpegKind::kProgressive, [](int x, int y) { return PhotoPixel(x, y, 256, 256); });
  pruebas::WriteFile(root_ + "/foto.jpg", jpeg);
  plat::DecodeOptions options{64, 64};
  options.stop = ParaALaEnesima;
  for (const int enesima : {1, 2, 20}) {
    for (const bool desdeArchivo : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "stop at call " << enesima
                                        << (desdeArchivo ? " from a file" : " from memory"));
      gPreguntas = 0;
      gParaEn = enesima;
      EXPECT_THROW(desdeArchivo ? plat::LoadJpegFile("foto.jpg", options) : plat::DecodeJpeg(Bytes(jpeg), options),
                   plat::EEndRequested);
      EXPECT_EQ(gPreguntas, enesima);
    }
  }
  gPreguntas = 0;
  gParaEn = 0;
  EXPECT_EQ(plat::LoadJpegFile("foto.jpg", options).width, 64);
  EXPECT_GT(gPreguntas, 20) << "asked between rows";
  options.stop = nullptr;
  EXPECT_EQ(plat::DecodeJpeg(Bytes(jpeg), options).width, 64);
}

}  // namespace
