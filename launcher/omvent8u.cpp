#include "launcher/omvent8u.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "launcher/aplicacion.h"
#include "launcher/argumentos.h"
#include "launcher/carpeta.h"
#include "launcher/correo.h"
#include "launcher/registro.h"
#include "launcher/tlabel.h"
#include "launcher/tmemo.h"
#include "platform/clock_text.h"
#include "platform/win_api.h"

TForm1* Form1 = nullptr;

std::string NombrePrograma;
std::string CarpetaDestino;
std::string ComandoInicio;
std::string CarpetaInstalador;

namespace {

// The design's fonts; Qt falls back to the next family (or its default) when one is
// missing on the machine.
QFont Fuente(const QStringList& familias, int alturaPixeles, bool negrita) {
  QFont fuente;
  fuente.setFamilies(familias);
  fuente.setPixelSize(alturaPixeles);
  fuente.setBold(negrita);
  return fuente;
}

// Liberation Serif is metric-compatible with Times New Roman; Liberation Sans comes
// closest to the widths of "MS Sans Serif" at 11 pixels among the installed faces.
const QStringList kSansSerif = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"};
const QStringList kTimes = {"Times New Roman", "Liberation Serif"};

QPixmap IconoVentana() {
  QPixmap icono(48, 36);
  icono.fill(Qt::transparent);
  QPainter pintor(&icono);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(Qt::NoPen);
  pintor.setBrush(QColor(0, 0, 160));
  pintor.drawRoundedRect(QRectF(1, 1, 46, 34), 6, 6);
  pintor.setPen(Qt::white);
  pintor.setFont(Fuente(kTimes, 28, true));
  pintor.drawText(QRect(0, 0, 48, 36), Qt::AlignCenter, QStringLiteral("Q"));
  return icono;
}

void DisenarEtiqueta(TLabel* etiqueta, int izquierda, int arriba, int alturaPixeles) {
  etiqueta->setTextFormat(Qt::PlainText);
  etiqueta->setFont(Fuente(kTimes, alturaPixeles, true));
  QPalette paleta = etiqueta->palette();
  paleta.setColor(QPalette::WindowText, Qt::blue);
  etiqueta->setPalette(paleta);
  // The form's button-face background would make the text the button text colour.
  etiqueta->setForegroundRole(QPalette::WindowText);
  etiqueta->move(izquierda, arriba);
}

// A label's caption; the label is sized to its text.
void FijarTexto(TLabel* etiqueta, std::string_view texto) {
  etiqueta->setText(Texto(texto));
  etiqueta->adjustSize();
}

}  // namespace

TForm1::TForm1() : QWidget(nullptr) {
  CargarDiseno();
  Form1 = this;
  Application::Protected([this] { FormCreate(); });
}

TForm1::~TForm1() {
  Destruir();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::CargarDiseno() {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(428, 289);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFont(Fuente(kSansSerif, 11, false));
  setWindowIcon(QIcon(IconoVentana()));
  setWindowOpacity(1.0);
  setWindowTitle(QStringLiteral("Form1"));
  if (QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());

  LTitulo = new TLabel(this);
  DisenarEtiqueta(LTitulo, 8, 8, 19);
  FijarTexto(LTitulo, "LTitulo");

  Memo1 = new TMemo(this);
  Memo1->setGeometry(8, 40, 401, 201);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->Add("Memo1");
  setFocusProxy(Memo1);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(400);
  connect(Timer1, &QTimer::timeout, this, [this] { Application::Protected([this] { Timer1Timer(); }); });

  Timer2 = new QTimer(this);
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(600);
  connect(Timer2, &QTimer::timeout, this, [this] { Application::Protected([this] { Timer2Timer(); }); });

  LCorreo = new TLabel(this);
  DisenarEtiqueta(LCorreo, 8, 256, 15);
  LCorreo->setCursor(Qt::PointingHandCursor);
  FijarTexto(LCorreo, "LCorreo");
  connect(LCorreo, &TLabel::OnClick, this, [this] { Application::Protected([this] { LCorreoClick(); }); });

  auto* ayuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(ayuda, &QShortcut::activated, this, [this] { Application::Protected([this] { AbrirAyuda(); }); });

  // Both timers run from the loading on; a tick waits for a message loop.
  Timer1->start();
  Timer2->start();
}

void TForm1::FormCreate() {
  Timer1->setInterval(600);  // a new interval restarts the count
  Timer2->setInterval(400);
  if (ParamCount() <= 2) {
    // Timer2 keeps running inside the dialog's loop and ends the launcher if the user
    // has not confirmed by then.
    QMessageBox dialogo(QMessageBox::Critical, QStringLiteral("Error"), Texto(kMensajeArgumentos), QMessageBox::Ok);
    dialogo.exec();
    TerminarLanzador();
  }
  NombrePrograma = ParamStr(1);
  CarpetaDestino = ParamStr(2);
  ComandoInicio = ParamStr(3);
  Application::Title = std::string(kTextoTitulo) + NombrePrograma;
  setWindowTitle(Texto(Application::Title));
  FijarTexto(LTitulo, kTituloEtiqueta);
  Memo1->Clear();
  Memo1->Add(kLineaAviso);
  Memo1->Add(kLineaMensajes);
  Memo1->Add(LineaInstalacion(NombrePrograma));
  Memo1->Add(LineaParametros(CarpetaDestino, ComandoInicio));
  FijarTexto(LCorreo, kDireccionContacto);
  HelpFile = "c:\\" + CarpetaDestino + "\\inst1.hlp";
  FormatSettings::DateSeparator = '/';
  FormatSettings::ShortDateFormat = "dd/mm/yyyy";
  const std::string fecha = FormatSettings::DateText();  // the date first, then the time
  const std::string hora = plat::LongTimeText();
  Memo1->Add(LineaFechaHora(fecha, hora));
  Timer2->stop();
}

void TForm1::FormClose() { GuardarRegistro(Memo1->Lines()); }

void TForm1::FormDestroy() { GuardarRegistro(Memo1->Lines()); }

void TForm1::Timer2Timer() { TerminarLanzador(); }

void TForm1::Timer1Timer() {
  Timer1->stop();  // the step runs once
  CarpetaInstalador = CarpetaDeInstalador(plat::GetModuleFileNameA());
  Memo1->Add(CarpetaInstalador);
  plat::SetCurrentDirectoryA(CarpetaInstalador);
  // Timer2 still runs only while the arguments have not been accepted.
  if (!Timer2->isActive()) {
    const std::string carpeta = "C:\\" + CarpetaDestino;
    const std::uint32_t atributos = plat::GetFileAttributesA(carpeta);
    if (atributos == plat::INVALID_FILE_ATTRIBUTES || (atributos & plat::FILE_ATTRIBUTE_DIRECTORY) == 0)
      plat::CreateDirectoryA(carpeta);
  }
  TerminarInstalacion();
  Timer2->setInterval(15000);
  Timer2->start();
}

void TForm1::LCorreoClick() {
  plat::ShellExecuteA(this, nullptr, EnlaceCorreo(NombrePrograma), "", "", plat::SW_SHOWNORMAL);
}

void TForm1::AbrirAyuda() {
  if (plat::FileExists(HelpFile)) plat::ShellExecuteA(this, nullptr, HelpFile, "", "", plat::SW_SHOWNORMAL);
}

void TForm1::Destruir() {
  if (destruida_) return;
  destruida_ = true;
  // No tick may come back in while an error box about the log waits.
  Timer1->stop();
  Timer2->stop();
  Application::Protected([this] { FormDestroy(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  try {
    FormClose();
  } catch (...) {
    event->ignore();  // the log could not be saved: the window stays open
    Application::ShowException(std::current_exception());
    return;
  }
  event->accept();
  Timer1->stop();
  Timer2->stop();
  if (Form1 == this) QCoreApplication::quit();
}

void TerminarInstalacion() {
  const std::string carpeta = "C:\\" + CarpetaDestino;
  plat::SetCurrentDirectoryA(carpeta);
  Form1->Memo1->Add(kLineaTerminado);
  Form1->Memo1->Add(LineaPuedeIniciar(NombrePrograma));
  plat::WinExec(carpeta + ComandoInicio, plat::SW_SHOWNORMAL);
}

void TerminarLanzador() {
  if (Form1 != nullptr) Form1->Destruir();
  std::fflush(nullptr);
  std::_Exit(0);
}

void TerminarPorSenal() {
  // Even while a box about the log still waits (the user's close, the destruction): the
  // folder may take the file by now.
  if (Form1 != nullptr) Application::Protected([] { Form1->FormClose(); });
  TerminarLanzador();
}
