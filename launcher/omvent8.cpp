#include "omvent8.h"

#include <QApplication>

#include <memory>

#include "aplicacion.h"
#include "argumentos.h"
#include "omvent8u.h"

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
  int argcQt = argc > 0 ? 1 : 0;
  QApplication aplicacion(argcQt, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the user's close quits, nothing else

  std::unique_ptr<TForm1> ventana(CrearVentanaPrincipal());
  ventana->show();
  QApplication::exec();
  ventana.reset();  // the destruction saves the log
  return 0;
}
