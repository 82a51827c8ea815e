// A second classifier window in a process of its own, started by a test while the first
// window's run is under way: clicks "&Calcular" once in the current folder and prints
// every text the default error box showed, one per line (UTF-8).
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "classifier/app/dialogos.h"
#include "classifier/app/tform1.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  FijarTituloAplicacion();
  CajaError = [](const QString& texto) { std::printf("%s\n", texto.toUtf8().constData()); };
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 2;
  QTest::mouseClick(form.btcalcular, Qt::LeftButton);
  return 0;
}
