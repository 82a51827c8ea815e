#include "classifier/app/tform1.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "classifier/app/dialogos.h"
#include "platform/cp1252.h"
#include "platform/win_api.h"

TForm1* Form1 = nullptr;

namespace {

// The window's icon: a small climogram, blue rain bars under a red temperature line.
// clang-format off
const char* const kIcono[] = {
    "16 16 4 1",
    "  c None",
    ". c #808080",
    "b c #0080C0",
    "r c #FF0000",
    "                ",
    " .              ",
    " .            r ",
    " .           r  ",
    " .    rrr   r   ",
    " .   r   r r    ",
    " .  r     r     ",
    " . r            ",
    " .r     bb      ",
    " .   bb bb bb   ",
    " .bb bb bb bb   ",
    " .bb bb bb bb bb",
    " .bb bb bb bb bb",
    " .bb bb bb bb bb",
    " ...............",
    "                ",
};
// clang-format on

// Design data of the window's visible controls: place and size in the client area
// (pixels at 96 dpi) and the Windows-1252 text. Labels size themselves to their text.
struct DisenoControl {
  QWidget* control;
  int left, top, width, height;
  std::string_view texto;
};

}  // namespace

// The design's sizes are measured in "MS Sans Serif". A substitute font that is wider
// is condensed until the longest label fits its design width again, so that no caption
// is cut by its control.
void TForm1::AjustarFuenteSustituta(std::string_view textoMedida, int anchoDiseno) {
  const QString texto = TextoQt(textoMedida);
  QFont condensada = font();
  const int ancho = QFontMetrics(condensada).horizontalAdvance(texto);
  if (ancho <= anchoDiseno) return;
  // Glyph widths round to whole pixels, so the first estimate can still be too wide.
  for (int estirado = anchoDiseno * 100 / ancho; estirado >= 50; --estirado) {
    condensada.setStretch(estirado);
    if (QFontMetrics(condensada).horizontalAdvance(texto) <= anchoDiseno) break;
  }
  setFont(condensada);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  CrearDiseno();
  FormCreate();
}

void TForm1::CrearDiseno() {
  // Frame: fixed size, caption bar with a close button only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(TextoQt(kTituloAplicacion));
  setWindowIcon(QIcon(QPixmap(kIcono)));
  setFixedSize(1055, 583);
  move(184, 83);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  // "MS Sans Serif" is seldom installed; Liberation Sans at 11 pixels comes closest to
  // its design widths (measured on the labels' design texts), with no stretch.
  QFont fuente(QStringLiteral("MS Sans Serif"));
  fuente.setFamilies(
      {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
  fuente.setPixelSize(11);
  setFont(fuente);

  Timer_inicio = new QTimer(this);
  CLIMO2 = new TChart(this);
  Memo1 = new QPlainTextEdit(this);
  Lb_errorp2 = new QLabel(this);
  btcalcular = new TButton(this);
  btTerminar = new TButton(this);
  Label4 = new QLabel(this);
  CB_climograma = new QCheckBox(this);
  ProgressBar1 = new QProgressBar(this);
  lb_progre = new QLabel(this);
  btRes1 = new TButton(this);

  const DisenoControl diseno[] = {
      {Label4, 8, 24, 957, 13,
       "Se procede al calculo de la quarvel.  Se requiere del archivo datos1.txt con  datos  "
       "mensuales de temperatura y precipitacion. Se requieren datos completos.  Se puede "
       "crear el Climograma ."},
      {Lb_errorp2, 8, 40, 421, 13,
       "Los resultados se encuentran en resul1.txt y resul1.csv, con los campos separados por * ."},
      {btcalcular, 208, 56, 75, 25, "&Calcular"},
      {btRes1, 296, 56, 89, 25, "Resultados-Htm"},
      {btTerminar, 392, 56, 75, 25, "&Terminar"},
      {CB_climograma, 8, 64, 113, 17, "Crear_Climograma"},
      {lb_progre, 496, 72, 18, 13, "......"},
      {ProgressBar1, 8, 96, 961, 9, ""},
      {Memo1, 0, 120, 457, 457, "Memo1"},
      {CLIMO2, 456, 120, 594, 457, ""},
  };
  for (const DisenoControl& d : diseno) d.control->setGeometry(d.left, d.top, d.width, d.height);
  AjustarFuenteSustituta(diseno[0].texto, diseno[0].width);
  for (const DisenoControl& d : diseno) {
    const QString texto = TextoQt(d.texto);
    if (auto* etiqueta = qobject_cast<QLabel*>(d.control))
      FijarCaption(*etiqueta, texto);
    else if (auto* boton = qobject_cast<QAbstractButton*>(d.control))
      boton->setText(texto);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(d.control))
      memo->setPlainText(texto);
  }

  CB_climograma->setChecked(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setFocusPolicy(Qt::NoFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setReadOnly(false);
  Memo1->setTabChangesFocus(true);  // Tab moves on through the tab order

  // Tab order: the list (while visible), "&Calcular", "&Terminar", the check box,
  // "Resultados-Htm"; the chart and the progress bar take no focus.
  setTabOrder(Memo1, btcalcular);
  setTabOrder(btcalcular, btTerminar);
  setTabOrder(btTerminar, CB_climograma);
  setTabOrder(CB_climograma, btRes1);
  btcalcular->setFocus();

  Timer_inicio->setInterval(8000);
  Timer_inicio->setSingleShot(false);
  Timer_inicio->start();

  connect(Timer_inicio, &QTimer::timeout, this, [this] { AlBorde([this] { Timer_inicioTimer(); }); });
  connect(btcalcular, &QPushButton::clicked, this, [this] { AlBorde([this] { btcalcularClick(); }); });
  connect(btTerminar, &QPushButton::clicked, this, [this] { AlBorde([this] { btTerminarClick(); }); });
  connect(btRes1, &QPushButton::clicked, this, [this] { AlBorde([this] { btRes1Click(); }); });
}

void TForm1::FijarCaption(QLabel& etiqueta, const QString& texto) {
  etiqueta.setText(texto);
  etiqueta.adjustSize();
}

void TForm1::FormCreate() {
  if (!Timer_inicio->isActive()) Timer_inicio->start();
  CLIMO2->setVisible(false);
  Memo1->setVisible(false);
  Memo1->clear();
}

void TForm1::Timer_inicioTimer() { Timer_inicio->stop(); }

// At once: no destructor runs and nothing is saved.
void TForm1::btTerminarClick() { std::_Exit(0); }

void TForm1::btRes1Click() { plat::ShellExecuteA(this, nullptr, "resul1.htm", "", "", plat::SW_SHOWNORMAL); }

// Windows leaves the focus on a control it disables, where it takes no key, and the
// control has it again when it is enabled. Qt would hand it on to the next control (the
// list), which would then take the user's next key. So the focus is put away while the
// controls are disabled and given back when they come back, if its control can take it.
void TForm1::HabilitarControles(bool habilitados) {
  QWidget* const controles[] = {btcalcular, btTerminar, CB_climograma, btRes1};
  if (!habilitados) {
    focoAntesDeCorrida_ = focusWidget();
    if (std::ranges::find(controles, focoAntesDeCorrida_.data()) != std::end(controles))
      focoAntesDeCorrida_->clearFocus();
  }
  for (QWidget* control : controles) control->setEnabled(habilitados);
  if (habilitados && focoAntesDeCorrida_ && focoAntesDeCorrida_->isEnabled() && focoAntesDeCorrida_->isVisibleTo(this))
    focoAntesDeCorrida_->setFocus();
}
