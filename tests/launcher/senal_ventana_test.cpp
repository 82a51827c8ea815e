// An end signal while the user's close shows its error box, a state that only the user
// reaches: the launcher's window in a death test's child, since the end leaves the process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "launcher/argumentos.h"
#include "launcher/omvent8.h"
#include "launcher/omvent8u.h"
#include "tests/launcher/entorno.h"

namespace {

namespace fs = std::filesystem;
using entorno::ReadFile;

class SenalEnLaVentana : public entorno::EntornoLanzador {};

// The user's close finds the log unsavable and its box waits; the signal then ends the
// launcher with exit code 0 and no second box: the log is saved once more where it can be
// (the folder in its way gone meanwhile), and a save that fails again goes to stderr.
TEST_F(SenalEnLaVentana, DuranteLaCajaDelCierreDelUsuario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of a running Qt
  const struct {
    const char* caso;
    const char* carpeta;  // the start folder below the root (its "err1.txt" a folder)
    bool quitarEstorbo;   // the folder in the log's way goes before the signal
    const char* salida;   // what stderr shows (a regular expression)
  } casos[] = {
      {"sigue sin poder guardarse", "imposible", false,
       "caja \\[Cannot create file err1\\.txt\\.\\]\nCannot create file err1\\.txt\\.\n"},
      {"ya puede guardarse", "posible", true, "caja \\[Cannot create file err1\\.txt\\.\\]\n"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const fs::path inicio = entorno::Raiz() / caso.carpeta;
    fs::create_directories(inicio / "err1.txt");
    EXPECT_EXIT(
        {
          fs::current_path(inicio);
          AtenderSenalesDeFin();
          // The first box gets the signal; any later box (the window's destruction's too)
          // is confirmed at once, so that a run that goes on tells so and ends. The first
          // is confirmed after 5 seconds.
          QMessageBox* primera = nullptr;
          QTimer vigia;
          QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (caja == nullptr || caja == primera) return;
            if (primera != nullptr) {
              std::fprintf(stderr, "segunda caja [%s]\n", caja->text().toUtf8().constData());
              caja->accept();
              return;
            }
            primera = caja;
            std::fprintf(stderr, "caja [%s]\n", caja->text().toUtf8().constData());
            if (caso.quitarEstorbo) fs::remove("err1.txt");
            std::raise(SIGTERM);
            QTimer::singleShot(5000, caja, &QMessageBox::accept);
          });
          vigia.start(20);
          EstablecerParametros({"Quarvel", "cierre", "\\Pluvarc"});
          std::unique_ptr<TForm1> ventana(CrearVentanaPrincipal());
          ventana->Timer1->stop();
          ventana->show();
          ventana->close();
          std::fprintf(stderr, "la ventana sigue\n");
        },
        ::testing::ExitedWithCode(0), caso.salida);
    if (caso.quitarEstorbo) {
      const std::string registro = ReadFile(inicio / "err1.txt");
      EXPECT_TRUE(registro.starts_with("Registro de la instalaci\xF3n de Quarvel 2.0.0.1\r\n")) << registro;
      EXPECT_EQ(std::count(registro.begin(), registro.end(), '\n'), 5) << registro;
    }
  }
}

}  // namespace
