#pragma once
// The class library's dialogs and texts for Qt: Windows-1252 texts shown in widgets, the
// simple message dialog, and the default error box that handlers fall back on.
#include <QString>
#include <exception>
#include <string_view>

// The application title: task-bar text and the caption of every dialog (Windows-1252).
inline constexpr std::string_view kTituloAplicacion = "Quarvel de Koppen-Garcia 2.0";

// A Windows-1252 text as a QString (every byte is one character of the Basic Plane).
QString TextoQt(std::string_view w1252);
// Appends a Windows-1252 text to `destino` without a temporary string.
void AgregarTextoQt(QString& destino, std::string_view w1252);

// Sets the application title; the dialogs take their caption from it.
void FijarTituloAplicacion();

// The simple message dialog: the message, one OK button, the application title as
// caption, centred on the screen. Returns when the user has confirmed it.
void ShowMessage(std::string_view mensajeW1252);

// The default error box for an error that escaped a handler: error icon, the
// application title as caption, the error's message (plat::ExceptionMessage) with a full
// stop appended when its last character sorts after ".". plat::EEndRequested is no error:
// it shows nothing.
void MostrarErrorPredeterminado(std::exception_ptr error);

// What puts the error box on the screen, given its finished text. Tests replace it to
// record the text instead of blocking on a modal box.
extern void (*CajaError)(const QString& texto);

// Runs a handler and shows any error that escapes it in the default error box, so the
// program keeps running: Qt must not see an exception pass through its event loop.
template <typename Manejador>
void AlBorde(Manejador&& manejador) noexcept {
  try {
    manejador();
  } catch (...) {
    MostrarErrorPredeterminado(std::current_exception());
  }
}
