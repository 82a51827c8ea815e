#pragma once
// The classifier's one window: its controls, its design and its handlers.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <string_view>

#include "classifier/app/tbutton.h"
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
  TButton* btcalcular;
  TButton* btTerminar;
  QLabel* Label4;
  QCheckBox* CB_climograma;
  QProgressBar* ProgressBar1;
  QLabel* lb_progre;
  TButton* btRes1;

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
  // Enables or disables the four controls a run disables, keeping the focus in place.
  void HabilitarControles(bool habilitados);

  QPointer<QWidget> focoAntesDeCorrida_;  // the focus when the controls were disabled
};

// The one window of the program, the main window (nullptr until it is created).
extern TForm1* Form1;
