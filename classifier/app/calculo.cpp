// The calculation run of "&Calcular": reads the station file twice (count, then
// process), classifies every station and writes the result files, the two pages and
// the list, showing its progress as it goes.
#include <QTextDocument>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "classifier/app/crear_climograma.h"
#include "classifier/app/dialogos.h"
#include "classifier/app/entrada_descartada.h"
#include "classifier/app/tform1.h"
#include "classifier/core/clasificacion.h"
#include "classifier/core/estacion.h"
#include "classifier/core/linea_estacion.h"
#include "classifier/core/lineas_resultado.h"
#include "platform/clock_text.h"
#include "platform/cp1252.h"
#include "platform/end_signals.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "platform/win_api.h"

namespace {

constexpr std::string_view kArchivoDatos = "C:\\zarm\\quarvel2\\datos1.txt";
constexpr std::string_view kResul1Txt = "C:\\zarm\\quarvel2\\resul1.txt";
constexpr std::string_view kResul1Csv = "C:\\zarm\\quarvel2\\resul1.csv";
constexpr std::string_view kResul1Htm = "resul1.htm";
constexpr std::string_view kResul2Htm = "resul2.htm";

// The longest list line shown whole: far beyond any station's line, short enough that
// the list lays it out at once.
constexpr std::size_t kMaxLineaLista = 4096;

// The window is repainted after a station line at most this often, and always after the
// last one: painting every line would cost more than classifying it, and no screen
// shows more than about 60 frames a second.
constexpr auto kIntervaloRepintado = std::chrono::milliseconds(16);

void EscribirLineas(plat::TextWriter& archivo, std::span<const std::string_view> lineas) {
  for (std::string_view linea : lineas) archivo.WriteLine(linea);
}

// The end line, with the clock read anew: the date first, then the time.
std::string NuevaLineaFinal() {
  const std::string fecha = plat::ShortDateText();
  const std::string hora = plat::LongTimeText();
  return core::LineaFinal(fecha, hora);
}

// The percentage shown for a station line. The counting pass gives the denominator, but
// the file may change before the processing pass reads it: past the counted lines the
// progress stays at 100 %, and with none counted there is no progress to show (0 %).
std::int64_t AvanceMostrado(std::int64_t NumeroLinea, std::int64_t TotalLineas) {
  if (TotalLineas <= 0) return 0;
  if (NumeroLinea >= TotalLineas) return 100;
  return core::PorcentajeAvance(NumeroLinea, TotalLineas);
}

// One run from the counting pass to the finished outputs. It owns the run's state, and
// its members stand for the routines that share it. If an error or an end signal ends
// the run, the writers' destructors flush and close every output written so far; an end
// signal during the count (or a picture's decode) throws plat::EEndRequested, which
// nobody is shown.
class Corrida {
 public:
  explicit Corrida(TForm1& form) : form_(form) {}

  void Ejecutar() {
    ContarLineas();
    plat::StopIfEndRequested();  // the last moment at which every output is still as it was
    resul2_ = plat::TextWriter(kResul2Htm);
    EscribirLineas(resul2_, core::CabeceraPagina());
    resul1Htm_ = plat::TextWriter(kResul1Htm);
    EscribirLineas(resul1Htm_, core::CabeceraPagina());
    EscribirLineas(resul1Htm_, core::PreambuloResultados());
    plat::Randomize();
    resul1Txt_ = plat::TextWriter(kResul1Txt);
    resul1Csv_ = plat::TextWriter(kResul1Csv);
    try {
      ProcesarArchivo();
    } catch (...) {
      MostrarAvance();  // the list keeps every station written before the error
      throw;
    }
    if (!plat::EndRequested()) Terminar();
  }

 private:
  // An end signal stops the count at once: no output has been touched yet, so the program
  // ends with the previous run's files whole.
  void ContarLineas() {
    TotalLineas_ = 0;
    plat::TextReader datos(kArchivoDatos);
    datos.ReadLine(linea_);  // header
    while (!datos.Eof()) {
      plat::StopIfEndRequested();
      datos.ReadLine(linea_);
      if (core::EsLineaEstacion(linea_)) ++TotalLineas_;
    }
    datos.Close();
  }

  void ProcesarArchivo() {
    plat::TextReader datos(kArchivoDatos);
    datos.ReadLine(linea_);  // header
    NumeroLinea_ = 0;
    while (!datos.Eof()) {
      datos.ReadLine(linea_);
      if (!core::EsLineaEstacion(linea_)) continue;
      core::LeerLineaEstacion(linea_, estacion_);
      ++NumeroLinea_;
      ProcesarEstacion();
      lineaAvance_ = NumeroLinea_;
      avancePendiente_ = true;
      if (plat::EndRequested()) break;  // the program is asked to end: stop after this station
      if (std::chrono::steady_clock::now() - ultimoRepintado_ >= kIntervaloRepintado) MostrarAvance();
    }
    MostrarAvance();
    datos.Close();
  }

  // One station: classification, its result line in the three files, its list line and,
  // when wanted, its climogram.
  void ProcesarEstacion() {
    core::CalcularEstacion(estacion_, resultado_);
    lineaResultado_.clear();
    core::AgregarLineaResultado(lineaResultado_, estacion_, resultado_);
    resul1Txt_.WriteLine(lineaResultado_);
    resul1Csv_.WriteLine(lineaResultado_);
    resul1Htm_.WriteLine(core::LineaPagina(lineaResultado_, lineaPagina_));
    EncolarLineaLista();
    if (form_.CB_climograma->isChecked()) CrearClimograma(*form_.CLIMO2, estacion_, resultado_.FormulaClima, resul2_);
  }

  // The station's list line, made by the core. Lines wait here until the next repaint. A
  // line longer than kMaxLineaLista shows its start and "…": the list lays out a long line
  // in time that grows with the square of its length, and the files hold it whole.
  void EncolarLineaLista() {
    lineaLista_.clear();
    const std::size_t largo = core::AgregarLineaLista(lineaLista_, estacion_, resultado_, kMaxLineaLista);
    if (!listaPendiente_.isEmpty()) listaPendiente_ += QLatin1Char('\n');
    AgregarTextoQt(listaPendiente_, lineaLista_);
    if (largo > kMaxLineaLista) listaPendiente_ += QChar(0x2026);
  }

  // Shows the list lines written and the progress of the stations finished since the last
  // repaint. After an error the list also gets the line of the station that failed in its
  // climogram, while the progress stays at the last station finished.
  void MostrarAvance() {
    if (!avancePendiente_ && listaPendiente_.isEmpty()) return;
    if (!listaPendiente_.isEmpty()) {
      form_.Memo1->appendPlainText(listaPendiente_);
      listaPendiente_.resize(0);
    }
    if (avancePendiente_) {
      avancePendiente_ = false;
      const std::int64_t porcentaje = AvanceMostrado(lineaAvance_, TotalLineas_);
      TForm1::FijarCaption(*form_.lb_progre, TextoQt(core::TextoAvance(lineaAvance_, porcentaje)));
      form_.ProgressBar1->setValue(static_cast<int>(porcentaje));
    }
    form_.repaint();
    ultimoRepintado_ = std::chrono::steady_clock::now();
  }

  void Terminar() {
    resul1Txt_.WriteLine(NuevaLineaFinal());
    resul1Csv_.WriteLine(NuevaLineaFinal());
    resul1Htm_.WriteLine(NuevaLineaFinal());
    resul1Txt_.Close();
    resul1Csv_.Close();
    EscribirLineas(resul1Htm_, core::ColaPagina());
    resul1Htm_.Close();
    EscribirLineas(resul2_, core::ColaPagina());
    resul2_.Close();
    form_.Memo1->appendPlainText(TextoQt(NuevaLineaFinal()));
  }

  TForm1& form_;
  core::Estacion estacion_;
  core::ResultadoClima resultado_;
  // 64 bits: a file may hold more than 2^31 station lines.
  std::int64_t TotalLineas_ = 0;
  std::int64_t NumeroLinea_ = 0;
  std::string linea_;
  std::string lineaResultado_;
  std::string lineaPagina_;  // the page line, when it differs from the result line
  std::string lineaLista_;
  plat::TextWriter resul2_;
  plat::TextWriter resul1Htm_;
  plat::TextWriter resul1Txt_;
  plat::TextWriter resul1Csv_;
  QString listaPendiente_;
  std::int64_t lineaAvance_ = 0;  // the last station finished, shown at the next repaint
  bool avancePendiente_ = false;
  std::chrono::steady_clock::time_point ultimoRepintado_{};
};

}  // namespace

void TForm1::btcalcularClick() {
  // The run's lines are no edit of the user's: keeping them for undo would double the
  // time they take to reach the list.
  QTextDocument& lista = *Memo1->document();
  const auto alTerminar = [&] {
    lista.setUndoRedoEnabled(true);
    DescartarEntradaPendiente();
    HabilitarControles(true);
  };
  try {
    plat::WinExec("borclgr.bat ", plat::SW_HIDE);
    if (CB_climograma->isChecked()) CLIMO2->setVisible(true);
    Memo1->setVisible(true);
    HabilitarControles(false);
    Memo1->clear();
    lista.setUndoRedoEnabled(false);
    if (!plat::FileExists(kArchivoDatos))
      ShowMessage("Error1: Falta el archivo datos1.txt");
    else
      Corrida(*this).Ejecutar();
  } catch (...) {
    alTerminar();
    throw;
  }
  alTerminar();
}
