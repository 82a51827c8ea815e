// The classifier's window on Qt's offscreen platform: its design at start, and whole
// calculation runs clicked through QTest, with every output compared byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "classifier/app/dialogos.h"
#include "classifier/app/tform1.h"
#include "classifier/core/clasificacion.h"
#include "classifier/core/lineas_resultado.h"
#include "platform/cp1252.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "tests/app/ventana_fixture.h"

namespace {

using namespace ventana;

std::string Derecha8(std::int32_t n) {
  std::string s = std::to_string(n);
  return s.size() < 8 ? std::string(8 - s.size(), ' ') + s : s;
}

std::string EscaparHtml(std::string_view s) {
  std::string r;
  for (char c : s) r += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return r;
}

// A station of a fixture: its line in the station file and its expected lines.
struct EstacionFixture {
  std::int32_t numero;
  std::string campoNumero;
  std::array<double, 12> temperaturas;
  std::array<double, 12> precipitaciones;
  std::string nombre;  // Windows-1252

  std::string LineaDatos() const {
    std::ostringstream s;
    s << campoNumero << ',';
    for (double t : temperaturas) s << t << ',';
    for (double p : precipitaciones) s << p << ',';
    return s.str() + nombre;
  }
  // Formula and description come from the classification itself, so the expectation
  // holds whatever the decision tree gives.
  core::ResultadoClima Clima() const {
    core::Estacion e;
    e.NumeroEstacion = numero;
    e.NombreEstacion = nombre;
    for (int m = 0; m < 12; ++m) e.Temperaturas[m] = temperaturas[m], e.Precipitaciones[m] = precipitaciones[m];
    core::ResultadoClima r;
    core::CalcularEstacion(e, r);
    return r;
  }
  std::string Linea(std::string_view separador) const {
    const core::ResultadoClima r = Clima();
    return Derecha8(numero) + std::string(separador) + r.FormulaClima + "*" + r.Descripcion1 + "*" + r.Descripcion2 +
           " * " + nombre;
  }
  std::string LineaResultado() const { return Linea("     *"); }
  std::string LineaLista() const { return Linea("    **"); }
};

const EstacionFixture kMerida{101,
                              "101",
                              {20.1, 21.5, 23.4, 25.6, 27.2, 27.5, 27.1, 27.0, 26.6, 25.1, 22.8, 20.9},
                              {28, 22, 18, 20, 75, 140, 130, 145, 170, 95, 35, 30},
                              std::string("Mérida"_w)};
const EstacionFixture kHtml{-7,
                            "-7",
                            {-5, -3, 1, 7, 13, 18, 21, 20, 15, 9, 3, -2},
                            {40, 35, 45, 55, 70, 85, 90, 80, 65, 55, 50, 45},
                            "A<B & C"};
const EstacionFixture kHex{31,
                           "0x1F",
                           {14, 15, 17, 19, 22, 25, 27, 27, 25, 21, 17, 15},
                           {60, 45, 35, 20, 8, 2, 1, 3, 15, 40, 55, 70},
                           "Costa, con coma"};

class VentanaClasificador : public VentanaFixture {
 protected:
  // A recording xdg-open first on PATH; returns the file where each call leaves its
  // current folder and its arguments, one a line.
  fs::path GrabarXdgOpen() {
    const fs::path bin = Root() / "bin";
    const fs::path registro = Root() / "xdg-open.log";
    fs::create_directories(bin);
    fs::remove(registro);
    WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"" + registro.string() + ".tmp\"\nmv \"" +
                                    registro.string() + ".tmp\" \"" + registro.string() + "\"\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    SetEnv("PATH", bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    return registro;
  }

  // Waits for the xdg-open call recorded in `registro`: it opened the results page of the
  // working folder, with no other argument.
  static void ComprobarPaginaAbierta(const fs::path& registro) {
    for (int i = 0; i < 500 && !fs::exists(registro); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::istringstream lineas(ReadFile(registro));
    std::string carpeta, archivo, resto;
    std::getline(lineas, carpeta);
    std::getline(lineas, archivo);
    EXPECT_FALSE(std::getline(lineas, resto)) << "one argument only";
    EXPECT_EQ(fs::weakly_canonical(fs::path(carpeta) / archivo), fs::weakly_canonical(Trabajo() / "resul1.htm"));
  }
};

TEST_F(VentanaClasificador, DesignStateAtStart) {
  TForm1& f = *form_;
  EXPECT_EQ(f.windowTitle(), QString("Quarvel de Koppen-Garcia 2.0"));
  EXPECT_EQ(f.size(), QSize(1055, 583));
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_EQ(f.pos(), QPoint(184, 83));
  EXPECT_EQ(f.font().pixelSize(), 11);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);

  struct Control {
    const char* nombre;
    QWidget* control;
    QRect lugar;
    QString texto;
  };
  const Control controles[] = {
      {"btcalcular", f.btcalcular, {208, 56, 75, 25}, "&Calcular"},
      {"btRes1", f.btRes1, {296, 56, 89, 25}, "Resultados-Htm"},
      {"btTerminar", f.btTerminar, {392, 56, 75, 25}, "&Terminar"},
      {"CB_climograma", f.CB_climograma, {8, 64, 113, 17}, "Crear_Climograma"},
      {"ProgressBar1", f.ProgressBar1, {8, 96, 961, 9}, ""},
      {"Memo1", f.Memo1, {0, 120, 457, 457}, ""},
      {"CLIMO2", f.CLIMO2, {456, 120, 594, 457}, ""},
  };
  for (const Control& c : controles) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(c.control->geometry(), c.lugar);
    if (auto* b = qobject_cast<QAbstractButton*>(c.control)) {
      EXPECT_EQ(b->text(), c.texto);
    }
    EXPECT_TRUE(c.control->isEnabled());
  }
  EXPECT_EQ(f.Label4->pos(), QPoint(8, 24));
  EXPECT_EQ(f.Label4->text(),
            "Se procede al calculo de la quarvel.  Se requiere del archivo datos1.txt con  datos  "
            "mensuales de temperatura y precipitacion. Se requieren datos completos.  Se puede crear "
            "el Climograma .");
  EXPECT_EQ(f.Lb_errorp2->pos(), QPoint(8, 40));
  EXPECT_EQ(f.Lb_errorp2->text(),
            "Los resultados se encuentran en resul1.txt y resul1.csv, con los campos separados por * .");
  EXPECT_EQ(f.lb_progre->pos(), QPoint(496, 72));
  EXPECT_EQ(f.lb_progre->text(), "......");
  EXPECT_GE(f.lb_progre->width(), f.lb_progre->sizeHint().width());  // sized to its text
  // A substitute for "MS Sans Serif" that is wider is condensed to the design's widths.
  EXPECT_LE(f.Label4->width(), 957);

  EXPECT_FALSE(f.Memo1->isVisible());
  EXPECT_FALSE(f.CLIMO2->isVisible());
  EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
  EXPECT_FALSE(f.Memo1->isReadOnly());
  EXPECT_EQ(f.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(f.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(f.CB_climograma->isChecked());
  EXPECT_EQ(f.ProgressBar1->minimum(), 0);
  EXPECT_EQ(f.ProgressBar1->maximum(), 100);
  EXPECT_EQ(f.ProgressBar1->value(), 0);
  EXPECT_TRUE(f.Timer_inicio->isActive());
  EXPECT_EQ(f.Timer_inicio->interval(), 8000);
  EXPECT_EQ(f.focusWidget(), f.btcalcular);

  // Tab order: the list, "&Calcular", "&Terminar", the check box, "Resultados-Htm".
  const std::vector<QWidget*> esperado{f.Memo1, f.btcalcular, f.btTerminar, f.CB_climograma, f.btRes1};
  std::vector<QWidget*> orden;
  QWidget* w = f.Memo1;
  do {
    if (std::find(esperado.begin(), esperado.end(), w) != esperado.end()) orden.push_back(w);
    w = w->nextInFocusChain();
  } while (w != f.Memo1 && orden.size() < esperado.size());
  EXPECT_EQ(orden, esperado);

  f.Timer_inicioTimer();
  EXPECT_FALSE(f.Timer_inicio->isActive());
}

// A whole run: every output byte for byte (date and time masked), the list, the progress.
struct CasoCorrida {
  const char* nombre;
  std::vector<std::string> lineasDatos;  // after the header
  std::vector<const EstacionFixture*> estaciones;
  friend void PrintTo(const CasoCorrida& c, std::ostream* os) { *os << c.nombre; }
};

class CorridaClasificador : public VentanaClasificador, public ::testing::WithParamInterface<CasoCorrida> {};

TEST_P(CorridaClasificador, WritesEveryOutput) {
  const CasoCorrida& caso = GetParam();
  EscribirDatos(caso.lineasDatos);
  WriteFile(Trabajo() / "resul2.htm", "viejo contenido de otra corrida\r\n");

  Calcular();

  Lineas resultado, html, lista;
  for (const EstacionFixture* e : caso.estaciones) {
    resultado.push_back(e->LineaResultado());
    html.push_back(EscaparHtml(e->LineaResultado()));
    lista.push_back(e->LineaLista());
  }
  const std::string fin = std::string(kFinal) + "#";
  resultado.push_back(fin);
  html.push_back(fin);
  lista.push_back(fin);

  EXPECT_EQ(Enmascarar(LinesOf(Datos() / "resul1.txt")), resultado);
  EXPECT_EQ(Enmascarar(LinesOf(Datos() / "resul1.csv")), resultado);
  EXPECT_EQ(Enmascarar(LinesOf(Trabajo() / "resul1.htm")),
            Unir({core::CabeceraPagina(), core::PreambuloResultados()}, html, {core::ColaPagina()}));
  EXPECT_EQ(LinesOf(Trabajo() / "resul2.htm"), Unir({core::CabeceraPagina(), core::ColaPagina()}));
  EXPECT_EQ(Enmascarar(LineasLista(*form_)), lista);

  const std::string avance =
      caso.estaciones.empty() ? "......" : "Linea= " + std::to_string(caso.estaciones.size()) + "  Avance= 100 %";
  EXPECT_EQ(form_->lb_progre->text().toStdString(), avance);
  EXPECT_EQ(form_->ProgressBar1->value(), caso.estaciones.empty() ? 0 : 100);
  EXPECT_TRUE(form_->Memo1->isVisible());
  EXPECT_FALSE(form_->CLIMO2->isVisible());
  ComprobarHabilitados();
  ComprobarArchivosCerrados();
  EXPECT_TRUE(errores_.empty());
}

INSTANTIATE_TEST_SUITE_P(Ventana, CorridaClasificador,
                         ::testing::Values(
                             // Comment and blank lines between stations, a name with "<" and "&", a hex
                             // number, a name with a comma and a Windows-1252 letter, an empty last line.
                             CasoCorrida{"Stations",
                                         {kMerida.LineaDatos(), "/ comentario,1,2,3", kHtml.LineaDatos(), "   ",
                                          kHex.LineaDatos(), ""},
                                         {&kMerida, &kHtml, &kHex}},
                             CasoCorrida{"OnlyComments", {"/ nada", "/1,2,3"}, {}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// With "Crear_Climograma" ticked every station gets its picture and its link; the chart,
// once shown, stays shown in a later run without climograms.
// The labels are sized to their text in the substitute for "MS Sans Serif": each comes
// within a few pixels of the size its design text has in the design's font.
TEST_F(VentanaClasificador, LabelsKeepTheirDesignSizes) {
  const struct {
    const char* nombre;
    QLabel* etiqueta;
    QSize diseno;
  } etiquetas[] = {
      {"Label4", form_->Label4, {957, 13}},
      {"Lb_errorp2", form_->Lb_errorp2, {421, 13}},
      {"lb_progre", form_->lb_progre, {18, 13}},
  };
  for (const auto& e : etiquetas) {
    SCOPED_TRACE(e.nombre);
    const QSize medida = e.etiqueta->size();
    const int tolerancia = std::max(1, e.diseno.width() * 5 / 100);
    EXPECT_LE(std::abs(medida.width() - e.diseno.width()), tolerancia) << medida.width();
    EXPECT_LE(std::abs(medida.height() - e.diseno.height()), 1) << medida.height();
  }
}

TEST_F(VentanaClasificador, ClimogramsWhileTheBoxIsTicked) {
  plat::SetRandomForTesting([](int) { return 0; });  // keep the design background: no pa*.jpg
  EscribirDatos({kMerida.LineaDatos(), kHtml.LineaDatos()});
  form_->CB_climograma->setChecked(true);

  Calcular();

  plat::SetRandomForTesting(nullptr);
  EXPECT_TRUE(errores_.empty());
  EXPECT_TRUE(form_->CLIMO2->isVisible());
  EXPECT_EQ(LinesOf(Trabajo() / "resul2.htm"),
            Unir({core::CabeceraPagina()}, {core::LineaEnlaceClimograma(101), core::LineaEnlaceClimograma(-7)},
                 {core::ColaPagina()}));
  for (const char* nombre : {"clgr101.jpg", "clgr-7.jpg"}) EXPECT_TRUE(fs::exists(Trabajo() / nombre)) << nombre;
  EXPECT_FALSE(fs::exists(Trabajo() / "clgr101.bmp"));

  form_->CB_climograma->setChecked(false);
  Calcular();
  EXPECT_TRUE(form_->CLIMO2->isVisible());
  EXPECT_EQ(LinesOf(Trabajo() / "resul2.htm"), Unir({core::CabeceraPagina(), core::ColaPagina()}));
  EXPECT_EQ(LineasLista(*form_).size(), 3u);
}

// What the window really shows of the chart: the chart's client area grabbed from the
// screen (the backing store on the offscreen platform), not the chart painted anew.
QImage Grafico(TForm1& f) {
  const QPoint origen = f.CLIMO2->mapTo(&f, QPoint(1, 1));
  const QSize tamano = f.CLIMO2->ClientSize();
  return f.screen()
      ->grabWindow(f.winId(), origen.x(), origen.y(), tamano.width(), tamano.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage Climograma(TForm1& f) { return f.CLIMO2->Picture().convertToFormat(QImage::Format_RGB32); }

// The chart on the screen shows the climogram it holds: after a first run, after a later
// one, while a run goes on (one frame behind at most), and after a run an error stopped.
TEST_F(VentanaClasificador, ChartOnScreenShowsItsClimogram) {
  plat::SetRandomForTesting([](int) { return 0; });  // keep the design background
  form_->CB_climograma->setChecked(true);

  EscribirDatos({kHex.LineaDatos()});
  Calcular();
  QCoreApplication::processEvents();
  const QImage hex = Climograma(*form_);
  EXPECT_TRUE(Grafico(*form_) == hex) << "first run";

  EscribirDatos({kMerida.LineaDatos()});
  Calcular();
  QCoreApplication::processEvents();
  const QImage merida = Climograma(*form_);
  EXPECT_FALSE(merida == hex);
  EXPECT_TRUE(Grafico(*form_) == merida) << "second run";

  // During a run: by the second station's climogram more than a frame has passed since
  // the first station, so the screen shows the first station's climogram.
  QImage durante;
  int llamadas = 0;
  plat::SetRandomForTesting([&](int) {
    if (++llamadas == 2) durante = Grafico(*form_);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
  });
  EscribirDatos({kMerida.LineaDatos(), kHtml.LineaDatos()});
  Calcular();
  EXPECT_TRUE(durante == merida) << "during the run";
  QCoreApplication::processEvents();
  EXPECT_TRUE(Grafico(*form_) == Climograma(*form_)) << "after the run";

  // The second station's background picture is missing: its climogram stops the run.
  llamadas = 0;
  plat::SetRandomForTesting([&](int) { return ++llamadas == 1 ? 0 : 5; });
  EscribirDatos({kHex.LineaDatos(), kMerida.LineaDatos()});
  Calcular();
  plat::SetRandomForTesting(nullptr);
  EXPECT_EQ(errores_, std::vector<QString>{"Cannot open file pa1.jpg."});
  QCoreApplication::processEvents();
  EXPECT_TRUE(Grafico(*form_) == Climograma(*form_)) << "after an error";
}

// Tab leaves the list for the next control instead of typing a tab into it.
TEST_F(VentanaClasificador, TabMovesFocusOutOfTheList) {
  EscribirDatos({kMerida.LineaDatos()});
  Calcular();
  const QString lista = form_->Memo1->toPlainText();
  form_->Memo1->setFocus();
  for (QWidget* siguiente : {static_cast<QWidget*>(form_->btcalcular), static_cast<QWidget*>(form_->btTerminar),
                             static_cast<QWidget*>(form_->CB_climograma), static_cast<QWidget*>(form_->btRes1)}) {
    QTest::keyClick(form_->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form_->focusWidget(), siguiente) << siguiente->objectName().toStdString();
  }
  EXPECT_EQ(form_->Memo1->toPlainText(), lista);
}

// Clicks and keys given while the run works are dropped when it ends, not replayed; a
// tick of the start timer that fell due still comes. Input after the run works.
TEST_F(VentanaClasificador, InputDuringTheRunIsDropped) {
  EscribirDatos({kMerida.LineaDatos()});
  form_->Timer_inicio->start(1);
  int aperturas = 0;
  plat::SetTextReaderOpenHookForTesting([&](const std::string&) {
    if (++aperturas != 2) return;  // the processing pass: inside the run
    auto clic = [](QWidget* w) {
      const QPointF centro = QRectF(w->rect()).center();
      for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            w, new QMouseEvent(tipo, centro, w->mapToGlobal(centro), Qt::LeftButton,
                               tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    };
    auto tecla = [](QWidget* w, Qt::Key k, const QString& texto) {
      for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(w, new QKeyEvent(tipo, k, Qt::NoModifier, texto));
    };
    clic(form_->CB_climograma);
    clic(form_->btcalcular);
    tecla(form_->btcalcular, Qt::Key_Space, QStringLiteral(" "));
    tecla(form_->Memo1, Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::postEvent(
        form_->Memo1, new QWheelEvent(QPointF(5, 5), form_->Memo1->mapToGlobal(QPointF(5, 5)), QPoint(),
                                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });

  Calcular();
  QTest::qWait(50);
  plat::SetTextReaderOpenHookForTesting(nullptr);

  EXPECT_EQ(aperturas, 2) << "one run only";
  EXPECT_FALSE(form_->CB_climograma->isChecked());
  EXPECT_EQ(Enmascarar(LineasLista(*form_)), (Lineas{kMerida.LineaLista(), std::string(kFinal) + "#"}));
  EXPECT_FALSE(form_->Timer_inicio->isActive()) << "the tick came after the run";
  EXPECT_TRUE(errores_.empty());

  QTest::mouseClick(form_->CB_climograma, Qt::LeftButton);
  EXPECT_TRUE(form_->CB_climograma->isChecked());
}

// Out of memory ends the run like any other error, with the runtime's message, and the
// outputs written so far are closed.
TEST_F(VentanaClasificador, OutOfMemoryEndsTheRunWithItsMessage) {
  EscribirDatos({kMerida.LineaDatos()});
  int aperturas = 0;
  plat::SetTextReaderOpenHookForTesting([&](const std::string&) {
    if (++aperturas == 2) throw std::bad_alloc();
  });
  Calcular();
  plat::SetTextReaderOpenHookForTesting(nullptr);
  EXPECT_EQ(errores_, std::vector<QString>{"Out of memory."});
  ComprobarHabilitados();
  ComprobarArchivosCerrados();
  EXPECT_EQ(LinesOf(Trabajo() / "resul2.htm"), Unir({core::CabeceraPagina()}));
  EXPECT_EQ(LinesOf(Trabajo() / "resul1.htm"), Unir({core::CabeceraPagina(), core::PreambuloResultados()}));
}

// Whatever else a handler lets out ends the run in the default error box too, and the
// window takes input again.
TEST_F(VentanaClasificador, ANonStandardErrorEndsTheRunInTheErrorBox) {
  EscribirDatos({kMerida.LineaDatos()});
  struct Ajeno {};
  plat::SetTextReaderOpenHookForTesting([](const std::string&) { throw Ajeno{}; });
  Calcular();
  plat::SetTextReaderOpenHookForTesting(nullptr);
  EXPECT_EQ(errores_, std::vector<QString>{"Unknown error."});
  ComprobarHabilitados();
  ComprobarArchivosCerrados();
}

TEST_F(VentanaClasificador, MissingStationFileShowsMessageAndTouchesNoOutput) {
  WriteFile(Datos() / "resul1.txt", "viejo\r\n");
  WriteFile(Trabajo() / "resul1.htm", "<html>viejo</html>\r\n");
  QString texto, titulo;
  QTimer cerrar;
  QObject::connect(&cerrar, &QTimer::timeout, [&] {
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texto = caja->text();
      titulo = caja->windowTitle();
      caja->accept();
    }
  });
  cerrar.start(10);

  Calcular();

  EXPECT_EQ(texto, "Error1: Falta el archivo datos1.txt");
  EXPECT_EQ(titulo, "Quarvel de Koppen-Garcia 2.0");
  ComprobarHabilitados();
  EXPECT_TRUE(form_->Memo1->isVisible());
  EXPECT_TRUE(form_->Memo1->toPlainText().isEmpty());
  EXPECT_EQ(form_->lb_progre->text(), "......");
  EXPECT_EQ(ReadFile(Datos() / "resul1.txt"), "viejo\r\n");
  EXPECT_EQ(ReadFile(Trabajo() / "resul1.htm"), "<html>viejo</html>\r\n");
  EXPECT_FALSE(fs::exists(Datos() / "resul1.csv"));
  EXPECT_FALSE(fs::exists(Trabajo() / "resul2.htm"));
  EXPECT_TRUE(errores_.empty());
}

TEST_F(VentanaClasificador, ResultadosHtmOpensTheResultsPageWithTheDesktop) {
  const fs::path registro = GrabarXdgOpen();

  QTest::mouseClick(form_->btRes1, Qt::LeftButton);

  ComprobarPaginaAbierta(registro);
  EXPECT_TRUE(errores_.empty());
  EXPECT_FALSE(form_->Memo1->isVisible());
}

TEST_F(VentanaClasificador, TerminarEndsTheProcessWithCodeZero) {
  EXPECT_EXIT(QTest::mouseClick(form_->btTerminar, Qt::LeftButton), ::testing::ExitedWithCode(0), "");
}

// The keys that press a focused push button on Windows: Return, and Enter on the keypad.
struct TeclaDeBoton {
  const char* nombre;
  Qt::Key tecla;
  Qt::KeyboardModifiers modificadores;
};
const TeclaDeBoton kTeclasDeBoton[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                                       {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

// A run's outputs over the one station `e`: the result file and the list.
void ComprobarCorrida(const TForm1& form, const EstacionFixture& e) {
  const std::string fin = std::string(kFinal) + "#";
  EXPECT_EQ(Enmascarar(LinesOf(Datos() / "resul1.txt")), (Lineas{e.LineaResultado(), fin}));
  EXPECT_EQ(Enmascarar(LineasLista(form)), (Lineas{e.LineaLista(), fin}));
}

// Return and keypad Enter press the focused push button, as on Windows; on the check box
// and in the list they do what they do there. The focus moves with Tab, and every key
// goes through the window system, as the user's do.
TEST_F(VentanaClasificador, ReturnAndEnterPressTheFocusedButton) {
  const fs::path registro = GrabarXdgOpen();
  EscribirDatos({kMerida.LineaDatos()});
  Calcular();  // shows the list, so that Tab reaches it
  Activar();
  const struct {
    const char* nombre;
    QWidget* control;
    int tabs;  // from "&Calcular"
  } controles[] = {
      {"&Calcular", form_->btcalcular, 0},
      {"Resultados-Htm", form_->btRes1, 3},
      {"Crear_Climograma", form_->CB_climograma, 2},
      {"the list", form_->Memo1, 4},
  };
  for (const TeclaDeBoton& t : kTeclasDeBoton) {
    for (const auto& c : controles) {
      SCOPED_TRACE(std::string(t.nombre) + " on " + c.nombre);
      fs::remove(Datos() / "resul1.txt");
      fs::remove(registro);
      form_->btcalcular->setFocus();
      for (int i = 0; i < c.tabs; ++i) Pulsar(Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), c.control);
      const int bloques = form_->Memo1->document()->blockCount();

      Pulsar(t.tecla, t.modificadores);

      if (c.control == form_->btcalcular) {
        ComprobarCorrida(*form_, kMerida);
      } else {
        EXPECT_FALSE(fs::exists(Datos() / "resul1.txt")) << "no run";
        // In the list the key breaks the line, as it does in any text box.
        EXPECT_EQ(form_->Memo1->document()->blockCount(), bloques + (c.control == form_->Memo1 ? 1 : 0));
      }
      if (c.control == form_->btRes1) ComprobarPaginaAbierta(registro);
      EXPECT_FALSE(form_->CB_climograma->isChecked());
      EXPECT_EQ(QApplication::focusWidget(), c.control);
    }
  }
  EXPECT_TRUE(errores_.empty());
}

TEST_F(VentanaClasificador, ReturnAndEnterOnTerminarEndTheProcessWithCodeZero) {
  for (const TeclaDeBoton& t : kTeclasDeBoton) {
    SCOPED_TRACE(t.nombre);
    EXPECT_EXIT(
        {
          Activar();
          Pulsar(Qt::Key_Tab);
          Pulsar(t.tecla, t.modificadores);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A run disables "&Calcular" while it has the focus. When the controls come back the focus
// is on it again, however the run started and ended, so that the user's next key (Space)
// presses it again instead of typing into the list.
TEST_F(VentanaClasificador, FocusComesBackToTheButtonAfterTheRun) {
  enum class Fin { Normal, SinArchivo, Error };
  const struct {
    const char* nombre;
    bool conRaton;  // a click on the button, the focus on the check box before it
    Fin fin;
  } casos[] = {
      {"Return, normal end", false, Fin::Normal},
      {"click, normal end", true, Fin::Normal},
      {"Return, no station file", false, Fin::SinArchivo},
      {"Return, an error ends the run", false, Fin::Error},
  };
  // The message of a missing station file is confirmed with Return, as the user would;
  // then the window is active again, as a window manager makes it (the offscreen
  // platform leaves no window active).
  QString mensaje;
  QTimer confirmar;
  QObject::connect(&confirmar, &QTimer::timeout, [&] {
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      mensaje = caja->text();
      Pulsar(Qt::Key_Return);
      if (caja->isVisible()) caja->reject();  // the key did not confirm it: the test fails below
      Activar();
    }
  });
  confirmar.start(10);
  Activar();

  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    errores_.clear();
    mensaje.clear();
    fs::remove(Datos() / "resul1.txt");
    if (caso.fin == Fin::SinArchivo)
      fs::remove(Datos() / "datos1.txt");
    else
      EscribirDatos({kMerida.LineaDatos()});
    int aperturas = 0;
    if (caso.fin == Fin::Error)
      plat::SetTextReaderOpenHookForTesting([&](const std::string&) {
        if (++aperturas == 2) throw std::bad_alloc();
      });
    form_->btcalcular->setFocus();

    if (caso.conRaton) {
      Pulsar(Qt::Key_Tab);
      Pulsar(Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), form_->CB_climograma);
      QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, Qt::NoModifier, form_->btcalcular->geometry().center());
    } else {
      Pulsar(Qt::Key_Return);
    }
    plat::SetTextReaderOpenHookForTesting(nullptr);

    switch (caso.fin) {
      case Fin::Normal: ComprobarCorrida(*form_, kMerida); break;
      case Fin::SinArchivo: EXPECT_EQ(mensaje, "Error1: Falta el archivo datos1.txt"); break;
      case Fin::Error: EXPECT_EQ(errores_, std::vector<QString>{"Out of memory."}); break;
    }
    ComprobarHabilitados();
    EXPECT_EQ(QApplication::focusWidget(), form_->btcalcular);

    EscribirDatos({kHex.LineaDatos()});
    Pulsar(Qt::Key_Space);
    ComprobarCorrida(*form_, kHex);  // a second run, and no blank typed into the list
    EXPECT_EQ(QApplication::focusWidget(), form_->btcalcular);
  }
}

// The batch file started before every run tidies stale climogram bitmaps only: never a
// bitmap a run may be writing right now, never a picture, never another file.
class BorclgrBat : public TempFolderTest {};

TEST_F(BorclgrBat, RemovesOnlyStaleClimogramBitmaps) {
  const fs::path carpeta = Root() / "bat";
  fs::create_directories(carpeta);
  const auto antes = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const char* nombre : {"clgr1.bmp", "clgr-5.bmp", "clgr2.bmp", "clgr1.jpg", "otro.bmp"}) {
    WriteFile(carpeta / nombre, "BM");
    if (std::string_view(nombre) != "clgr2.bmp") fs::last_write_time(carpeta / nombre, antes);
  }
  const std::string orden = "cd '" + carpeta.string() + "' && /bin/sh '" QUARVEL_SUPPLIED "/borclgr.bat'";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  std::vector<std::string> quedan;
  for (const auto& e : fs::directory_iterator(carpeta)) quedan.push_back(e.path().filename().string());
  std::sort(quedan.begin(), quedan.end());
  EXPECT_EQ(quedan, (std::vector<std::string>{"clgr1.jpg", "clgr2.bmp", "otro.bmp"}));
}

}  // namespace

int main(int argc, char** argv) { return ventana::EjecutarPruebas(argc, argv); }
