// WinExec's scan of an unquoted command line that names no program, as the launcher's
// third argument can make it: lines of 1 000 and 16 000 words, one at Windows' limit of
// 32 766 characters and one of 100 000, against a line of 100 words of the same shape.
// Four shapes: words after a missing folder, words after a name in an existing folder
// (every prefix looked up), and words that lead back into that folder with "..", once in
// a folder near drive C's root and once in one about 2 000 folders deep, as deep as a host
// path reaches.
// Prints each line's time as a ratio to its shape's 100-word line: a scan linear in the
// line gives about the ratio of the words, whatever the depth.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/tiempos.h"
#include "platform/win_api.h"

namespace {

struct Forma {
  const char* nombre;
  std::string inicio;   // the program name's first word
  const char* palabra;  // each further word, blank included
};

// Line lengths: the start and 100, 1 000 and up to 16 000 two-character words, Windows'
// limit, and a line beyond it.
std::vector<std::size_t> Longitudes(const Forma& forma) {
  const std::size_t inicio = forma.inicio.size();
  return {inicio + 200, inicio + 2000, std::min<std::size_t>(inicio + 32000, 32000), 32766, 100000};
}

std::string Linea(const Forma& forma, std::size_t longitud) {
  std::string linea = forma.inicio;
  while (linea.size() < longitud) linea += forma.palabra;
  linea.resize(longitud, 'a');
  return linea;
}

std::string Nombre(std::size_t forma, std::size_t longitud) {
  return "BM_WinExecSinPrograma/" + std::to_string(forma) + "/" + std::to_string(longitud);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string carpeta = (std::filesystem::temp_directory_path() / "quarvel-bench-XXXXXX").string();
  if (!::mkdtemp(carpeta.data())) return 1;
  const std::filesystem::path unidad = std::filesystem::path(carpeta) / "drive_c";
  std::filesystem::create_directories(unidad / "Quarvel");
  std::FILE* dato = std::fopen((unidad / "Quarvel" / "Dato.txt").c_str(), "wb");
  if (dato != nullptr) std::fclose(dato);
  std::string profunda = "C:";
  int nivel = ::open(unidad.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t i = (PATH_MAX - unidad.string().size() - 64) / 2; i > 0 && nivel >= 0; --i) {
    profunda += "\\d";
    ::mkdirat(nivel, "d", 0755);
    const int siguiente = ::openat(nivel, "d", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(nivel);
    nivel = siguiente;
  }
  if (nivel < 0) return 1;
  ::close(nivel);
  ::setenv("QUARVEL_DRIVE_C", unidad.c_str(), 1);

  const std::vector<Forma> formas = {
      {"carpeta ausente", "C:\\NoExiste\\Pluvarc", " a"},
      {"carpeta existente", "C:\\Quarvel\\Nada", " a"},
      {"vuelta con ..", "C:\\Quarvel\\z", " a\\..\\z"},
      {"profunda con ..", profunda + "\\z", " a\\..\\z"},
  };
  for (std::size_t f = 0; f < formas.size(); ++f) {
    for (const std::size_t longitud : Longitudes(formas[f])) {
      benchmark::RegisterBenchmark(Nombre(f, longitud).c_str(), [&forma = formas[f],
                                                                 longitud](benchmark::State& state) {
        const std::string linea = Linea(forma, longitud);
        for (auto _ : state) {
          const unsigned resultado = plat::WinExec(linea, plat::SW_SHOWNORMAL);
          if (resultado > 31) state.SkipWithError("a program was started");
          benchmark::DoNotOptimize(resultado);
        }
        state.SetLabel(forma.nombre);
      })->Unit(benchmark::kMicrosecond);
    }
  }

  TiemposPorIteracion informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  std::printf("\n");
  for (std::size_t f = 0; f < formas.size(); ++f) {
    const std::vector<std::size_t> longitudes = Longitudes(formas[f]);
    const double base = informe.ms[Nombre(f, longitudes[0])];
    for (const std::size_t longitud : longitudes) {
      const double ms = informe.ms[Nombre(f, longitud)];
      if (base > 0 && ms > 0 && longitud != longitudes[0])
        std::printf("%-18s %6zu characters: %12.4f ms, ratio %9.2f to %zu characters (words %.1f times)\n",
                    formas[f].nombre, longitud, ms, ms / base, longitudes[0],
                    static_cast<double>(longitud - std::min(longitud, formas[f].inicio.size())) /
                        static_cast<double>(longitudes[0] - formas[f].inicio.size()));
    }
  }
  std::filesystem::remove_all(carpeta);
  benchmark::Shutdown();
  return 0;
}
