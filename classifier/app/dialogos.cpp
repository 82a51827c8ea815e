#include "classifier/app/dialogos.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <utility>

#include "platform/cp1252.h"
#include "platform/end_signals.h"
#include "platform/errors.h"

namespace {

QString Titulo() { return TextoQt(kTituloAplicacion); }

void CentrarEnPantalla(QWidget& caja) {
  caja.adjustSize();
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    QRect marco = caja.frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    caja.move(marco.topLeft());
  }
}

void MostrarCajaError(const QString& texto) {
  QMessageBox caja(QMessageBox::Critical, Titulo(), texto, QMessageBox::Ok);
  caja.exec();
}

}  // namespace

void (*CajaError)(const QString& texto) = MostrarCajaError;

QString TextoQt(std::string_view w1252) {
  QString texto;
  AgregarTextoQt(texto, w1252);
  return texto;
}

void AgregarTextoQt(QString& destino, std::string_view w1252) {
  const qsizetype inicio = destino.size();
  destino.resize(inicio + static_cast<qsizetype>(w1252.size()));
  cp1252::ToUtf16(w1252, reinterpret_cast<char16_t*>(destino.data() + inicio));
}

void FijarTituloAplicacion() { QGuiApplication::setApplicationDisplayName(Titulo()); }

void ShowMessage(std::string_view mensajeW1252) {
  QMessageBox caja(QMessageBox::NoIcon, Titulo(), TextoQt(mensajeW1252), QMessageBox::Ok);
  CentrarEnPantalla(caja);
  caja.exec();
}

void MostrarErrorPredeterminado(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const plat::EEndRequested&) {
    return;  // no error: the program is closing as an end signal asked
  } catch (...) {
  }
  CajaError(TextoQt(plat::ErrorBoxText(plat::ExceptionMessage(std::move(error)))));
}
