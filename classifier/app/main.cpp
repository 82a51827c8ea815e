// Pluvarc: the classifier program. One window; the process ends with exit code 0 when
// the window is closed.
#include <QApplication>

#include "dialogos.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  QApplication aplicacion(argc, argv);
  FijarTituloAplicacion();
  TForm1 ventana;
  Form1 = &ventana;
  ventana.show();
  aplicacion.exec();
  return 0;
}
