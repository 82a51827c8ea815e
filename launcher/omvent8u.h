#pragma once
// The launcher's one window: its design, its log and the installation step.
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/cp1252.h"

class QCloseEvent;
class QTimer;
class TLabel;
class TMemo;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // Builds the window from its design (both timers running with their design intervals)
  // and then runs FormCreate. Assigns Form1 first.
  TForm1();
  // Runs FormDestroy (the log is saved) while every control still exists.
  ~TForm1() override;

  TLabel* LTitulo;
  TMemo* Memo1;
  QTimer* Timer1;
  QTimer* Timer2;
  TLabel* LCorreo;

  // "c:\" + CarpetaDestino + "\inst1.hlp" once the arguments are accepted; F1 opens it.
  std::string HelpFile = "inst1.hlp";

  void FormCreate();
  void FormClose();
  void FormDestroy();
  void Timer2Timer();
  void Timer1Timer();
  void LCorreoClick();

  // The start of the window's destruction: stops the timers and saves the log (once).
  void Destruir();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CargarDiseno();
  void AbrirAyuda();

  bool destruida_ = false;
};

// The one window, assigned before its creation handler runs.
extern TForm1* Form1;

// Arguments 1 to 3, set once by FormCreate (Windows-1252).
extern std::string NombrePrograma;
extern std::string CarpetaDestino;
extern std::string ComandoInicio;
// The launcher's own folder: upper case, ending with "\".
extern std::string CarpetaInstalador;

// Makes the program folder current, logs the end of the installation and starts the
// classification program; no outcome is checked.
void TerminarInstalacion();

// Ends the launcher at once, from wherever it is asked (a tick, the argument error's
// dialog): the window's destruction saves the log, and the process exits with code 0.
[[noreturn]] void TerminarLanzador();

// The end an end signal asks for, in any state: the log is saved once more as the window's
// close saves it, then the launcher ends as TerminarLanzador does. Nobody is asked to
// confirm anything: a save that fails is reported on stderr (see ShowException).
[[noreturn]] void TerminarPorSenal();

// The application title's text before the program's name (ends with a blank).
inline constexpr std::string_view kTextoTitulo = ":.: Instalación de "_w;
inline constexpr std::string_view kTituloEtiqueta = ":.: Instalación del programa Quarvel 2.0.0.1"_w;
inline constexpr std::string_view kMensajeArgumentos = "ERROR 01: El programa debe cerrar.";
