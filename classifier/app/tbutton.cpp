#include "classifier/app/tbutton.h"

#include <QKeyEvent>

void TButton::keyPressEvent(QKeyEvent* event) {
  const bool intro = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries the keypad modifier; with Shift, Ctrl or Alt held it presses nothing.
  if (intro && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();  // at the press, as on Windows
    return;
  }
  QPushButton::keyPressEvent(event);
}
