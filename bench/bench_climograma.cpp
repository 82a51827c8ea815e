// One climogram (CrearClimograma: fill, draw, BMP write and read, JPEG encode, delete,
// link line) against the libjpeg encode of the same image alone, on the offscreen
// platform, in a working folder that holds nothing else and in one that holds 50 000
// other files. Prints the time per climogram as a ratio to the encode, and the full
// folder's time as a ratio to the empty one's (each new file's name is looked up
// case-insensitively in the folder, which must not cost more as the folder fills).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/tiempos.h"
#include "classifier/app/crear_climograma.h"
#include "classifier/app/tchart.h"
#include "platform/bmp.h"
#include "platform/jpeg.h"
#include "platform/random.h"
#include "platform/text_file.h"

namespace {

TChart* gChart = nullptr;
plat::TextWriter* gPage = nullptr;

core::Estacion Estacion_(int i) {
  core::Estacion e;
  e.NumeroEstacion = 8000 + i % 50;
  e.NombreEstacion = "ZARAGOZA AEROPUERTO";
  for (int k = 0; k < 12; ++k) {
    e.Temperaturas[static_cast<std::size_t>(k)] = 6.0 + 19.0 * std::sin((k + i % 3) * 0.52);
    e.Precipitaciones[static_cast<std::size_t>(k)] = 20.0 + 15.0 * ((k * 7 + i) % 5);
  }
  return e;
}

// Makes the working folder hold exactly `count` files besides the climogram's own.
void OtrosFicheros(int count) {
  static int held = 0;
  for (; held < count; ++held) {
    char name[32];
    std::snprintf(name, sizeof name, "otro%05d.dat", held);
    if (std::FILE* f = std::fopen(name, "wb")) std::fclose(f);
  }
  for (; held > count; --held) {
    char name[32];
    std::snprintf(name, sizeof name, "otro%05d.dat", held - 1);
    std::remove(name);
  }
}

// The argument is the number of other files in the working folder.
void BM_CrearClimograma(benchmark::State& state) {
  OtrosFicheros(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) CrearClimograma(*gChart, Estacion_(i++), "BSk (w) ", *gPage);
}
BENCHMARK(BM_CrearClimograma)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond);

// The chart drawn again after a change (no files): the share of QCustomPlot.
void BM_DibujarGrafico(benchmark::State& state) {
  for (auto _ : state) {
    gChart->ClearTitle();
    gChart->AddTitleLine("CLIMOGRAMA");
    benchmark::DoNotOptimize(gChart->Picture().constBits());
  }
}
BENCHMARK(BM_DibujarGrafico)->Unit(benchmark::kMillisecond);

// The baseline: libjpeg encoding the same 24-bit image into a file, nothing else.
void BM_CodificarJpegSolo(benchmark::State& state) {
  gChart->SaveToBitmapFile("base.bmp");
  plat::Bitmap24 bmp;
  bmp.LoadFromFile("base.bmp");
  const plat::RowSource rows{bmp.Row(0), -bmp.Stride(), bmp.Width(), bmp.Height(), plat::PixelOrder::kBgr};
  for (auto _ : state) plat::SaveJpegFile("solo.jpg", rows);
}
BENCHMARK(BM_CodificarJpegSolo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  std::string carpeta = (std::filesystem::temp_directory_path() / "quarvel-bench-XXXXXX").string();
  if (!::mkdtemp(carpeta.data())) return 1;
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "pa" + std::to_string(i) + ".jpg";
    std::filesystem::copy_file(std::filesystem::path(QUARVEL_SUPPLIED_DIR) / name,
                               std::filesystem::path(carpeta) / name);
  }
  // A picture is kept decoded only once its file has been still for a moment: as in real
  // use, where the pictures were installed long before.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto inicio = std::filesystem::current_path();
  std::filesystem::current_path(carpeta);
  {
    TChart chart;
    chart.setGeometry(456, 120, 594, 457);
    plat::TextWriter page("resul2.htm");
    gChart = &chart;
    gPage = &page;
    plat::Randomize();
    // Every picture decoded and stretched once, as after the first stations of a run.
    for (int r = 1; r < 100; r += 10) {
      plat::SetRandomForTesting([r](int) { return r; });
      CrearClimograma(chart, Estacion_(r), "BSk (w) ", page);
    }
    plat::SetRandomForTesting(nullptr);

    TiemposPorIteracion informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    const double solo = informe.ms["BM_CodificarJpegSolo"];
    const double climograma = informe.ms["BM_CrearClimograma/0"];
    const double lleno = informe.ms["BM_CrearClimograma/50000"];
    if (solo > 0 && climograma > 0)
      std::printf("\nclimogram %.3f ms, JPEG encode alone %.3f ms: ratio %.2f\n", climograma, solo, climograma / solo);
    if (climograma > 0 && lleno > 0)
      std::printf("climogram among 50 000 other files %.3f ms: ratio %.2f to the empty folder\n", lleno,
                  lleno / climograma);
    OtrosFicheros(0);
  }
  std::filesystem::current_path(inicio);
  std::filesystem::remove_all(carpeta);
  benchmark::Shutdown();
  return 0;
}
