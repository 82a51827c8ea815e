#pragma once
// Whole calculation runs of the classifier's window on Qt's offscreen platform: a fixture
// that, in the test's temporary folder (drive C, the working folder), shows the window,
// clicks "&Calcular" and records the default error box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classifier/app/dialogos.h"
#include "classifier/app/tform1.h"
#include "platform/cp1252.h"
#include "tests/comun/archivos.h"
#include "tests/platform/temp_folder.h"

namespace ventana {

namespace fs = std::filesystem;
using Lineas = std::vector<std::string>;

inline fs::path g_raiz;  // the current test's folder (VentanaFixture's), for the helpers below

inline fs::path DriveC() { return g_raiz / "drive_c"; }
inline fs::path Datos() { return DriveC() / "zarm" / "quarvel2"; }
inline fs::path Trabajo() { return g_raiz / "w"; }

using pruebas::LinesOf;
using pruebas::ReadFile;
using pruebas::WriteFile;

// Line lists and lines joined in order: the lists of `partes`, then `medio`, then those of `cola`.
inline Lineas Unir(std::initializer_list<std::span<const std::string_view>> partes, const Lineas& medio = {},
                   std::initializer_list<std::span<const std::string_view>> cola = {}) {
  Lineas lineas;
  for (auto parte : partes) lineas.insert(lineas.end(), parte.begin(), parte.end());
  lineas.insert(lineas.end(), medio.begin(), medio.end());
  for (auto parte : cola) lineas.insert(lineas.end(), parte.begin(), parte.end());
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

// A station line of a warm, wet-summer climate with the given number field and name.
inline std::string LineaEstacion(const std::string& numero, std::string_view nombre = "Estacion") {
  return numero + ",20.1,21.5,23.4,25.6,27.2,27.5,27.1,27,26.6,25.1,22.8,20.9," +
         "28,22,18,20,75,140,130,145,170,95,35,30," + std::string(nombre);
}

class VentanaFixture : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    g_raiz = root_;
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
    TempFolderTest::TearDown();
  }

  // The station file: the header, then `lineas`, each ended by CR LF.
  static void EscribirDatos(const Lineas& lineas) {
    std::string texto(kCabeceraDatos);
    texto += "\r\n";
    for (const std::string& l : lineas) texto += l + "\r\n";
    WriteFile(Datos() / "datos1.txt", texto);
  }

  void Calcular() { QTest::mouseClick(form_->btcalcular, Qt::LeftButton); }

  // The window becomes the active one, as after the user's click on its frame.
  void Activar() {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  // A key as the user gives it: through the window system to the window that has the
  // focus (a message box while one is open), and there to its focus widget.
  static void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QWindow* activa = QGuiApplication::focusWindow();
    ASSERT_NE(activa, nullptr) << "no window has the focus";
    QTest::keyClick(activa, tecla, modificadores);
  }

  // The four controls a run disables.
  void ComprobarHabilitados() {
    EXPECT_TRUE(form_->btcalcular->isEnabled());
    EXPECT_TRUE(form_->btTerminar->isEnabled());
    EXPECT_TRUE(form_->CB_climograma->isEnabled());
    EXPECT_TRUE(form_->btRes1->isEnabled());
  }

  // No file of the test's folders is left open.
  static void ComprobarArchivosCerrados() {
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

// main() of a window test program: the offscreen platform and the application title.
inline int EjecutarPruebas(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  FijarTituloAplicacion();
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}

}  // namespace ventana
