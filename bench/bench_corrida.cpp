// A calculation run over 100 000 stations without climograms: the whole run clicked in
// the window on the offscreen platform, against the core alone (parse, classification,
// result line into memory) over the same lines. Reports the time per station of each,
// their ratio, and the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "classifier/app/dialogos.h"
#include "classifier/app/tform1.h"
#include "classifier/core/clasificacion.h"
#include "classifier/core/linea_estacion.h"
#include "classifier/core/lineas_resultado.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEstaciones = 100000;
fs::path g_raiz;

// Plausible stations: a seasonal temperature curve around a random mean, and rain of a
// random regime; the annual mean is kept away from 0, where the classification divides.
void GenerarDatos(const fs::path& archivo) {
  std::mt19937 azar(20211109);
  std::uniform_real_distribution<double> media(-12.0, 28.0), amplitud(0.5, 20.0), lluvia(0.0, 250.0);
  std::uniform_int_distribution<int> mesLluvioso(0, 11);
  std::ofstream f(archivo, std::ios::binary);
  f << "Estacion,T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,P1,P2,P3,P4,P5,P6,P7,P8,P9,P10,P11,P12,Nombre\r\n";
  char campo[32];
  for (int i = 1; i <= kEstaciones; ++i) {
    double m = media(azar);
    if (std::fabs(m) < 0.5) m += 1.0;
    const double a = amplitud(azar), base = lluvia(azar);
    const int pico = mesLluvioso(azar);
    std::string linea = std::to_string(i) + ",";
    for (int k = 0; k < 12; ++k) {
      std::snprintf(campo, sizeof campo, "%.1f,", m + a * std::cos((k - 6) * M_PI / 6));
      linea += campo;
    }
    for (int k = 0; k < 12; ++k) {
      const int d = std::abs(k - pico);
      std::snprintf(campo, sizeof campo, "%.1f,", 1.0 + base * std::exp(-std::min(d, 12 - d) / 2.0));
      linea += campo;
    }
    f << linea << "Estacion " << i << "\r\n";
  }
}

std::vector<QString> g_errores;

void BM_CorridaVentana(benchmark::State& state) {
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  for (auto _ : state) QTest::mouseClick(form.btcalcular, Qt::LeftButton);
  if (!g_errores.empty()) state.SkipWithError(g_errores.front().toStdString().c_str());
  state.counters["por_estacion"] =
      benchmark::Counter(kEstaciones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CorridaVentana)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Nucleo(benchmark::State& state) {
  std::vector<std::string> lineas;
  plat::TextReader datos("C:\\zarm\\quarvel2\\datos1.txt");
  std::string linea;
  datos.ReadLine(linea);  // header
  while (!datos.Eof()) {
    datos.ReadLine(linea);
    if (core::EsLineaEstacion(linea)) lineas.push_back(linea);
  }
  core::Estacion estacion;
  core::ResultadoClima resultado;
  std::string salida;
  for (auto _ : state) {
    salida.clear();
    for (const std::string& l : lineas) {
      core::LeerLineaEstacion(l, estacion);
      core::CalcularEstacion(estacion, resultado);
      core::AgregarLineaResultado(salida, estacion, resultado);
      salida += '\n';
    }
    benchmark::DoNotOptimize(salida.data());
  }
  state.counters["por_estacion"] = benchmark::Counter(
      static_cast<double>(lineas.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Nucleo)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

long PicoRssKb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// The console report, then the window run as a multiple of the core alone.
class Informe : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred == false && r.iterations > 0)
        porEstacion_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto v = porEstacion_.find("BM_CorridaVentana"), n = porEstacion_.find("BM_Nucleo");
    if (v != porEstacion_.end() && n != porEstacion_.end())
      std::printf("whole run / core alone: %.2f\n", v->second / n->second);
    std::printf("peak RSS: %.1f MB\n", static_cast<double>(PicoRssKb()) / 1024.0);
  }

 private:
  std::map<std::string, double> porEstacion_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string plantilla = (fs::temp_directory_path() / "quarvel_bench_XXXXXX").string();
  if (!mkdtemp(plantilla.data())) return 2;
  g_raiz = plantilla;
  setenv("QUARVEL_DRIVE_C", (g_raiz / "c").c_str(), 1);
  fs::create_directories(g_raiz / "c" / "zarm" / "quarvel2");
  fs::create_directories(g_raiz / "w");
  fs::current_path(g_raiz / "w");
  GenerarDatos(g_raiz / "c" / "zarm" / "quarvel2" / "datos1.txt");

  QApplication aplicacion(argc, argv);
  FijarTituloAplicacion();
  CajaError = [](const QString& texto) { g_errores.push_back(texto); };
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  benchmark::Shutdown();
  fs::current_path("/");
  fs::remove_all(g_raiz);
  return 0;
}
