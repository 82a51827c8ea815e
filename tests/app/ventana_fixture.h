#pragma once
// Whole calculation runs of the classifier's window on Qt's offscreen platform: a
// temporary root per test program (drive C, the working folder), file helpers, and a
// fixture that shows the window, clicks "&Calcular" and records the default error box.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "classifier/app/dialogos.h"
#include "classifier/app/tform1.h"
#include "platform/cp1252.h"

namespace ventana {

namespace fs = std::filesystem;
using Lineas = std::vector<std::string>;

inline fs::path g_raiz;  // the program's temporary folder, shared with death-test children

inline fs::path DriveC() { return g_raiz / "c"; }
inline fs::path Datos() { return DriveC() / "zarm" / "quarvel2"; }
inline fs::path Trabajo() { return g_raiz / "w"; }

inline std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void Escribir(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines of a file; every line must end with CR LF.
inline Lineas LineasDe(const fs::path& p) {
  const std::string texto = Leer(p);
  Lineas lineas;
  std::size_t inicio = 0;
  for (std::size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
    lineas.push_back(texto.substr(inicio, fin - inicio));
  EXPECT_EQ(inicio, texto.size()) << p << " does not end with CR LF";
  return lineas;
}

inline constexpr std::string_view kFinal = "Fecha y Hora de proceso: ";

// End lines carry the clock: keep their fixed start and mask the date and time.
inline Lineas Enmascarar(Lineas lineas) {
  for (std::string& l : lineas)
    if (l.starts_with(kFinal) && l.size() > kFinal.size() + 2) l = std::string(kFinal) + "#";
  return lineas;
}

// The list, one Windows-1252 line per entry, read from its blocks as they are (the plain
// text of the list would turn a no-break space into a blank).
inline Lineas LineasLista(const TForm1& form) {
  Lineas lineas;
  if (form.Memo1->document()->isEmpty()) return lineas;
  for (QTextBlock b = form.Memo1->document()->begin(); b.isValid(); b = b.next())
    lineas.push_back(cp1252::FromUtf8(b.text().toUtf8().toStdString()));
  return lineas;
}

inline constexpr std::string_view kCabeceraDatos =
    "Estacion,T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,P1,P2,P3,P4,P5,P6,P7,P8,P9,P10,P11,P12,Nombre";

class VentanaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(DriveC());
    fs::remove_all(Trabajo());
    fs::create_directories(Datos());
    fs::create_directories(Trabajo());
    fs::current_path(Trabajo());
    errores_.clear();
    CajaError = [](const QString& texto) { errores_.push_back(texto); };
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void TearDown() override {
    form_.reset();
    fs::current_path(g_raiz);
  }

  // The station file: the header, then `lineas`, each ended by CR LF.
  static void EscribirDatos(const Lineas& lineas) {
    std::string texto(kCabeceraDatos);
    texto += "\r\n";
    for (const std::string& l : lineas) texto += l + "\r\n";
    Escribir(Datos() / "datos1.txt", texto);
  }

  void Calcular() { QTest::mouseClick(form_->btcalcular, Qt::LeftButton); }

  // The four controls a run disables.
  void EsperarHabilitados() {
    EXPECT_TRUE(form_->btcalcular->isEnabled());
    EXPECT_TRUE(form_->btTerminar->isEnabled());
    EXPECT_TRUE(form_->CB_climograma->isEnabled());
    EXPECT_TRUE(form_->btRes1->isEnabled());
  }

  // No file of the test's folders is left open.
  static void EsperarArchivosCerrados() {
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const fs::path destino = fs::read_symlink(fd.path(), ec);
      if (!ec) {
        EXPECT_FALSE(destino.string().starts_with(g_raiz.string())) << destino;
      }
    }
  }

  static inline std::vector<QString> errores_;  // the texts the default error box showed
  std::unique_ptr<TForm1> form_;
};

// main() of a window test program: a temporary root (the parent's, in a death test's
// child), drive C inside it, the offscreen platform and the application title.
inline int EjecutarPruebas(int argc, char** argv, const char* variableRaiz) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool hijo = !qEnvironmentVariableIsEmpty(variableRaiz);
  if (hijo) {
    g_raiz = qEnvironmentVariable(variableRaiz).toStdString();
  } else {
    std::string plantilla = (fs::temp_directory_path() / "quarvel_ventana_XXXXXX").string();
    if (!mkdtemp(plantilla.data())) return 2;
    g_raiz = plantilla;
    setenv(variableRaiz, plantilla.c_str(), 1);
  }
  setenv("QUARVEL_DRIVE_C", (g_raiz / "c").c_str(), 1);
  QApplication aplicacion(argc, argv);
  FijarTituloAplicacion();
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int resultado = RUN_ALL_TESTS();
  fs::current_path("/");
  if (!hijo) fs::remove_all(g_raiz);
  return resultado;
}

}  // namespace ventana
