// The station's climogram through the chart: its JPEG file, its title, its link line,
// its background pictures and its failures, on the offscreen platform.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <jerror.h>
#include <jpeglib.h>

#include "classifier/app/crear_climograma.h"
#include "classifier/app/tchart.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/file_stamp.h"
#include "platform/jpeg.h"
#include "platform/random.h"
#include "support/picture_maker.h"
#include "tests/app/climograma_fixture.h"
#include "tests/platform/loop_mount.h"

namespace {

// The standard quantisation tables (natural order) and the zigzag order of a DQT segment.
constexpr int kLuminancia[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kCrominancia[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
constexpr int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A DQT segment's table as written for quality 90 (scale factor 20 %, baseline: 1..255).
std::vector<std::uint8_t> TablaCalidad90(int id, const int (&base)[64]) {
  std::vector<std::uint8_t> t{static_cast<std::uint8_t>(id)};
  for (int i = 0; i < 64; ++i)
    t.push_back(static_cast<std::uint8_t>(std::clamp((base[kZigzag[i]] * 20 + 50) / 100, 1, 255)));
  return t;
}

core::Estacion EstacionDePrueba(std::int32_t numero, bool subiendo, std::string nombre = "Prueba") {
  core::Estacion e;
  e.NumeroEstacion = numero;
  e.NombreEstacion = std::move(nombre);
  for (int k = 0; k < 12; ++k) {
    const int paso = subiendo ? k : 11 - k;
    e.Temperaturas[static_cast<std::size_t>(k)] = -5.0 + 3.0 * paso;
    e.Precipitaciones[static_cast<std::size_t>(k)] = 20.0 + 10.0 * (k % 4);
  }
  return e;
}

// The mean row of the red line's pixels in the left and in the right quarter of an image.
struct LineaRoja {
  double izquierda = NAN, derecha = NAN;
};
LineaRoja BuscarLineaRoja(const plat::RgbPicture& pic) {
  double suma[2] = {0, 0};
  int n[2] = {0, 0};
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const std::uint8_t* p = &pic.rgb[3 * (static_cast<std::size_t>(y) * pic.width + x)];
      if (p[0] < 190 || p[1] > 90 || p[2] > 90) continue;
      const int lado = x < pic.width / 4 ? 0 : x >= 3 * pic.width / 4 ? 1 : -1;
      if (lado < 0) continue;
      suma[lado] += y;
      ++n[lado];
    }
  return {n[0] ? suma[0] / n[0] : NAN, n[1] ? suma[1] / n[1] : NAN};
}

class Climograma : public CarpetaTrabajo {
 protected:
  void SetUp() override {
    CarpetaTrabajo::SetUp();
    chart_ = std::make_unique<TChart>();
    chart_->setGeometry(456, 120, 594, 457);
    Sorteo(5);
  }
  void TearDown() override {
    plat::SetRandomForTesting(nullptr);
    chart_.reset();
    CarpetaTrabajo::TearDown();
  }
  static void Sorteo(int r) {
    plat::SetRandomForTesting([r](int range) {
      EXPECT_EQ(range, 100);
      return r;
    });
  }
  // One climogram with its own page; returns the page's bytes.
  std::string Crear(const core::Estacion& e, const std::string& formula = "Cfb") {
    plat::TextWriter page("resul2.htm");
    CrearClimograma(*chart_, e, formula, page);
    page.Close();
    return pruebas::ReadFile(Root() / "resul2.htm");
  }

  std::unique_ptr<TChart> chart_;
};

TEST_F(Climograma, JpegIsBaselineJfifQuality90AtTheChartsClientSize) {
  CopiarFondos();
  Crear(EstacionDePrueba(4021, true));
  const std::string bytes = pruebas::ReadFile(Root() / "clgr4021.jpg");
  const auto segmentos = SegmentosJpeg(bytes);
  ASSERT_FALSE(segmentos.empty());

  std::vector<std::uint8_t> markers;
  std::vector<std::vector<std::uint8_t>> tablas;
  for (const auto& s : segmentos) {
    markers.push_back(s.marker);
    if (s.marker == 0xDB)  // one DQT segment may hold several tables
      for (std::size_t i = 0; i + 65 <= s.data.size(); i += 65)
        tablas.emplace_back(s.data.begin() + static_cast<std::ptrdiff_t>(i),
                            s.data.begin() + static_cast<std::ptrdiff_t>(i + 65));
  }
  ASSERT_EQ(segmentos.front().marker, 0xE0);  // APP0 first
  const auto& app0 = segmentos.front().data;
  ASSERT_GE(app0.size(), 7u);
  EXPECT_EQ(std::string(app0.begin(), app0.begin() + 5), std::string("JFIF\0", 5));
  EXPECT_EQ(app0[5], 1);  // version 1.01
  EXPECT_EQ(app0[6], 1);

  EXPECT_EQ(std::count(markers.begin(), markers.end(), 0xC0), 1) << "baseline SOF0";
  for (std::uint8_t sof : {0xC1, 0xC2, 0xC3, 0xC9, 0xCA}) EXPECT_EQ(std::count(markers.begin(), markers.end(), sof), 0);
  const auto sof0 = std::find_if(segmentos.begin(), segmentos.end(), [](const auto& s) { return s.marker == 0xC0; });
  ASSERT_GE(sof0->data.size(), 6u);
  EXPECT_EQ(sof0->data[0], 8);                         // 8-bit samples
  EXPECT_EQ(sof0->data[1] << 8 | sof0->data[2], 455);  // height: 457 less the border
  EXPECT_EQ(sof0->data[3] << 8 | sof0->data[4], 592);  // width: 594 less the border
  EXPECT_EQ(sof0->data[5], 3);                         // three components

  ASSERT_EQ(tablas.size(), 2u);
  EXPECT_EQ(tablas[0], TablaCalidad90(0, kLuminancia));
  EXPECT_EQ(tablas[1], TablaCalidad90(1, kCrominancia));

  // The standard Huffman tables: the code length counts of the luminance DC and AC tables.
  std::vector<std::vector<std::uint8_t>> huffman;
  for (const auto& s : segmentos)
    if (s.marker == 0xC4) huffman.push_back(s.data);
  ASSERT_FALSE(huffman.empty());
  const std::vector<std::uint8_t> dc0 = {0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::uint8_t> ac0 = {0x10, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D};
  const std::vector<std::uint8_t> todas = [&] {
    std::vector<std::uint8_t> v;
    for (const auto& h : huffman) v.insert(v.end(), h.begin(), h.end());
    return v;
  }();
  EXPECT_NE(std::search(todas.begin(), todas.end(), dc0.begin(), dc0.end()), todas.end());
  EXPECT_NE(std::search(todas.begin(), todas.end(), ac0.begin(), ac0.end()), todas.end());
}

// The picture shows the station: the red temperature line falls or rises with it, and two
// stations with one number share one file, which holds the later one.
TEST_F(Climograma, ImageShowsTheStationAndTheLaterStationOfOneNumberWins) {
  CopiarFondos();
  const std::string link =
      "<a href=\"clgr7.jpg\"><img border=\"0\" src=\"clgr7.jpg\" width=\"499\" height=\"387\"></a>\r\n";

  EXPECT_EQ(Crear(EstacionDePrueba(7, true)), link);
  const LineaRoja sube = BuscarLineaRoja(plat::LoadJpegFile("clgr7.jpg"));
  EXPECT_GT(sube.izquierda, sube.derecha + 100) << "warm months on the right are drawn higher";

  plat::TextWriter page("resul2.htm");
  CrearClimograma(*chart_, EstacionDePrueba(7, false), "Cfb", page);
  CrearClimograma(*chart_, EstacionDePrueba(7, false), "Cfb", page);
  page.Close();
  EXPECT_EQ(pruebas::ReadFile(Root() / "resul2.htm"), link + link);
  const LineaRoja baja = BuscarLineaRoja(plat::LoadJpegFile("clgr7.jpg"));
  EXPECT_LT(baja.izquierda + 100, baja.derecha);
  EXPECT_EQ(Archivos(".bmp"), std::vector<std::string>{});
}

struct Titulo {
  const char* name;
  std::int32_t numero;
  std::string nombre;
  std::string linea1;
  std::string jpg;
  std::string enlace;
};
void PrintTo(const Titulo& c, std::ostream* os) { *os << c.name; }

class TitulosClimograma : public Climograma, public ::testing::WithParamInterface<Titulo> {};

TEST_P(TitulosClimograma, TitleLinesFileNameAndLinkLine) {
  const Titulo& t = GetParam();
  Sorteo(0);
  EXPECT_EQ(Crear(EstacionDePrueba(t.numero, true, t.nombre), std::string("BS1 (w)"_w)), t.enlace + "\r\n");
  EXPECT_EQ(chart_->TitleLines(), (std::vector<std::string>{t.linea1, "formula climatica: BS1 (w)"}));
  EXPECT_EQ(Archivos(".jpg"), std::vector<std::string>{t.jpg});
  EXPECT_EQ(Archivos(".bmp"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Numeros, TitulosClimograma,
    ::testing::Values(
        Titulo{"NotANumber", 99999, "Zaragoza", "CLIMOGRAMA  *    99999    *  Zaragoza", "clgr99999.jpg",
               R"(<a href="clgr99999.jpg"><img border="0" src="clgr99999.jpg" width="499" height="387"></a>)"},
        Titulo{"NegativeAndNoName", -5, "", "CLIMOGRAMA  *       -5    *  ", "clgr-5.jpg",
               R"(<a href="clgr-5.jpg"><img border="0" src="clgr-5.jpg" width="499" height="387"></a>)"},
        Titulo{
            "LongerThanEight", 1234567890, std::string("Cádiz "_w),
            std::string("CLIMOGRAMA  * 1234567890    *  Cádiz "_w), "clgr1234567890.jpg",
            R"(<a href="clgr1234567890.jpg"><img border="0" src="clgr1234567890.jpg" width="499" height="387"></a>)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a failing climogram leaves: an error with the class library's message, no link
// line, no bitmap, and the chart's background as it was.
struct Fallo {
  const char* name;
  int sorteo;
  std::function<void(const std::filesystem::path&)> preparar;
  std::string mensaje;
};
void PrintTo(const Fallo& c, std::ostream* os) { *os << c.name; }

class FallosClimograma : public Climograma, public ::testing::WithParamInterface<Fallo> {};

TEST_P(FallosClimograma, RaiseLeaveNoBitmapAndKeepThePicture) {
  CopiarFondos();
  Crear(EstacionDePrueba(8, true));  // pa1.jpg (r = 5) is now the background
  const QImage antes = chart_->Picture().copy();
  std::filesystem::remove(Root() / "clgr8.jpg");
  GetParam().preparar(root_);
  Sorteo(GetParam().sorteo);

  plat::TextWriter page("resul2.htm");
  try {
    CrearClimograma(*chart_, EstacionDePrueba(8, true), "Cfb", page);
    FAIL() << "no error";
  } catch (const plat::Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().mensaje);
  }
  page.Close();
  EXPECT_EQ(pruebas::ReadFile(Root() / "resul2.htm"), "");
  EXPECT_FALSE(std::filesystem::is_regular_file(Root() / "clgr8.bmp"));
  EXPECT_FALSE(std::filesystem::is_regular_file(Root() / "clgr8.jpg"));
  // Same station, same title (set after the picture): the chart draws as before.
  EXPECT_TRUE(chart_->Picture() == antes) << "the previous background stays";
}

const auto kSinArchivo = [](const std::string& name) {
  return [name](const std::filesystem::path& root) { std::filesystem::remove(root / name); };
};
const auto kConTexto = [](const std::string& name, const std::string& text) {
  return [name, text](const std::filesystem::path& root) { pruebas::WriteFile(root / name, text); };
};
const auto kCarpeta = [](const std::string& name) {
  return [name](const std::filesystem::path& root) { std::filesystem::create_directory(root / name); };
};

INSTANTIATE_TEST_SUITE_P(
    Casos, FallosClimograma,
    ::testing::Values(Fallo{"MissingChosenPicture", 25, kSinArchivo("pa3.jpg"), "Cannot open file pa3.jpg"},
                      Fallo{"MissingTenthPicture", 99, kSinArchivo("pa10.jpg"), "Cannot open file pa10.jpg"},
                      Fallo{"PictureIsNotAJpeg", 11, kConTexto("pa2.jpg", "<html>no</html>"),
                            "JPEG error #" + std::to_string(JERR_NO_SOI)},
                      Fallo{"BitmapCannotBeCreated", 5, kCarpeta("clgr8.bmp"), "Cannot create file clgr8.bmp"},
                      Fallo{"JpegCannotBeCreated", 5, kCarpeta("clgr8.jpg"), "Cannot create file clgr8.jpg"},
                      Fallo{"JpegDiskFull", 5,
                            [](const std::filesystem::path& root) {
                              std::filesystem::create_symlink("/dev/full", root / "clgr8.jpg");
                            },
                            "Cannot create file clgr8.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// With r = 0 no picture file is opened at all, so missing pictures go unnoticed, and the
// chart keeps the picture it has: the design picture at first, later the last one loaded.
TEST_F(Climograma, DrawZeroLoadsNoPicture) {
  Sorteo(0);
  EXPECT_EQ(Crear(EstacionDePrueba(3, true)),
            "<a href=\"clgr3.jpg\"><img border=\"0\" src=\"clgr3.jpg\" width=\"499\" height=\"387\"></a>\r\n");
  const QImage diseno = chart_->Picture().copy();

  CopiarFondos();
  Sorteo(5);
  Crear(EstacionDePrueba(3, true));
  const QImage pa1 = chart_->Picture().copy();
  EXPECT_FALSE(pa1 == diseno);

  for (const auto& name : Archivos(".jpg")) std::filesystem::remove(Root() / name);
  Sorteo(0);
  Crear(EstacionDePrueba(3, true));
  EXPECT_TRUE(chart_->Picture() == pa1);
  EXPECT_TRUE(std::filesystem::is_regular_file(Root() / "clgr3.jpg"));
}

// Pictures are kept decoded between stations, but a file changed on disk is read again.
TEST_F(Climograma, ChangedPictureFileIsReadAgain) {
  CopiarFondos();
  Sorteo(11);
  Crear(EstacionDePrueba(2, true));
  const QImage pa2 = chart_->Picture().copy();
  Sorteo(5);
  Crear(EstacionDePrueba(2, true));
  EXPECT_FALSE(chart_->Picture() == pa2);

  std::filesystem::copy_file(Root() / "pa2.jpg", Root() / "pa1.jpg", std::filesystem::copy_options::overwrite_existing);
  Crear(EstacionDePrueba(2, true));
  EXPECT_TRUE(chart_->Picture() == pa2);
}

// The picture bands: r from 1 to 10 gives pa1.jpg ... r from 91 to 99 pa10.jpg.
TEST_F(Climograma, DrawBandsChooseThePictures) {
  const struct {
    int r;
    const char* picture;
  } bandas[] = {{1, "pa1.jpg"},  {10, "pa1.jpg"}, {11, "pa2.jpg"},  {50, "pa5.jpg"},
                {51, "pa6.jpg"}, {90, "pa9.jpg"}, {91, "pa10.jpg"}, {99, "pa10.jpg"}};
  for (const auto& b : bandas) {
    SCOPED_TRACE(b.r);
    Sorteo(b.r);
    try {
      Crear(EstacionDePrueba(1, true));
      ADD_FAILURE() << "no picture should be found";
    } catch (const plat::EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Cannot open file ") + b.picture);
    }
  }
}

// The plot area in the chart's picture: where a pure magenta background shows.
QRect AreaDelFondo(TChart& chart, const std::filesystem::path& root) {
  pruebas::WriteFile(root / "magenta.jpg", MakeJpeg(64, 64, JpegKind::kBaseline, [](int, int) {
                       return Rgb{255, 0, 255};
                     }));
  chart.LoadBackImage("magenta.jpg");
  const QImage image = chart.Picture();
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 240 && qGreen(p) < 15 && qBlue(p) > 240) area |= QRect(x, y, 1, 1);
    }
  return area;
}

// A user's photo far larger than the plot area, baseline or progressive, looks in the
// chart as the same photo decoded whole and stretched to the area.
TEST_F(Climograma, LargePhotoLooksAsDecodedWholeAndStretched) {
  const QRect area = AreaDelFondo(*chart_, root_);
  ASSERT_GT(area.width(), 300);
  ASSERT_GT(area.height(), 200);
  for (const JpegKind kind : {JpegKind::kBaseline, JpegKind::kProgressive}) {
    SCOPED_TRACE(static_cast<int>(kind));
    pruebas::WriteFile(Root() / "foto.jpg",
                       MakeJpeg(6000, 4000, kind, [](int x, int y) { return PhotoPixel(x, y, 6000, 4000); }));
    const plat::RgbPicture entera = plat::LoadJpegFile("foto.jpg");
    const QImage referencia =
        QImage(entera.rgb.data(), entera.width, entera.height, entera.width * 3, QImage::Format_RGB888)
            .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    chart_->LoadBackImage("foto.jpg");
    const QImage image = chart_->Picture();
    // Grid lines cross the area: most pixels match closely, and on average all do.
    double suma = 0;
    int lejos = 0;
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x) {
        const QRgb a = image.pixel(area.x() + x, area.y() + y), b = referencia.pixel(x, y);
        const int d =
            std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        suma += d;
        lejos += d > 12;
      }
    const double n = static_cast<double>(area.width()) * area.height();
    EXPECT_LT(suma / n, 4.0);
    EXPECT_LT(lejos / n, 0.05);
  }
}

// A header that claims a picture far beyond the decoder's memory budget: refused with
// libjpeg's number, and the picture shown so far stays.
TEST_F(Climograma, ForgedHugeHeaderIsRefusedAndKeepsThePicture) {
  CopiarFondos();
  Crear(EstacionDePrueba(8, true));  // pa1.jpg
  const QImage antes = chart_->Picture().copy();
  const std::string pequena = MakeJpeg(64, 64, JpegKind::kBaseline, [](int, int) { return Rgb{0, 200, 0}; });
  for (const std::string& falsa : {ForgeSize(pequena, 65500, 65500), ForgeSize(MakeJpeg(64, 64, JpegKind::kProgressive,
                                                                                        [](int, int) {
                                                                                          return Rgb{0, 200, 0};
                                                                                        }),
                                                                               65500, 65500)}) {
    pruebas::WriteFile(Root() / "pa1.jpg", falsa);
    try {
      chart_->LoadBackImage("pa1.jpg");
      ADD_FAILURE() << "loaded";
    } catch (const plat::EJpegError& e) {
      const std::string texto = e.what();
      EXPECT_TRUE(texto == "JPEG error #" + std::to_string(JERR_OUT_OF_MEMORY) ||
                  texto == "JPEG error #" + std::to_string(JERR_NO_BACKING_STORE))
          << texto;
    }
    EXPECT_TRUE(chart_->Picture() == antes);
  }
}

// Opens of a file, seen by the kernel: a picture taken from the cache is not even opened.
class AperturasDe {
 public:
  explicit AperturasDe(const std::filesystem::path& archivo) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(fd_, archivo.c_str(), IN_OPEN), 0);
  }
  ~AperturasDe() { ::close(fd_); }
  // Whether the file was opened since the last call.
  bool Abierto() {
    alignas(inotify_event) char buf[4096];
    bool alguna = false;
    while (::read(fd_, buf, sizeof buf) > 0) alguna = true;
    return alguna;
  }

 private:
  int fd_;
};

// Until the file has been still long enough that any change of it shows in its stamp.
void EsperarQuieto(const std::string& nombre) {
  for (int i = 0; i < 500; ++i) {
    if (const auto stamp = plat::StampOf(nombre); stamp && stamp->settled) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  FAIL() << nombre << " never settled";
}

// Rewrites the file's first bytes in place and puts its access and modification times back.
void DanarConservandoTiempos(const std::filesystem::path& archivo) {
  struct stat st {};
  ASSERT_EQ(::stat(archivo.c_str(), &st), 0);
  {
    std::fstream f(archivo, std::ios::in | std::ios::out | std::ios::binary);
    f << "no es una imagen";
  }
  const timespec tiempos[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, archivo.c_str(), tiempos, 0), 0);
}

// A picture loaded before and unchanged since is taken from the cache without opening its
// file; one whose bytes were rewritten in place with its times put back is read again.
TEST_F(Climograma, UnchangedPictureIsNotReadAgainButARewriteIsSeen) {
  CopiarFondos();
  EsperarQuieto("pa1.jpg");
  Crear(EstacionDePrueba(8, true));  // pa1.jpg
  const QImage antes = chart_->Picture().copy();
  Sorteo(11);
  Crear(EstacionDePrueba(8, true));  // pa2.jpg
  AperturasDe aperturas(Root() / "pa1.jpg");
  Sorteo(5);
  Crear(EstacionDePrueba(8, true));
  EXPECT_TRUE(chart_->Picture() == antes);
  EXPECT_FALSE(aperturas.Abierto()) << "decoded again";

  DanarConservandoTiempos(Root() / "pa1.jpg");
  EXPECT_THROW(Crear(EstacionDePrueba(8, true)), plat::EJpegError);
  EXPECT_TRUE(aperturas.Abierto());
}

// A picture that changes within the kernel's clock tick of its load can keep every field of
// its stamp: it is not taken from the cache until it has been still for a while.
TEST_F(Climograma, PictureChangedRightAfterItsLoadIsReadAgain) {
  CopiarFondos();
  Crear(EstacionDePrueba(8, true));  // pa1.jpg, just copied
  DanarConservandoTiempos(Root() / "pa1.jpg");
  EXPECT_THROW(Crear(EstacionDePrueba(8, true)), plat::EJpegError);
}

// The same JPEG file with its first quantisation table doubled: another picture, of the
// same size in bytes.
std::string OtraImagenDelMismoTamano(std::string jpeg) {
  const std::size_t dqt = jpeg.find("\xFF\xDB");
  if (dqt == std::string::npos || jpeg.size() < dqt + 5 + 64) {
    ADD_FAILURE() << "no quantisation table";
    return jpeg;
  }
  for (std::size_t i = dqt + 5; i < dqt + 5 + 64; ++i)
    jpeg[i] = static_cast<char>(std::min(255, 2 * static_cast<std::uint8_t>(jpeg[i])));
  return jpeg;
}

// The working folder on a file system whose clock counts whole seconds (or two).
class ClimogramaRelojGrueso : public Climograma, public ::testing::WithParamInterface<CoarseFileSystem> {
 protected:
  void TearDown() override {
    std::filesystem::current_path(Root());  // out of the mounted folder
    montaje_.Unmount();
    Climograma::TearDown();
  }
  LoopMount montaje_;
};

// A picture rewritten in place with the same size within the time step of its load keeps
// every field of its stamp: the next load shows the new picture all the same.
TEST_P(ClimogramaRelojGrueso, PictureRewrittenWithinTheStepOfItsLoadIsShownNew) {
  if (const std::string por = montaje_.Mount(Root() / "grueso", GetParam()); !por.empty()) GTEST_SKIP() << por;
  std::filesystem::current_path(Root() / "grueso");
  const std::string viejo = pruebas::ReadFile(std::filesystem::path(QUARVEL_SUPPLIED_DIR) / "pa1.jpg");
  const std::string nuevo = OtraImagenDelMismoTamano(viejo);
  for (int intento = 0; intento < 3; ++intento) {
    WaitForTheStartOfAStep(GetParam().stepNs);
    pruebas::WriteFile("pa1.jpg", viejo);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // settled for a fine clock
    chart_->LoadBackImage("pa1.jpg");
    const QImage antes = chart_->Picture().copy();
    const std::optional<plat::FileStamp> cargado = plat::StampOf("pa1.jpg");
    pruebas::WriteFile("pa1.jpg", nuevo);
    if (!(plat::StampOf("pa1.jpg") == cargado)) continue;  // the step ended in between: another try
    chart_->LoadBackImage("pa1.jpg");
    const QImage despues = chart_->Picture().copy();
    EXPECT_FALSE(despues == antes) << "the old picture is shown";

    TChart nueva;
    nueva.setGeometry(chart_->geometry());
    nueva.LoadBackImage("pa1.jpg");
    EXPECT_TRUE(nueva.Picture() == despues);
    return;
  }
  GTEST_SKIP() << "every try crossed a time step";
}

INSTANTIATE_TEST_SUITE_P(SistemasDeArchivos, ClimogramaRelojGrueso, ::testing::Values(kExt4SmallInodes, kFat),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
