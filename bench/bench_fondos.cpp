// What background pictures cost a run of climograms: the peak memory (VmHWM) and the time
// per climogram of a child process that makes three climograms with three different
// pictures (a fresh chart: every picture decoded once) and then twenty more (pictures
// already decoded). One child per case and iteration, so that each high-water mark is the
// case's own. Cases:
//   sin_fondos  r = 0 every time: no picture loaded (the baseline)
//   supplied    the supplied pa1.jpg ... pa10.jpg
//   foto16000   each pa*.jpg a 16 000 x 16 000 photo-like JPEG
//   progresiva8800 each pa*.jpg an 8 800 x 8 800 photo-like progressive JPEG (about as
//               large as the decoder's memory budget admits), ten scans
//   cabecera65500 each pa*.jpg a small file whose header claims 65 500 x 65 500
//   escaneos10800 each pa*.jpg a 100 KB greyscale progressive file whose header claims
//               10 800 x 10 800 and that holds 10 000 empty scans
//   escaneos8000 the same in 10 KB: 8 000 x 8 000 and 1 000 empty scans
//   aritmetica500 each pa*.jpg a 330 KB greyscale progressive arithmetic-coded picture of
//               1 592 x 1 592 whose every AC coefficient is nonzero, of 500 scans: 498
//               refinements of all 63 AC coefficients, each deciding every coefficient again
//   aritmetica501 the same with 501 scans
// Each child also times one load (decode or refusal) of pa1.jpg on a chart of the same size
// before its climograms (ms_decode).
// The big files are made at start in a temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "classifier/app/crear_climograma.h"
#include "classifier/app/tchart.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "support/picture_maker.h"

namespace fs = std::filesystem;

namespace {

fs::path gCarpeta;

// What one child reports back through its pipe.
struct Medida {
  long picoKb = 0;          // VmHWM at the end
  double msDecode = 0;      // one decode or refusal of pa1.jpg
  double msPrimeros = 0;    // per climogram, the first three (pictures decoded)
  double msSiguientes = 0;  // per climogram, the next twenty (pictures cached)
  int errores = 0;          // climograms that raised
};

long PicoKb() {
  std::ifstream status("/proc/self/status");
  std::string linea;
  while (std::getline(status, linea))
    if (linea.rfind("VmHWM:", 0) == 0) return std::stol(linea.substr(6));
  return -1;
}

core::Estacion EstacionDe(int i) {
  core::Estacion e;
  e.NumeroEstacion = 8000 + i;
  e.NombreEstacion = "ZARAGOZA AEROPUERTO";
  for (int k = 0; k < 12; ++k) {
    e.Temperaturas[static_cast<std::size_t>(k)] = 6.0 + 19.0 * std::sin((k + i % 3) * 0.52);
    e.Precipitaciones[static_cast<std::size_t>(k)] = 20.0 + 15.0 * ((k * 7 + i) % 5);
  }
  return e;
}

// The child: a run of climograms in `carpeta`, the draws given by `sorteos`.
Medida Corrida(const fs::path& carpeta, bool conFondos) {
  Medida m;
  fs::current_path(carpeta);
  int argc = 1;
  char nombre[] = "bench_fondos";
  char* argv[] = {nombre, nullptr};
  QApplication app(argc, argv);
  TChart chart;
  chart.setGeometry(456, 120, 594, 457);
  if (conFondos) {  // on a chart of its own, so that the runs below decode as before
    TChart otro;
    otro.setGeometry(chart.geometry());
    otro.Picture();  // laid out first: the load alone is timed
    const auto t0 = std::chrono::steady_clock::now();
    try {
      otro.LoadBackImage("pa1.jpg");
    } catch (const std::exception&) {
    }
    m.msDecode = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  plat::TextWriter page("resul2.htm");
  auto climogramas = [&](int desde, int hasta) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = desde; i < hasta; ++i) {
      const int r = conFondos ? 5 + 10 * (i % 3) : 0;  // pa1, pa2, pa3 in turn
      plat::SetRandomForTesting([r](int) { return r; });
      try {
        CrearClimograma(chart, EstacionDe(i), "BSk (w) ", page);
      } catch (const std::exception&) {
        ++m.errores;
      }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / (hasta - desde);
  };
  m.msPrimeros = climogramas(0, 3);
  m.msSiguientes = climogramas(3, 23);
  page.Close();
  m.picoKb = PicoKb();
  return m;
}

Medida EnHijo(const fs::path& carpeta, bool conFondos) {
  int tubo[2];
  if (::pipe(tubo) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tubo[0]);
    // A guard for the machine: a decoder that believes a forged header gets bad_alloc
    // at 8 GB instead of taking the machine's memory.
    const rlimit limite{8ull << 30, 8ull << 30};
    ::setrlimit(RLIMIT_AS, &limite);
    Medida m;
    try {
      m = Corrida(carpeta, conFondos);
    } catch (...) {
      m.errores = -1;
    }
    if (::write(tubo[1], &m, sizeof m) != sizeof m) ::_exit(1);
    ::_exit(0);
  }
  ::close(tubo[1]);
  Medida m;
  m.errores = -2;  // the child died
  if (::read(tubo[0], &m, sizeof m) != sizeof m) m = Medida{0, 0, 0, 0, -2};
  ::close(tubo[0]);
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return m;
}

void BM_Fondos(benchmark::State& state, const std::string& caso) {
  Medida m;
  for (auto _ : state) m = EnHijo(gCarpeta / caso, caso != "sin_fondos");
  state.counters["pico_MB"] = static_cast<double>(m.picoKb) / 1024.0;
  state.counters["ms_decode"] = m.msDecode;
  state.counters["ms_primeros"] = m.msPrimeros;
  state.counters["ms_siguientes"] = m.msSiguientes;
  state.counters["errores"] = m.errores;
}
BENCHMARK_CAPTURE(BM_Fondos, sin_fondos, std::string("sin_fondos"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, supplied, std::string("supplied"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, foto16000, std::string("foto16000"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, progresiva8800, std::string("progresiva8800"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, cabecera65500, std::string("cabecera65500"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, escaneos10800, std::string("escaneos10800"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, escaneos8000, std::string("escaneos8000"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, aritmetica500, std::string("aritmetica500"))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Fondos, aritmetica501, std::string("aritmetica501"))->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps each case's counters for the summary against the run without pictures.
class Informe : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      for (const auto& [clave, valor] : run.counters) medidas[run.benchmark_name()][clave] = valor.value;
    }
  }
  std::map<std::string, std::map<std::string, double>> medidas;
};

// A photo-like picture (smooth shading with a fine texture) written row by row, so that
// making it takes little memory (a progressive one holds its coefficients whole).
void EscribirFoto(const fs::path& path, int lado, bool progresiva = false) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(lado);
  c.image_height = static_cast<JDIMENSION>(lado);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  if (progresiva) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> fila(static_cast<std::size_t>(lado) * 3);
  std::uint32_t semilla = 12345;
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) {
      semilla = semilla * 1664525u + 1013904223u;
      const int ruido = static_cast<int>(semilla >> 28) - 8;
      const double u = static_cast<double>(x) / lado, v = static_cast<double>(y) / lado;
      JSAMPLE* p = &fila[3 * static_cast<std::size_t>(x)];
      p[0] = static_cast<JSAMPLE>(std::clamp(int(120 + 90 * std::sin(6 * u + 2 * v)) + ruido, 0, 255));
      p[1] = static_cast<JSAMPLE>(std::clamp(int(140 + 80 * std::cos(5 * v - 3 * u)) + ruido, 0, 255));
      p[2] = static_cast<JSAMPLE>(std::clamp(int(100 + 60 * std::sin(9 * u * v)) + ruido, 0, 255));
    }
    JSAMPROW row = fila.data();
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// A small file made whole in memory.
void Escribir(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// pa1.jpg ... pa10.jpg in `carpeta`, each a link to `origen` (one file on disk).
void Fondos(const fs::path& carpeta, const fs::path& origen) {
  for (int i = 1; i <= 10; ++i) fs::create_hard_link(origen, carpeta / ("pa" + std::to_string(i) + ".jpg"));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string plantilla = (fs::temp_directory_path() / "quarvel-fondos-XXXXXX").string();
  if (!::mkdtemp(plantilla.data())) return 1;
  gCarpeta = plantilla;
  for (const char* caso : {"sin_fondos", "supplied", "foto16000", "progresiva8800", "cabecera65500", "escaneos10800",
                           "escaneos8000", "aritmetica500", "aritmetica501"})
    fs::create_directory(gCarpeta / caso);
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "pa" + std::to_string(i) + ".jpg";
    fs::copy_file(fs::path(QUARVEL_SUPPLIED_DIR) / name, gCarpeta / "supplied" / name);
  }
  EscribirFoto(gCarpeta / "foto.jpg", 16000);
  Fondos(gCarpeta / "foto16000", gCarpeta / "foto.jpg");
  EscribirFoto(gCarpeta / "progresiva.jpg", 8800, true);
  Fondos(gCarpeta / "progresiva8800", gCarpeta / "progresiva.jpg");
  const auto gris = [](int, int) { return Rgb{128, 128, 128}; };
  Escribir(gCarpeta / "falsa.jpg", ForgeSize(MakeJpeg(64, 64, JpegKind::kBaseline, gris), 65500, 65500));
  Fondos(gCarpeta / "cabecera65500", gCarpeta / "falsa.jpg");
  Escribir(gCarpeta / "escaneos10800.jpg", ScanHeavyJpeg(10800, 10800, 10000));
  Fondos(gCarpeta / "escaneos10800", gCarpeta / "escaneos10800.jpg");
  Escribir(gCarpeta / "escaneos8000.jpg", ScanHeavyJpeg(8000, 8000, 1000));
  Fondos(gCarpeta / "escaneos8000", gCarpeta / "escaneos8000.jpg");
  for (const int escaneos : {500, 501}) {
    const std::string nombre = "aritmetica" + std::to_string(escaneos);
    Escribir(gCarpeta / (nombre + ".jpg"), RefinementScansJpeg(1592, escaneos, true));
    Fondos(gCarpeta / nombre, gCarpeta / (nombre + ".jpg"));
  }
  for (const char* nombre : {"foto.jpg", "progresiva.jpg", "escaneos10800.jpg", "escaneos8000.jpg", "aritmetica500.jpg",
                             "aritmetica501.jpg"})
    std::printf("%s: %.3f MB\n", nombre, static_cast<double>(fs::file_size(gCarpeta / nombre)) / 1e6);

  // A picture is kept decoded only once its file has been still for a moment: as in real
  // use, where the pictures were installed long before.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  const auto base = informe.medidas.find("BM_Fondos/sin_fondos/iterations:2");
  if (base != informe.medidas.end()) {
    std::printf("\n%-16s %9s %12s %10s %14s %9s %15s %9s\n", "case", "peak MB", "above base", "ms decode", "ms first 3",
                "ratio", "ms cached", "ratio");
    for (auto& [nombre, m] : informe.medidas) {
      auto& b = base->second;
      std::printf("%-16s %9.1f %12.1f %10.2f %14.2f %9.2f %15.2f %9.2f%s\n",
                  nombre.substr(10, nombre.find('/', 10) - 10).c_str(), m["pico_MB"], m["pico_MB"] - b["pico_MB"],
                  m["ms_decode"], m["ms_primeros"], m["ms_primeros"] / b["ms_primeros"], m["ms_siguientes"],
                  m["ms_siguientes"] / b["ms_siguientes"], m["errores"] != 0 ? "  (climograms failed)" : "");
    }
  }
  fs::remove_all(gCarpeta);
  benchmark::Shutdown();
  return 0;
}
