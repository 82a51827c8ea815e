// Pluvarc driven for the tests of whole processes: the real program start, with
// "Crear_Climograma" ticked and "&Calcular" clicked once the window is shown (the
// offscreen window cannot be clicked from outside). Every error box's text is also
// written to "cajas.txt" in the working folder.
#include <QTest>
#include <QTimer>
#include <fstream>

#include "classifier/app/dialogos.h"
#include "classifier/app/programa.h"
#include "classifier/app/tform1.h"

namespace {

void (*g_cajaReal)(const QString&) = nullptr;

void AnotarCaja(const QString& texto) {
  std::ofstream("cajas.txt", std::ios::app) << texto.toStdString() << '\n';
  g_cajaReal(texto);
}

}  // namespace

int main(int argc, char* argv[]) {
  g_cajaReal = CajaError;
  CajaError = AnotarCaja;
  return ProgramaPluvarc(argc, argv, [](TForm1& form) {
    form.CB_climograma->setChecked(true);
    QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.btcalcular, Qt::LeftButton); });
  });
}
