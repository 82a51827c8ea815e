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

int ProgramaOMVENT8(int argc, char* argv[]) {
  // The arguments are the launcher's alone: Qt sees none of them, so an argument such
  // as "-style" is never taken as a Qt option.
  EstablecerParametros(ArgumentosDeLinea(argc, argv));
  const int senales = plat::CatchEndSignals();
  int argcQt = argc > 0 ? 1 : 0;
  QApplication aplicacion(argcQt, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the user's close quits, nothing else
  // An end signal closes the window as the user's close would (the log is saved), then
  // its destruction saves it again; made before the window, whose creation may wait in
  // the argument error's dialog.
  QSocketNotifier aviso(senales, QSocketNotifier::Read);
  QObject::connect(&aviso, &QSocketNotifier::activated, [&aviso] {
    aviso.setEnabled(false);
    if (Form1 != nullptr) Form1->close();
    QCoreApplication::quit();  // also leaves a dialog's loop that is still open
  });

  std::unique_ptr<TForm1> ventana(CrearVentanaPrincipal());
  ventana->show();
  QApplication::exec();
  ventana.reset();  // the destruction saves the log
  return 0;
}
