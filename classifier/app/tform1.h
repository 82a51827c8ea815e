#pragma once
// The classifier's one window: its controls, its design and its handlers.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <string_view>

#include "classifier/app/tchart.h"

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from its design and runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);

  // Controls, in their order of declaration; the window owns them.
  QTimer* Timer_inicio;
  TChart* CLIMO2;
  QPlainTextEdit* Memo1;
  QLabel* Lb_errorp2;
  QPushButton* btcalcular;
  QPushButton* btTerminar;
  QLabel* Label4;
  QCheckBox* CB_climograma;
  QProgressBar* ProgressBar1;
  QLabel* lb_progre;
  QPushButton* btRes1;

  void FormCreate();
  void Timer_inicioTimer();
  void btTerminarClick();
  // The calculation run over C:\zarm\quarvel2\datos1.txt (calculo.cpp).
  void btcalcularClick();
  void btRes1Click();

  // Sets a label's text and sizes the label to it, as the class library's labels do.
  static void FijarCaption(QLabel& etiqueta, const QString& texto);

 private:
  void CrearDiseno();
  void AjustarFuenteSustituta(std::string_view textoMedida, int anchoDiseno);
  void HabilitarControles(bool habilitados);
};

// The one window of the program, the main window (nullptr until it is created).
extern TForm1* Form1;
