#pragma once
// The launcher's program start.
#include <string_view>

#include "platform/cp1252.h"

class TForm1;

inline constexpr std::string_view kTituloInicial =
    ":.:  (F:.2021-11-09 10:02:39 ), Instalación del programa Quarvel 2.0.0.1 "_w;
inline constexpr std::string_view kCaptionVentana = ":.:  (F:.2021-11-09 10:02:39 ), Instalación de "_w;

// Sets the first application title, creates the window (FormCreate runs within) and
// gives it its fixed caption. Needs the QApplication and the arguments in place.
TForm1* CrearVentanaPrincipal();

// From now on SIGTERM, SIGINT and SIGHUP end the launcher through TerminarPorSenal, from
// whichever message loop runs when they arrive. Needs the QApplication.
void AtenderSenalesDeFin();

// The whole program: the arguments, the application, the window, the message loop.
// Always returns 0.
int ProgramaOMVENT8(int argc, char* argv[]);
