// Peak memory of whole runs clicked on the window, each in a fresh process: bounded by the
// longest line, not by the size of the station file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "platform/random.h"
#include "tests/app/ventana_fixture.h"

namespace ventana {
namespace {

// The child writes the station file, clicks "&Calcular" and exits 0 when the run went
// through and its peak resident size rose less than `limite` bytes above the resident
// size before the click.
long ResidenteBytes() {
  long paginas = 0, residentes = 0;
  std::ifstream("/proc/self/statm") >> paginas >> residentes;
  return residentes * sysconf(_SC_PAGESIZE);
}
long PicoResidenteBytes() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss * 1024L;
}

constexpr long kMiB = 1024L * 1024L;
constexpr long kTamanoArchivo = 200 * kMiB;

// The station file: the header, `estacion`, comment lines up to `kTamanoArchivo` bytes,
// and one short station at the end. Written in blocks, so it takes well under a second.
void EscribirArchivoGrande(const std::string& estacion) {
  std::ofstream f(Datos() / "datos1.txt", std::ios::binary);
  f << kCabeceraDatos << "\r\n" << estacion << "\r\n";
  const std::string comentario = "/" + std::string(97, 'x') + "\r\n";  // 100 bytes
  std::string bloque;
  while (bloque.size() < kMiB) bloque += comentario;
  for (long escrito = static_cast<long>(estacion.size()); escrito < kTamanoArchivo;
       escrito += static_cast<long>(bloque.size()))
    f.write(bloque.data(), static_cast<std::streamsize>(bloque.size()));
  f << LineaEstacion("2") << "\r\n";
}

// AddressSanitizer: gcc defines __SANITIZE_ADDRESS__, clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kConSanitizador = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kConSanitizador = true;
#else
constexpr bool kConSanitizador = false;
#endif
#else
constexpr bool kConSanitizador = false;
#endif

class Memoria : public VentanaFixture {
 protected:
  void SetUp() override {
    // AddressSanitizer keeps freed memory in quarantine and pads every block.
    if (kConSanitizador) GTEST_SKIP() << "memory is not measured under AddressSanitizer";
    VentanaFixture::SetUp();
  }

  // `lista` checks the list's first line.
  void CorridaEnHijo(const std::string& estacion, long limite, std::function<bool(const std::string&)> lista,
                     bool climogramas = false) {
    EXPECT_EXIT(
        {
          EscribirArchivoGrande(estacion);
          plat::SetRandomForTesting([](int) { return 0; });  // the design background: no pa*.jpg
          form_->CB_climograma->setChecked(climogramas);
          const long antes = ResidenteBytes();
          Calcular();
          const long crecimiento = PicoResidenteBytes() - antes;
          const Lineas lineas = LineasLista(*form_);
          std::fprintf(stderr, "peak resident growth %ld MiB (limit %ld MiB), %zu errors, %zu list lines\n",
                       crecimiento / kMiB, limite / kMiB, errores_.size(), lineas.size());
          const bool bien = errores_.empty() && lineas.size() == 3 && lista(lineas[0]) && crecimiento < limite;
          std::fflush(stderr);
          std::_Exit(bien ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
};

// 2 million comment lines: the reader holds one block and one line at a time.
TEST_F(Memoria, LongFileTakesMemoryOfItsLinesOnly) {
  CorridaEnHijo(LineaEstacion("1"), 16 * kMiB, [](const std::string& l) { return l.ends_with(" * Estacion"); });
}

// One station line of 50 MiB: the run holds it a few times over (the line, the name, the
// result line), less than the 200 MiB file; the list shows its first 4096 characters. Its
// climogram adds the title line; laying out the whole title would take 40 times the line.
constexpr long kLinea = 50 * kMiB;
bool ListaCortada(const std::string& l) { return l.size() == 4097 && l.ends_with("nnn\x85"); }

TEST_F(Memoria, LongLineTakesMemoryOfThatLineOnly) {
  CorridaEnHijo(LineaEstacion("1", std::string(kLinea, 'n')), 4 * kLinea, ListaCortada);
}

TEST_F(Memoria, LongLineClimogramTakesMemoryOfThatLineOnly) {
  CorridaEnHijo(LineaEstacion("1", std::string(kLinea, 'n')), 6 * kLinea, ListaCortada, true);
}

}  // namespace
}  // namespace ventana

int main(int argc, char** argv) { return ventana::EjecutarPruebas(argc, argv); }
