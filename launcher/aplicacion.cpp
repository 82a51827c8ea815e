#include "launcher/aplicacion.h"

#include <QMessageBox>

#include "platform/clock_text.h"
#include "platform/cp1252.h"
#include "platform/errors.h"

namespace Application {

std::string Title;

void ShowException(const std::exception& error) {
  QMessageBox caja(QMessageBox::Critical, Texto(Title), Texto(plat::ErrorBoxText(error.what())), QMessageBox::Ok);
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

QString Texto(std::string_view w1252) { return QString::fromUtf8(cp1252::ToUtf8(w1252)); }
