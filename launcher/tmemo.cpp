#include "launcher/tmemo.h"

#include "launcher/aplicacion.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TMemo::Add(std::string_view line) {
  lines_.emplace_back(line);
  appendPlainText(Texto(line));
}

void TMemo::Clear() {
  lines_.clear();
  clear();
}
