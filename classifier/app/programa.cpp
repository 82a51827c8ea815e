#include "classifier/app/programa.h"

#include <QApplication>
#include <QSocketNotifier>

#include "classifier/app/dialogos.h"
#include "classifier/app/tform1.h"
#include "platform/end_signals.h"

int ProgramaPluvarc(int argc, char* argv[], const std::function<void(TForm1&)>& alMostrar) {
  const int senales = plat::CatchEndSignals();
  int argcQt = argc > 0 ? 1 : 0;
  QApplication aplicacion(argcQt, argv);
  FijarTituloAplicacion();
  TForm1 ventana;
  Form1 = &ventana;
  // While idle (or in a dialog's loop) the signal closes at once; a run checks the flag
  // after each station and the notifier fires when the run's end delivers what waits.
  QSocketNotifier aviso(senales, QSocketNotifier::Read);
  QObject::connect(&aviso, &QSocketNotifier::activated, &ventana, [&] {
    aviso.setEnabled(false);
    ventana.close();
    QCoreApplication::quit();  // also leaves a dialog's loop that is still open
  });
  ventana.show();
  if (alMostrar) alMostrar(ventana);
  QApplication::exec();
  return 0;
}
