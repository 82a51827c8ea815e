#pragma once
// A push button as the window's buttons are on Windows: Return and keypad Enter press it
// while it has the focus, as Space does. A Qt push button takes them only as a dialog's
// default button, and being made one (autoDefault) would change how the style draws it.
#include <QPushButton>

class TButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
