// Hostile station files and failing disks, through whole runs clicked on the window: the
// run shows the runtime's message, closes its outputs with every line written before the
// error, enables its controls again and is ready for the next run. Nothing hangs.
#include <gtest/gtest.h>
#include <jerror.h>
#include <sys/stat.h>

#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "classifier/core/lineas_resultado.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "tests/app/ventana_fixture.h"

namespace ventana {
namespace {

using namespace std::string_literals;

Lineas Estaciones(int cuantas) {
  Lineas lineas;
  for (int i = 1; i <= cuantas; ++i)
    lineas.push_back(LineaEstacion(std::to_string(i), "Estacion " + std::to_string(i)));
  return lineas;
}

Lineas SinCola(Lineas pagina) {
  pagina.resize(pagina.size() - core::ColaPagina().size());
  return pagina;
}

// The four outputs, in the order the run creates them.
enum Salida { kResul2, kResul1Htm, kResul1Txt, kResul1Csv, kSalidas };
const char* const kNombres[kSalidas] = {"resul2.htm", "resul1.htm", "resul1.txt", "resul1.csv"};
fs::path Ruta(Salida s) { return (s == kResul1Txt || s == kResul1Csv ? Datos() : Trabajo()) / kNombres[s]; }

// The fixed lines each output holds as soon as it is created.
Lineas AlCrear(Salida s) {
  switch (s) {
    case kResul2: return Unir({core::CabeceraPagina()});
    case kResul1Htm: return Unir({core::CabeceraPagina(), core::PreambuloResultados()});
    default: return {};
  }
}

class Robustez : public VentanaFixture {
 protected:
  void TearDown() override {
    plat::SetTextReaderOpenHookForTesting(nullptr);
    plat::SetRandomForTesting(nullptr);
    VentanaFixture::TearDown();
  }

  // Calls `accion` when the run opens the station file for its processing pass.
  static void EntreLasPasadas(std::function<void(const fs::path&)> accion) {
    plat::SetTextReaderOpenHookForTesting([accion, aperturas = 0](const std::string& ruta) mutable {
      if (fs::path(ruta).filename() == "datos1.txt" && ++aperturas == 2) accion(ruta);
    });
  }

  // After an error: its one message, the controls enabled, every file closed.
  void ComprobarFallo(const QString& mensaje) {
    EXPECT_EQ(errores_, std::vector<QString>{mensaje});
    ComprobarHabilitados();
    ComprobarArchivosCerrados();
  }

  // With the fault gone, the window is ready for a complete run over `estaciones`.
  void ComprobarCorridaCompleta(const Lineas& estaciones) {
    plat::SetTextReaderOpenHookForTesting(nullptr);
    EscribirDatos(estaciones);
    errores_.clear();
    Calcular();
    EXPECT_TRUE(errores_.empty()) << errores_.front().toStdString();
    const Lineas txt = Enmascarar(LinesOf(Ruta(kResul1Txt)));
    EXPECT_EQ(txt.size(), estaciones.size() + 1);
    EXPECT_EQ(txt.back(), std::string(kFinal) + "#");
    EXPECT_EQ(LinesOf(Ruta(kResul1Csv)), LinesOf(Ruta(kResul1Txt)));
    EXPECT_EQ(LinesOf(Ruta(kResul2)), Unir({core::CabeceraPagina(), core::ColaPagina()}));
    EXPECT_EQ(LineasLista(*form_).size(), estaciones.size() + 1);
    EXPECT_EQ(form_->lb_progre->text().toStdString(),
              "Linea= " + std::to_string(estaciones.size()) + "  Avance= 100 %");
    ComprobarHabilitados();
    ComprobarArchivosCerrados();
  }
};

// The station file changes between the counting and the processing pass so that it can
// no longer be read: every output holds its fixed lines only, the list stays empty.
struct Desaparicion {
  const char* nombre;
  std::function<void(const fs::path&)> accion;
  const char* mensaje;
};
void PrintTo(const Desaparicion& c, std::ostream* os) { *os << c.nombre; }

class EstacionesDesaparecen : public Robustez, public ::testing::WithParamInterface<Desaparicion> {};

TEST_P(EstacionesDesaparecen, StopsBeforeTheFirstStationAndRecovers) {
  EscribirDatos(Estaciones(3));
  EntreLasPasadas(GetParam().accion);

  Calcular();

  ComprobarFallo(GetParam().mensaje);
  for (Salida s : {kResul2, kResul1Htm, kResul1Txt, kResul1Csv}) {
    SCOPED_TRACE(kNombres[s]);
    EXPECT_EQ(LinesOf(Ruta(s)), AlCrear(s));
  }
  EXPECT_TRUE(form_->Memo1->toPlainText().isEmpty());
  EXPECT_EQ(form_->lb_progre->text(), "......");

  fs::remove_all(Datos() / "datos1.txt");
  ComprobarCorridaCompleta(Estaciones(2));
}

INSTANTIATE_TEST_SUITE_P(Ventana, EstacionesDesaparecen,
                         ::testing::Values(Desaparicion{"Deleted", [](const fs::path& p) { fs::remove(p); },
                                                        "File not found."},
                                           Desaparicion{"ReplacedByAFolder",
                                                        [](const fs::path& p) {
                                                          fs::remove(p);
                                                          fs::create_directory(p);
                                                        },
                                                        "File access denied."},
                                           // Opening a pipe that nobody writes would block for ever.
                                           Desaparicion{"ReplacedByAPipe",
                                                        [](const fs::path& p) {
                                                          fs::remove(p);
                                                          ASSERT_EQ(mkfifo(p.c_str(), 0666), 0);
                                                        },
                                                        "File access denied."},
                                           Desaparicion{"ReplacedByALinkLoop",
                                                        [](const fs::path& p) {
                                                          fs::remove(p);
                                                          fs::create_symlink(p.filename(), p);
                                                        },
                                                        "Invalid filename."}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A station file that is a device, not a file: an endless line (/dev/zero) would take all
// memory, a pipe would block the open. The run refuses it before creating any output.
TEST_F(Robustez, StationFileThatIsNoPlainFileIsRefused) {
  const struct {
    const char* nombre;
    std::function<void(const fs::path&)> crear;
  } casos[] = {
      {"endless zeros", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    fs::remove(Datos() / "datos1.txt");
    caso.crear(Datos() / "datos1.txt");
    errores_.clear();
    Calcular();
    ComprobarFallo("File access denied.");
    for (Salida s : {kResul2, kResul1Htm, kResul1Txt, kResul1Csv}) EXPECT_FALSE(fs::exists(Ruta(s))) << kNombres[s];
  }
  fs::remove(Datos() / "datos1.txt");
  ComprobarCorridaCompleta(Estaciones(1));
}

// The station file changes between the passes: the percentage shown never divides by
// zero and never passes 100 (beyond the counted lines it stays at 100; with none counted
// there is no progress to show).
struct Cambio {
  const char* nombre;
  int contadas, procesadas;
  const char* avance;
  int barra;
};
void PrintTo(const Cambio& c, std::ostream* os) { *os << c.nombre; }

class EstacionesCambian : public Robustez, public ::testing::WithParamInterface<Cambio> {};

TEST_P(EstacionesCambian, ProgressStaysWithinZeroAndHundred) {
  const Cambio& c = GetParam();
  EscribirDatos(Estaciones(c.contadas));
  EntreLasPasadas([&](const fs::path&) { EscribirDatos(Estaciones(c.procesadas)); });

  Calcular();

  EXPECT_TRUE(errores_.empty()) << errores_.front().toStdString();
  EXPECT_EQ(form_->lb_progre->text().toStdString(), c.avance);
  EXPECT_EQ(form_->ProgressBar1->value(), c.barra);
  EXPECT_EQ(LinesOf(Ruta(kResul1Txt)).size(), static_cast<std::size_t>(c.procesadas) + 1);
  EXPECT_EQ(LineasLista(*form_).size(), static_cast<std::size_t>(c.procesadas) + 1);
  ComprobarHabilitados();
  ComprobarArchivosCerrados();
}

INSTANTIATE_TEST_SUITE_P(Ventana, EstacionesCambian,
                         ::testing::Values(Cambio{"GrewAfterCounting", 2, 5, "Linea= 5  Avance= 100 %", 100},
                                           Cambio{"NoneCounted", 0, 3, "Linea= 3  Avance= 0 %", 0},
                                           Cambio{"ShrankAfterCounting", 4, 1, "Linea= 1  Avance= 25 %", 25}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// An output that cannot be created stops the run there: the outputs created before it
// keep their fixed lines, none after it is created.
struct Bloqueo {
  const char* nombre;
  Salida salida;
  std::function<void(const fs::path&)> bloquear;
};
void PrintTo(const Bloqueo& c, std::ostream* os) { *os << c.nombre; }

const auto kCarpeta = [](const fs::path& p) { fs::create_directory(p); };

class SalidaBloqueada : public Robustez, public ::testing::WithParamInterface<Bloqueo> {};

TEST_P(SalidaBloqueada, StopsAtThatOutputAndRecovers) {
  const Bloqueo& b = GetParam();
  EscribirDatos(Estaciones(2));
  b.bloquear(Ruta(b.salida));

  Calcular();

  ComprobarFallo("File access denied.");
  for (int s = 0; s < b.salida; ++s) {
    SCOPED_TRACE(kNombres[s]);
    EXPECT_EQ(LinesOf(Ruta(Salida(s))), AlCrear(Salida(s)));
  }
  for (int s = b.salida + 1; s < kSalidas; ++s) EXPECT_FALSE(fs::exists(Ruta(Salida(s)))) << kNombres[s];
  EXPECT_FALSE(fs::is_regular_file(Ruta(b.salida)));
  EXPECT_TRUE(form_->Memo1->toPlainText().isEmpty());

  fs::remove(Ruta(b.salida));
  ComprobarCorridaCompleta(Estaciones(2));
}

INSTANTIATE_TEST_SUITE_P(Ventana, SalidaBloqueada,
                         ::testing::Values(Bloqueo{"Resul2HtmIsAFolder", kResul2, kCarpeta},
                                           Bloqueo{"Resul1HtmIsAFolder", kResul1Htm, kCarpeta},
                                           Bloqueo{"Resul1TxtIsAFolder", kResul1Txt, kCarpeta},
                                           Bloqueo{"Resul1CsvIsAFolder", kResul1Csv, kCarpeta},
                                           // Nobody reads the pipe: a plain open would wait for a reader for ever.
                                           Bloqueo{"Resul1CsvIsAPipe", kResul1Csv,
                                                   [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A full disk under one output. With many stations its buffer reaches the disk in the
// middle of the processing pass; with few, when the run closes it at the end. Every
// other output keeps each line the run wrote to it before the error.
//
// What an output (or the list) holds after the error, against what a run without the
// fault writes. In the middle of the run the error comes while writing station m + 1,
// where m is the number of stations the list shows: the outputs written before the full
// one in that station's order (txt, csv, htm, list) hold it, those after hold m stations.
// At the end the outputs are closed in the order txt, csv, htm, resul2.
enum Queda {
  kLaLlena,      // the full output itself
  kCompleta,     // every line: closed before the full one
  kSinCola,      // a page closed after the full one: all but its tail
  kSinFinal,     // the list at the end: all but its end line
  kFijas,        // its fixed lines only
  kMEstaciones,  // its fixed lines and m stations
  kMMasUna,      // its fixed lines and m + 1 stations
};
struct Lleno {
  const char* nombre;
  Salida salida;
  int estaciones;
  Queda queda[kSalidas];  // by Salida: resul2.htm, resul1.htm, resul1.txt, resul1.csv
  Queda lista;
};
void PrintTo(const Lleno& c, std::ostream* os) { *os << c.nombre; }

class DiscoLleno : public Robustez, public ::testing::WithParamInterface<Lleno> {};

TEST_P(DiscoLleno, KeepsEveryLineWrittenBeforeAndRecovers) {
  const Lleno& c = GetParam();
  const Lineas estaciones = Estaciones(c.estaciones);
  // A run without the fault gives what each output holds when complete.
  EscribirDatos(estaciones);
  Calcular();
  ASSERT_TRUE(errores_.empty());
  Lineas completo[kSalidas];
  for (int s = 0; s < kSalidas; ++s) completo[s] = Enmascarar(LinesOf(Ruta(Salida(s))));
  const Lineas lista = Enmascarar(LineasLista(*form_));

  fs::remove(Ruta(c.salida));
  fs::create_symlink("/dev/full", Ruta(c.salida));
  errores_.clear();
  Calcular();

  ComprobarFallo("Disk full.");
  const Lineas listaAhora = LineasLista(*form_);
  const std::size_t m = listaAhora.size();
  const auto primeras = [](const Lineas& l, std::size_t n) {
    return Lineas(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(n));
  };
  if (c.lista == kMEstaciones) {
    ASSERT_LT(m + 1, estaciones.size()) << "the error came in the middle of the run";
    EXPECT_EQ(listaAhora, primeras(lista, m));
  } else {
    ASSERT_EQ(c.lista, kSinFinal);
    EXPECT_EQ(listaAhora, primeras(lista, lista.size() - 1));
  }
  for (int s = 0; s < kSalidas; ++s) {
    SCOPED_TRACE(kNombres[s]);
    if (c.queda[s] == kLaLlena) continue;  // reading /dev/full never ends
    const Lineas ahora = Enmascarar(LinesOf(Ruta(Salida(s))));
    const std::size_t fijas = AlCrear(Salida(s)).size();
    switch (c.queda[s]) {
      case kLaLlena: break;
      case kCompleta: EXPECT_EQ(ahora, completo[s]); break;
      case kSinCola: EXPECT_EQ(ahora, SinCola(completo[s])); break;
      case kSinFinal: EXPECT_EQ(ahora, primeras(completo[s], completo[s].size() - 1)); break;
      case kFijas: EXPECT_EQ(ahora, AlCrear(Salida(s))); break;
      case kMEstaciones: EXPECT_EQ(ahora, primeras(completo[s], fijas + m)); break;
      case kMMasUna: EXPECT_EQ(ahora, primeras(completo[s], fijas + m + 1)); break;
    }
  }

  fs::remove(Ruta(c.salida));
  ComprobarCorridaCompleta(Estaciones(2));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ventana, DiscoLleno, ::testing::Values(
    //                                              resul2.htm  resul1.htm     resul1.txt  resul1.csv     list
    Lleno{"Resul1TxtMidRun",  kResul1Txt, 1000, {kFijas,    kMEstaciones, kLaLlena,   kMEstaciones}, kMEstaciones},
    Lleno{"Resul1CsvMidRun",  kResul1Csv, 1000, {kFijas,    kMEstaciones, kMMasUna,   kLaLlena},     kMEstaciones},
    Lleno{"Resul1HtmMidRun",  kResul1Htm, 1000, {kFijas,    kLaLlena,     kMMasUna,   kMMasUna},     kMEstaciones},
    Lleno{"Resul1TxtAtClose", kResul1Txt, 2,    {kSinCola,  kSinCola,     kLaLlena,   kCompleta},    kSinFinal},
    Lleno{"Resul1CsvAtClose", kResul1Csv, 2,    {kSinCola,  kSinCola,     kCompleta,  kLaLlena},     kSinFinal},
    Lleno{"Resul1HtmAtClose", kResul1Htm, 2,    {kSinCola,  kLaLlena,     kCompleta,  kCompleta},    kSinFinal},
    Lleno{"Resul2HtmAtClose", kResul2,    2,    {kLaLlena,  kCompleta,    kCompleta,  kCompleta},    kSinFinal}),
    [](const auto& info) { return std::string(info.param.nombre); });
// clang-format on

// The chosen background picture of a climogram (r = 25: pa3.jpg) fails: the first
// station's result lines are kept, its climogram is neither linked nor left behind.
struct Fondo {
  const char* nombre;
  std::function<void()> preparar;
  std::string mensaje;
};
void PrintTo(const Fondo& c, std::ostream* os) { *os << c.nombre; }

class FondoClimograma : public Robustez, public ::testing::WithParamInterface<Fondo> {};

TEST_P(FondoClimograma, StopsAtTheFirstClimogramAndRecovers) {
  GetParam().preparar();
  plat::SetRandomForTesting([](int) { return 25; });
  form_->CB_climograma->setChecked(true);
  EscribirDatos({LineaEstacion("101", "Primera"), LineaEstacion("102", "Segunda")});

  Calcular();

  ComprobarFallo(QString::fromStdString(GetParam().mensaje));
  const Lineas txt = LinesOf(Ruta(kResul1Txt));
  ASSERT_EQ(txt.size(), 1u);
  EXPECT_TRUE(txt[0].starts_with("     101     *") && txt[0].ends_with(" * Primera")) << txt[0];
  EXPECT_EQ(LinesOf(Ruta(kResul1Csv)), txt);
  Lineas htm = AlCrear(kResul1Htm);
  htm.push_back(txt[0]);
  EXPECT_EQ(LinesOf(Ruta(kResul1Htm)), htm);
  EXPECT_EQ(LinesOf(Ruta(kResul2)), AlCrear(kResul2));
  EXPECT_EQ(LineasLista(*form_), (Lineas{txt[0].substr(0, 12) + "*" + txt[0].substr(13)}));
  EXPECT_EQ(form_->lb_progre->text(), "......") << "no station was finished";
  for (const char* nombre : {"clgr101.bmp", "clgr101.jpg", "clgr102.jpg"})
    EXPECT_FALSE(fs::exists(Trabajo() / nombre)) << nombre;

  fs::remove(Trabajo() / "pa3.jpg");
  fs::copy_file(fs::path(QUARVEL_SUPPLIED) / "pa3.jpg", Trabajo() / "pa3.jpg");
  form_->CB_climograma->setChecked(false);
  ComprobarCorridaCompleta(Estaciones(2));
}

INSTANTIATE_TEST_SUITE_P(
    Ventana, FondoClimograma,
    ::testing::Values(Fondo{"Missing", [] {}, "Cannot open file pa3.jpg."},
                      Fondo{"TextFileNamedJpg", [] { WriteFile(Trabajo() / "pa3.jpg", "Esto no es una imagen\r\n"); },
                            "JPEG error #" + std::to_string(JERR_NO_SOI) + "."},
                      // Nobody writes to it: an open that waited would hang the run.
                      Fondo{"FifoWithoutWriter", [] { ASSERT_EQ(mkfifo((Trabajo() / "pa3.jpg").c_str(), 0666), 0); },
                            "Cannot open file pa3.jpg."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A station whose values the arithmetic cannot take ends the run at that station: the
// stations before it are in every output and the list, the progress shows the last one.
TEST_F(Robustez, ArithmeticErrorStopsAtItsStationAndRecovers) {
  const std::string lluvia = "28,22,18,20,75,140,130,145,170,95,35,30,";
  const struct {
    const char* nombre;
    std::string linea;
    const char* mensaje;
  } casos[] = {
      {"temperature beyond a double", "2,1e309,21,23,25,27,27,27,27,26,25,22,20," + lluvia + "X",
       "Floating point overflow."},
      {"no rain at all", "2,20,21,23,25,27,27,27,27,26,25,22,20,0,0,0,0,0,0,0,0,0,0,0,0,X",
       "Invalid floating point operation."},
      {"annual mean of 0 on the E(T) road", "2,-3,-2,-1,0,1,2,3,2,1,0,-1,-2,40,40,40,40,40,40,40,40,40,40,40,40,X",
       "Floating point division by zero."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EscribirDatos({LineaEstacion("1", "Primera"), caso.linea, LineaEstacion("3")});
    errores_.clear();
    Calcular();
    ComprobarFallo(caso.mensaje);
    const Lineas txt = LinesOf(Ruta(kResul1Txt));
    ASSERT_EQ(txt.size(), 1u);
    EXPECT_TRUE(txt[0].ends_with(" * Primera")) << txt[0];
    EXPECT_EQ(LinesOf(Ruta(kResul1Csv)), txt);
    EXPECT_EQ(LinesOf(Ruta(kResul1Htm)).size(), AlCrear(kResul1Htm).size() + 1);
    EXPECT_EQ(LineasLista(*form_).size(), 1u);
    EXPECT_EQ(form_->lb_progre->text(), "Linea= 1  Avance= 33 %");
    EXPECT_EQ(form_->ProgressBar1->value(), 33);
  }
  ComprobarCorridaCompleta(Estaciones(2));
}

// Two windows on one folder: a second window, in its own process, started while the
// first one's run writes its outputs, finds them held. Its run stops with "I/O error 32."
// and changes none of them; the first run's outputs come out as a run alone writes them,
// and the next run in the first window creates them again.
TEST_F(Robustez, SecondWindowFindsTheOutputsHeld) {
  EscribirDatos(Estaciones(50));
  Calcular();
  ASSERT_TRUE(errores_.empty());
  Lineas sola[kSalidas];
  for (int s = 0; s < kSalidas; ++s) sola[s] = Enmascarar(LinesOf(Ruta(Salida(s))));
  const Lineas listaSola = Enmascarar(LineasLista(*form_));

  QString segunda;
  EntreLasPasadas([&](const fs::path& datos) {
    // The second window reads more stations: any line of its run in an output would show.
    const std::string propios = ReadFile(datos);
    EscribirDatos(Estaciones(200));
    QProcess proceso;
    proceso.start(QUARVEL_SEGUNDA_VENTANA, {});
    EXPECT_TRUE(proceso.waitForFinished(60000));
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proceso.exitCode(), 0);
    segunda = QString::fromUtf8(proceso.readAllStandardOutput());
    WriteFile(datos, propios);
  });
  errores_.clear();
  Calcular();

  EXPECT_EQ(segunda, "I/O error 32.\n");
  EXPECT_TRUE(errores_.empty());
  for (int s = 0; s < kSalidas; ++s) {
    const Lineas salida = Enmascarar(LinesOf(Ruta(Salida(s))));
    EXPECT_TRUE(salida == sola[s]) << kNombres[s] << ": " << salida.size() << " lines, " << sola[s].size()
                                   << " after a run alone";
  }
  EXPECT_TRUE(Enmascarar(LineasLista(*form_)) == listaSola);
  ComprobarCorridaCompleta(Estaciones(3));
}

// Bytes the run does not interpret reach resul1.txt, resul1.csv and resul1.htm unchanged:
// UTF-8 in place of Windows-1252, NUL bytes, every byte from 0x80 up.
TEST_F(Robustez, NameBytesPassThroughUnchanged) {
  std::string todos;
  for (int b = 0x80; b <= 0xFF; ++b) todos += static_cast<char>(b);
  const struct {
    std::string numero;
    std::string nombre;
    std::string inicio;  // the number field as written
  } casos[] = {
      {"1",
       "S\xC3\xA3o Paulo \xE2\x80\x93 \xC3\x91"
       "and\xC3\xBA \xE2\x9C\x93",
       "       1"},
      {"2", "antes\0despu\xE9s\0"s, "       2"},
      {"3\0"s,
       "n\xFA"
       "mero con NUL",
       "   99999"},  // a NUL in the number: it does not convert
      {"4", todos, "       4"},
  };
  Lineas datos;
  for (const auto& c : casos) datos.push_back(LineaEstacion(c.numero, c.nombre));
  EscribirDatos(datos);

  Calcular();

  EXPECT_TRUE(errores_.empty());
  const Lineas txt = LinesOf(Ruta(kResul1Txt));
  ASSERT_EQ(txt.size(), std::size(casos) + 1);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(txt[i].starts_with(casos[i].inicio + "     *")) << txt[i];
    EXPECT_TRUE(txt[i].ends_with(" * " + casos[i].nombre)) << txt[i];
  }
  EXPECT_EQ(LinesOf(Ruta(kResul1Csv)), txt);
  const Lineas htm = LinesOf(Ruta(kResul1Htm));
  EXPECT_EQ(Lineas(htm.begin() + 19, htm.begin() + 19 + static_cast<std::ptrdiff_t>(std::size(casos))),
            Lineas(txt.begin(), txt.end() - 1));
  const Lineas lista = LineasLista(*form_);
  ASSERT_EQ(lista.size(), std::size(casos) + 1);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    std::string esperada = txt[i];
    esperada[12] = '*';
    EXPECT_EQ(lista[i], esperada) << i;
  }
  ComprobarHabilitados();
}

}  // namespace
}  // namespace ventana

int main(int argc, char** argv) { return ventana::EjecutarPruebas(argc, argv); }
