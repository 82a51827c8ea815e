#include "launcher/aplicacion.h"

#include <QMessageBox>

#include <cstdio>
#include <utility>

#include "platform/clock_text.h"
#include "platform/cp1252.h"
#include "platform/end_signals.h"
#include "platform/errors.h"

namespace Application {

std::string Title;

void ShowException(std::exception_ptr error) {
  const std::string texto = plat::ErrorBoxText(plat::ExceptionMessage(std::move(error)));
  if (plat::EndRequested()) {
    std::fprintf(stderr, "%s\n", cp1252::ToUtf8(texto).c_str());
    return;
  }
  QMessageBox caja(QMessageBox::Critical, Texto(Title), Texto(texto), QMessageBox::Ok);
  caja.exec();
}

}  // namespace Application

namespace FormatSettings {

char DateSeparator = '/';
std::string ShortDateFormat;

std::string DateText() {
  if (ShortDateFormat.empty()) return plat::ShortDateText();
  std::string patron = ShortDateFormat;
  for (char& c : patron)
    if (c == '/') c = DateSeparator;
  return plat::FormatDate(patron);
}

}  // namespace FormatSettings

QString Texto(std::string_view w1252) {
  QString texto(static_cast<qsizetype>(w1252.size()), Qt::Uninitialized);
  cp1252::ToUtf16(w1252, reinterpret_cast<char16_t*>(texto.data()));
  return texto;
}
