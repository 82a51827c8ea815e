// What a block costs the picture decoder in each kind of scan, with the data that makes that
// kind slowest: the weights of the decoder's work bound (platform/jpeg.cpp). Each case is a
// 1 024 x 1 024 picture made from its coefficients with libjpeg (grey; YCbCr for the
// sequential scans), decoded at 1/8 as it is and with the scan measured written `veces`
// times instead of `base`; the difference, divided by the blocks of the added scans, is the
// cost of a block in that scan (ns_bloque), beside the bytes that each added scan brings a
// block (bytes_bloque). What the decode costs beyond its scans (the output pass, the set-up)
// is given per block of the picture (ns_fuera; dc_primero/vacio at 1/8 and 8/8), and the
// whole decode of a one-scan file per block (una_pasada, ns_todo). The summary gives each
// ns_bloque as a ratio to a block of a Huffman-coded sequential scan of full data.
// BM_Limite checks the weights: the same pictures with the scan measured repeated (up to 480
// times, up to 64 MB) decoded within the default bounds. The time until the decode ends or
// is refused ("ms at bound") is what the bound lets a file of that kind cost: about a
// second at most.
//   Data: lleno   every coefficient at the largest magnitude the coding lets libjpeg write,
//                 random signs and low bits (for a refinement: nonzero after the first pass)
//         fijo    the same magnitudes without the randomness (arithmetic coding then packs
//                 each decision into a fraction of a bit)
//         uno     every coefficient 1 or -1: the shortest Huffman codes, the most work a byte
//         nuevo   refinements only: every coefficient becomes nonzero in the scan measured
//         vacio   every coefficient zero
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/jpeg.h"
#include "support/picture_maker.h"

namespace {

constexpr int kLado = 1024;
constexpr int kBloques = (kLado / 8) * (kLado / 8);  // a component's

enum class Datos { kLleno, kFijo, kUno, kNuevo, kVacio };

struct Caso {
  const char* nombre;
  bool aritmetica;
  int componentes;
  std::vector<jpeg_scan_info> guion;
  int medido;  // the scan measured, from 0
  int base, veces;
  Datos datos;
  int escala = 1;  // decoded at escala/8
};

jpeg_scan_info Escaneo(int componente, int ss, int se, int ah, int al) { return {1, {componente}, ss, se, ah, al}; }

// The largest coefficient magnitudes libjpeg writes: Huffman coding takes AC values of ten
// bits and DC differences of eleven; arithmetic coding takes any JCOEF whose magnitude
// category its decoder reads (below 2^15).
int Coeficiente(const Caso& c, int componente, int bloque, int k) {
  if (c.datos == Datos::kVacio) return 0;
  if (c.datos == Datos::kNuevo) return k == 0 ? 0 : 1;           // zero after a first pass at Al 1
  if (c.datos == Datos::kUno) return (bloque + k) % 2 ? 1 : -1;  // the shortest codes: most work a byte
  std::uint32_t h = static_cast<std::uint32_t>((componente * 1'000'003 + bloque) * 64 + k) * 2'654'435'761u;
  h ^= h >> 15;
  if (c.datos == Datos::kFijo) h = 0x5555'5555u;
  if (k == 0) {
    const int dc = c.aritmetica ? 16383 : 1023;  // alternating: the largest differences
    return bloque % 2 ? dc : -dc;
  }
  const int tope = c.aritmetica ? 32767 : 1023;
  const int v = tope - static_cast<int>(h % 64) * 2 - 2;  // even, then the low bit at random
  return ((h >> 8) & 1 ? v + static_cast<int>((h >> 9) & 1) : -v - static_cast<int>((h >> 9) & 1));
}

std::string Imagen(const Caso& c, int veces) {
  CoefficientPicture p;
  p.width = p.height = kLado;
  p.components = c.componentes;
  p.arithmetic = c.aritmetica;
  p.scans = c.guion;
  p.coefficient = [&c](int componente, int bloque, int k) { return Coeficiente(c, componente, bloque, k); };
  return RepeatScan(MakeCoefficientJpeg(p), c.medido, veces);
}

double MsDecodificando(const std::string& jpeg, int escala) {
  plat::DecodeOptions sinLimites{kLado * escala / 8, kLado * escala / 8, plat::PixelOrder::kRgb, std::size_t{4} << 30};
  sinLimites.workBudget = std::numeric_limits<std::uint64_t>::max();
  sinLimites.stop = nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(
      plat::DecodeJpeg({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}, sinLimites));
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Escaneo(benchmark::State& state, const Caso& c) {
  const std::string pocos = Imagen(c, c.base), muchos = Imagen(c, c.veces);
  double msPocos = 0, msMuchos = 0;
  for (auto _ : state) {
    msPocos += MsDecodificando(pocos, c.escala);
    msMuchos += MsDecodificando(muchos, c.escala);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_todo"] = msPocos / n * 1e6 / (kBloques * c.componentes);
  if (c.veces == c.base) return;
  const double porBloque = (msMuchos - msPocos) / n * 1e6 / (c.veces - c.base) / kBloques;
  state.counters["ns_bloque"] = porBloque;
  state.counters["ns_fuera"] =
      c.base > 0 ? (msPocos / n * 1e6 - porBloque * c.base * kBloques) / (kBloques * c.componentes) : 0;
  state.counters["bytes_bloque"] = static_cast<double>(muchos.size() - pocos.size()) / (c.veces - c.base) / kBloques;
}

// Within the default bounds, at 1/8: milliseconds until decoded or refused.
void BM_Limite(benchmark::State& state, const Caso& c) {
  const std::size_t porEscaneo = Imagen(c, 2).size() - Imagen(c, 1).size();
  const int veces = static_cast<int>(std::clamp<std::size_t>((std::size_t{64} << 20) / porEscaneo, 2, 480));
  const std::string jpeg = Imagen(c, veces);
  bool rechazada = false;
  for (auto _ : state) {
    try {
      plat::DecodeJpeg({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}, {kLado / 8, kLado / 8});
    } catch (const plat::EJpegError&) {
      rechazada = true;
    }
  }
  state.counters["escaneos"] = veces;
  state.counters["rechazada"] = rechazada;
}

const jpeg_scan_info kDc = Escaneo(0, 0, 0, 0, 0);
const std::vector<Caso> kCasos = [] {
  std::vector<Caso> casos;
  for (const bool aritmetica : {false, true}) {
    const std::string cod = aritmetica ? "aritmetica/" : "huffman/";
    auto caso = [&](const std::string& nombre, int componentes, std::vector<jpeg_scan_info> guion, int medido, int base,
                    int veces, Datos datos, int escala = 1) {
      static std::vector<std::string> nombres;  // kept for the cases' lifetime
      nombres.reserve(64);
      nombres.push_back(cod + nombre);
      casos.push_back(
          {nombres.back().c_str(), aritmetica, componentes, std::move(guion), medido, base, veces, datos, escala});
    };
    const std::vector<jpeg_scan_info> secuencial = {Escaneo(0, 0, 63, 0, 0), Escaneo(1, 0, 63, 0, 0),
                                                    Escaneo(2, 0, 63, 0, 0)};
    const std::vector<jpeg_scan_info> acPrimero = {kDc, Escaneo(0, 1, 63, 0, 0)};
    const std::vector<jpeg_scan_info> acUno = {kDc, Escaneo(0, 1, 1, 0, 0), Escaneo(0, 2, 63, 0, 0)};
    const std::vector<jpeg_scan_info> acRefino = {kDc, Escaneo(0, 1, 63, 0, 1), Escaneo(0, 1, 63, 1, 0)};
    const std::vector<jpeg_scan_info> acRefinoUno = {kDc, Escaneo(0, 1, 63, 0, 1), Escaneo(0, 1, 1, 1, 0),
                                                     Escaneo(0, 2, 63, 1, 0)};
    const std::vector<jpeg_scan_info> dcRefino = {Escaneo(0, 0, 0, 0, 1), Escaneo(0, 0, 0, 1, 0)};
    for (const auto& [d, nombreDatos] : {std::pair{Datos::kLleno, "lleno"}, std::pair{Datos::kFijo, "fijo"},
                                         std::pair{Datos::kUno, "uno"}, std::pair{Datos::kVacio, "vacio"}}) {
      if (!aritmetica && d == Datos::kFijo) continue;  // Huffman codes fixed data at full length
      const std::string n = std::string("/") + nombreDatos;
      caso("secuencial" + n, 3, secuencial, 0, 1, 5, d);
      caso("dc_primero" + n, 1, {kDc}, 0, 1, 9, d);
      caso("dc_refino" + n, 1, dcRefino, 1, 1, 9, d);
      caso("ac_primero" + n, 1, acPrimero, 1, 1, 5, d);
      caso("ac_primero_1" + n, 1, acUno, 1, 1, 9, d);
      caso("ac_refino" + n, 1, acRefino, 2, 1, 5, d);
      caso("ac_refino_1" + n, 1, acRefinoUno, 2, 1, 9, d);
    }
    caso("ac_refino/nuevo", 1, acRefino, 2, 0, 1, Datos::kNuevo);
    for (const auto& [d, nombreDatos] :
         {std::pair{Datos::kLleno, "lleno"}, std::pair{Datos::kUno, "uno"}, std::pair{Datos::kVacio, "vacio"}})
      caso(std::string("una_pasada/") + nombreDatos, 3, {}, 0, 1, 1, d);
    caso("dc_primero/vacio/8_8", 1, {kDc}, 0, 1, 9, Datos::kVacio, 8);
  }
  return casos;
}();

}  // namespace

int main(int argc, char** argv) {
  for (const Caso& c : kCasos)
    benchmark::RegisterBenchmark((std::string("BM_Escaneo/") + c.nombre).c_str(), BM_Escaneo, c)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  for (const Caso& c : kCasos)
    if (c.veces > c.base && c.base > 0 && c.escala == 1)
      benchmark::RegisterBenchmark((std::string("BM_Limite/") + c.nombre).c_str(), BM_Limite, c)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  // Each case's cost of a block, and the time until its repeated file ended.
  struct Informe : benchmark::ConsoleReporter {
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& run : runs) {
        const std::string& nombre = run.run_name.function_name;
        if (run.counters.count("ns_bloque")) ns[nombre.substr(nombre.find('/') + 1)] = run.counters.at("ns_bloque");
        if (run.counters.count("rechazada"))
          limite[nombre.substr(nombre.find('/') + 1)] = {run.GetAdjustedRealTime(), run.counters.at("rechazada") > 0};
      }
    }
    std::map<std::string, double> ns;
    std::map<std::string, std::pair<double, bool>> limite;
  } informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  const auto secuencial = informe.ns.find("huffman/secuencial/lleno");
  const double base = secuencial != informe.ns.end() ? secuencial->second : 0;
  std::map<std::string, int> nombres;
  for (const auto& [nombre, ns] : informe.ns) nombres[nombre];
  for (const auto& [nombre, limite] : informe.limite) nombres[nombre];
  std::printf("\n%-32s %10s %9s %12s\n", "case", "ns a block", "ratio", "ms at bound");
  for (const auto& [nombre, _] : nombres) {
    const auto ns = informe.ns.find(nombre);
    const auto limite = informe.limite.find(nombre);
    if (ns != informe.ns.end())
      std::printf("%-32s %10.1f %9.2f", nombre.c_str(), ns->second, base > 0 ? ns->second / base : 0.0);
    else
      std::printf("%-32s %10s %9s", nombre.c_str(), "", "");
    if (limite != informe.limite.end())
      std::printf(" %12.1f %s", limite->second.first, limite->second.second ? "refused" : "decoded");
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
