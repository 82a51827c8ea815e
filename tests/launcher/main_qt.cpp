// The window tests run on the offscreen platform, inside one QApplication.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/launcher/entorno.h"

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  entorno::Preparar();
  int resultado;
  {
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    resultado = RUN_ALL_TESTS();
  }
  entorno::Limpiar();
  return resultado;
}
