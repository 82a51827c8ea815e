#include "launcher/omvent8.h"

#include <QApplication>
#include <QSocketNotifier>

#include <memory>

#include "launcher/aplicacion.h"
#include "launcher/argumentos.h"
#include "launcher/omvent8u.h"
#include "platform/end_signals.h"

TForm1* CrearVentanaPrincipal() {
  Application::Title = std::string(kTituloInicial);
  auto* ventana = new TForm1;
  ventana->setWindowTitle(Texto(kCaptionVentana));
  return ventana;
}

void AtenderSenalesDeFin() {
  const int senales = plat::CatchEndSignals();
  if (senales < 0) return;  // no pipe: the signals keep their default, which ends the process too
  auto* aviso = new QSocketNotifier(senales, QSocketNotifier::Read, QCoreApplication::instance());
  // Whichever loop delivers it (the main loop, the argument error's dialog, an error box),
  // the end happens right here: a loop left by quit() would go back to a dialog or a box
  // that waits for the user. The end never returns, so nothing comes back in.
  QObject::connect(aviso, &QSocketNotifier::activated, [] { TerminarPorSenal(); });
}

int ProgramaOMVENT8(int argc, char* argv[]) {
  plat::CatchEndSignals();  // first: from here on an end signal ends with exit code 0
  // The arguments are the launcher's alone: Qt sees none of them, so an argument such
  // as "-style" is never taken as a Qt option.
  EstablecerParametros(ArgumentosDeLinea(argc, argv));
  int argcQt = argc > 0 ? 1 : 0;
  QApplication aplicacion(argcQt, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the user's close quits, nothing else
  AtenderSenalesDeFin();                           // before the window, whose creation may wait in a dialog

  std::unique_ptr<TForm1> ventana(CrearVentanaPrincipal());
  ventana->show();
  QApplication::exec();
  ventana.reset();  // the destruction saves the log
  return 0;
}
