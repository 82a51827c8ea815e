// WinExec's scan of an unquoted command line that names no program, as the launcher's
// third argument can make it: lines of 1 000 and 16 000 words, one at Windows' limit of
// 32 766 characters and one of 100 000, against a line of 100 words of the same shape.
// Three shapes: words after a missing folder, words after a name in an existing folder
// (every prefix looked up), and words that lead back into that folder with "..".
// Prints each line's time as a ratio to its shape's 100-word line: a scan linear in the
// line gives about the ratio of the lengths.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/tiempos.h"
#include "platform/win_api.h"

namespace {

struct Forma {
  const char* nombre;
  const char* inicio;   // the program name's first word
  const char* palabra;  // each further word, blank included
};
constexpr Forma kFormas[] = {
    {"carpeta ausente", "C:\\NoExiste\\Pluvarc", " a"},
    {"carpeta existente", "C:\\Quarvel\\Nada", " a"},
    {"vuelta con ..", "C:\\Quarvel\\z", " a\\..\\z"},
};
// Line lengths in characters: 100, 1 000 and 16 000 two-character words, Windows' limit,
// and a line beyond it.
constexpr long kLongitudes[] = {200, 2000, 32000, 32766, 100000};

std::string Linea(const Forma& forma, std::size_t longitud) {
  std::string linea = forma.inicio;
  while (linea.size() < longitud) linea += forma.palabra;
  linea.resize(longitud, 'a');
  return linea;
}

// Arguments: the shape's index and the line's length.
void BM_WinExecSinPrograma(benchmark::State& state) {
  const Forma& forma = kFormas[state.range(0)];
  const std::string linea = Linea(forma, static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    const unsigned resultado = plat::WinExec(linea, plat::SW_SHOWNORMAL);
    if (resultado > 31) state.SkipWithError("a program was started");
    benchmark::DoNotOptimize(resultado);
  }
  state.SetLabel(forma.nombre);
}
BENCHMARK(BM_WinExecSinPrograma)
    ->ArgsProduct({{0, 1, 2}, {kLongitudes, kLongitudes + std::size(kLongitudes)}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string carpeta = (std::filesystem::temp_directory_path() / "quarvel-bench-XXXXXX").string();
  if (!::mkdtemp(carpeta.data())) return 1;
  const std::filesystem::path unidad = std::filesystem::path(carpeta) / "drive_c";
  std::filesystem::create_directories(unidad / "Quarvel");
  std::FILE* dato = std::fopen((unidad / "Quarvel" / "Dato.txt").c_str(), "wb");
  if (dato != nullptr) std::fclose(dato);
  ::setenv("QUARVEL_DRIVE_C", unidad.c_str(), 1);

  TiemposPorIteracion informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  std::printf("\n");
  for (std::size_t f = 0; f < std::size(kFormas); ++f) {
    const auto nombre = [f](long longitud) {
      return "BM_WinExecSinPrograma/" + std::to_string(f) + "/" + std::to_string(longitud);
    };
    const double base = informe.ms[nombre(kLongitudes[0])];
    for (const long longitud : kLongitudes) {
      const double ms = informe.ms[nombre(longitud)];
      if (base > 0 && ms > 0 && longitud != kLongitudes[0])
        std::printf("%-18s %6ld characters: %12.4f ms, ratio %9.2f to %ld characters (lengths %.0f)\n",
                    kFormas[f].nombre, longitud, ms, ms / base, kLongitudes[0],
                    static_cast<double>(longitud) / static_cast<double>(kLongitudes[0]));
    }
  }
  std::filesystem::remove_all(carpeta);
  benchmark::Shutdown();
  return 0;
}
