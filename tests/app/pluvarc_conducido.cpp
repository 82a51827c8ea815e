// Pluvarc driven for the tests of whole processes: the real program start, with
// "Crear_Climograma" ticked and "&Calcular" clicked once the window is shown (the
// offscreen window cannot be clicked from outside).
#include <QTest>
#include <QTimer>

#include "classifier/app/programa.h"
#include "classifier/app/tform1.h"

int main(int argc, char* argv[]) {
  return ProgramaPluvarc(argc, argv, [](TForm1& form) {
    form.CB_climograma->setChecked(true);
    QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.btcalcular, Qt::LeftButton); });
  });
}
