// CalcularEstacion per station over a mixed set of generated stations that reaches every
// road of the tree, against a plain loop summing the same stations' 24 monthly values.
// Prints the time per station of both and their ratio; also counts heap allocations per
// station (the result texts are reused, so there should be none).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "classifier/core/clasificacion.h"
#include "platform/errors.h"

// Counting replacements of the global allocation functions. GCC pairs its own idea of
// operator new with the free() below and warns, although both are ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::size_t gAsignaciones = 0;

}  // namespace

void* operator new(std::size_t n) {
  ++gAsignaciones;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The road a formula shows.
std::string Camino(const std::string& f) {
  if (f.starts_with(" E(T)")) return "E(T)";
  if (f.starts_with("E(F)")) return "E(F)";
  if (f.starts_with("(A)")) return "(A)C";
  if (f.starts_with("A")) return "A";
  if (f.starts_with("EF")) return "EF";
  if (f.starts_with("C")) return "C";
  if (f.starts_with("D")) return "D";
  if (f.starts_with("BS0D") || f.starts_with("BS1D") || f.starts_with("BW D")) return "seco-D";
  if (f.starts_with("BS")) return "BS";
  if (f.starts_with("BW")) return "BW";
  return "?";
}

// Temperatures: an annual mean on a half-degree grid plus a zero-sum seasonal pattern
// turned to a random warmest month, so the mean is exact (5 °C exactly reaches EF).
// Precipitation: an annual total spread by a summer, winter or even shape.
std::vector<core::Estacion> GenerarEstaciones(std::size_t cuantas, std::map<std::string, int>& caminos) {
  constexpr std::array<double, 12> kEstacional = {-6, -5, -3, 0, 3, 5, 6, 5, 3, 0, -3, -5};
  std::mt19937 azar(20211109);
  std::uniform_int_distribution<int> media(-50, 60);  // half degrees: -25 to 30 °C
  std::uniform_int_distribution<int> amplitud(0, 10);
  std::uniform_int_distribution<int> giro(0, 11);
  std::uniform_real_distribution<double> logTotal(std::log(20.0), std::log(4000.0));
  std::uniform_int_distribution<int> forma(0, 2);

  std::vector<core::Estacion> estaciones;
  core::ResultadoClima r;
  while (estaciones.size() < cuantas) {
    core::Estacion e;
    const double tm = media(azar) / 2.0;
    const double a = amplitud(azar) / 2.0;
    const int g = giro(azar);
    for (int m = 0; m < 12; ++m) e.Temperaturas[m] = tm + a * kEstacional[(m + g) % 12];

    const double total = std::exp(logTotal(azar));
    const int f = forma(azar);
    std::array<double, 12> peso{};
    double suma = 0;
    for (int m = 0; m < 12; ++m) {
      const double verano = 7 + kEstacional[m];  // 1 in January, 13 in July
      peso[m] = f == 0 ? verano * verano : f == 1 ? (14 - verano) * (14 - verano) : 1.0 + (m % 3);
      suma += peso[m];
    }
    for (int m = 0; m < 12; ++m) e.Precipitaciones[m] = std::round(total * peso[m] / suma);

    try {
      core::Estacion prueba = e;
      core::CalcularEstacion(prueba, r);
    } catch (const plat::Error&) {
      continue;  // a mean of 0 on the E(T) road, a total of 0
    }
    ++caminos[Camino(r.FormulaClima)];
    estaciones.push_back(e);
  }
  return estaciones;
}

constexpr std::size_t kEstaciones = 4096;

std::map<std::string, int>& Caminos() {
  static std::map<std::string, int> caminos;
  return caminos;
}

const std::vector<core::Estacion>& Estaciones() {
  static const std::vector<core::Estacion> estaciones = GenerarEstaciones(kEstaciones, Caminos());
  return estaciones;
}

void PorEstacion(benchmark::State& state) {
  state.counters["por_estacion"] = benchmark::Counter(
      static_cast<double>(kEstaciones), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Base_Suma24Valores(benchmark::State& state) {
  const std::vector<core::Estacion>& estaciones = Estaciones();
  for (auto _ : state) {
    for (const core::Estacion& e : estaciones) {
      double suma = 0;
      for (int m = 0; m < 12; ++m) suma += e.Temperaturas[m];
      for (int m = 0; m < 12; ++m) suma += e.Precipitaciones[m];
      benchmark::DoNotOptimize(suma);
    }
  }
  PorEstacion(state);
}
BENCHMARK(BM_Base_Suma24Valores);

void BM_CalcularEstacion(benchmark::State& state) {
  std::vector<core::Estacion> estaciones = Estaciones();
  core::ResultadoClima r;  // reused across stations, as the run does
  core::CalcularEstacion(estaciones.front(), r);
  const std::size_t antes = gAsignaciones;
  for (auto _ : state) {
    for (core::Estacion& e : estaciones) {
      core::CalcularEstacion(e, r);
      benchmark::DoNotOptimize(r.FormulaClima.data());
    }
  }
  state.counters["asignaciones_por_estacion"] =
      static_cast<double>(gAsignaciones - antes) / (static_cast<double>(state.iterations()) * kEstaciones);
  for (const auto& [camino, cuantas] : Caminos()) state.counters[camino] = cuantas;
  PorEstacion(state);
}
BENCHMARK(BM_CalcularEstacion);

// Keeps each benchmark's time per iteration, to print the ratio at the end.
class Informe : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) tiempos_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = tiempos_.find("BM_Base_Suma24Valores");
    const auto core = tiempos_.find("BM_CalcularEstacion");
    if (base == tiempos_.end() || core == tiempos_.end()) return;
    std::printf("per station: CalcularEstacion %.1f ns, baseline %.2f ns, ratio %.1f\n", core->second / kEstaciones,
                base->second / kEstaciones, core->second / base->second);
  }

 private:
  std::map<std::string, double> tiempos_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  benchmark::Shutdown();
  return 0;
}
