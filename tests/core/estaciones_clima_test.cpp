// Whole stations through CalcularEstacion, one or more per road of the tree. The expected
// formula and description of each were worked out from the classification tables by hand;
// the comment above each row gives the statistics that decide it (T mean/min/max in °C,
// P total in mm, W winter share in %, L dry limit in cm).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "classifier/core/clasificacion.h"
#include "tests/core/textos_clima.h"

namespace {

using namespace textos;
using Doce = std::array<double, 12>;

struct EstacionEsperada {
  const char* nombre;
  Doce temperaturas, precipitaciones;
  std::string formula, descripcion1, descripcion2;
};

// One station a row, laid out by hand.
// clang-format off
const EstacionEsperada kEstaciones[] = {
    // T 27/27/27, P 1200, Pmin 100, W 25: A, warm f; 56 + 108 > 150 sends the oscillation
    // text to Descripcion2.
    {"A_F", {27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27},
     {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
     "A  f i", Unir({kA, kFCalido}), std::string(kOscI)},
    // P 1545, Pmin 65, W 12.6: f (m).
    {"A_FM", {27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27},
     {65, 65, 65, 150, 150, 150, 150, 150, 150, 150, 150, 150},
     "A  f (m) i", Unir({kA, kFmCalido}), std::string(kOscI)},
    // P 900 < 1000: warm threshold above 60, P/T 33.3 (N 0), regime 1, Subtipo 1.
    {"A_PTCalido", {27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27},
     {0, 0, 0, 0, 100, 150, 200, 200, 150, 100, 0, 0},
     "A  w0(w) i", Unir({kA, kPT1N0, kOscI}), ""},
    // P 3000, threshold 60 - 2000/26 < 0.01, W 0: m (w), oscillation text before the rain text.
    {"A_MWOscilacionAntes", {26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26},
     {0, 0, 0, 100, 300, 500, 700, 600, 400, 250, 150, 0},
     "A  m (w) i", Unir({kA, kOscI, kVeranoMenor5}), ""},
    // T 21/19/23, P 2400, Pmin 60, W 7.5: A (C), threshold negative, m.
    {"AC_M", {19, 19.5, 20, 21, 22, 22.5, 23, 22.5, 22, 21, 20, 19.5},
     {60, 60, 60, 100, 200, 300, 400, 400, 300, 200, 120, 200},
     "A (C)  m i", Unir({kAC, kMCalido}), std::string(kOscI)},
    // P 700, regime 2, W 8.6 (Subtipo 4), P/T 33.3: warm twin's capital "Con".
    {"AC_PTCalidoSubtipo4", {19, 19.5, 20, 21, 22, 22.5, 23, 22.5, 22, 21, 20, 19.5},
     {20, 20, 20, 60, 80, 100, 100, 100, 80, 60, 40, 20},
     "A (C)  x'(w0) i", Unir({kAC, kPT4N0Calido}), std::string(kOscI)},
    // T 20/14/26, P 1350, Pmin 50, W 11.1: (A) Ca (160 characters), (fm), oscillation 12.
    {"ACa_FM", {14, 15, 17, 20, 23, 25, 26, 25, 23, 20, 17, 15},
     {50, 50, 50, 100, 150, 200, 200, 200, 150, 100, 50, 50},
     "(A) Ca  (fm) ( e)", std::string(kACa), Unir({kFm, kOscE})},
    // T 19/16/22 (warmest exactly 22), P 960, W 25: (A) Cb, (f), oscillation 6.
    {"ACb_F", {16, 16.75, 17.5, 19, 20.5, 21.25, 22, 21.25, 20.5, 19, 17.5, 16.75},
     {80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80},
     "(A) Cb  (f) ( i')", std::string(kACb), Unir({kF, kOscIp})},
    // T 15/6/24, P 700, wettest December 105 against 5: regime 3, W 38.6 (Subtipo 7); temperate
    // threshold 33.5 >= 5 sends it to P/T.
    {"Ca_S", {6, 7.5, 10.5, 15, 19.5, 22.5, 24, 22.5, 19.5, 15, 10.5, 7.5},
     {100, 90, 80, 60, 40, 20, 5, 10, 30, 70, 90, 105},
     "Ca  s  ( e')", Unir({kCa, kSeco7, kOscEp}), ""},
    // T 14/8/20, P 2060, Pmin 10, W 1.5: (m) (w); the rain text comes after the oscillation
    // text, when Descripcion1 already holds 156.
    {"Cb_MWOscilacionAntes", {8, 9, 11, 14, 17, 19, 20, 19, 17, 14, 11, 9},
     {10, 10, 10, 100, 200, 300, 400, 400, 300, 200, 100, 30},
     "Cb  (m) (w) ( e)", Unir({kCb, kOscE}), std::string(kVeranoMenor5)},
    // P 600, Pmin 0, W 16.7 (Subtipo 3), threshold 36.8, P/T 42.9 (N 0).
    {"Cb_PTSubtipo3", {8, 9, 11, 14, 17, 19, 20, 19, 17, 14, 11, 9},
     {40, 30, 30, 10, 40, 90, 130, 110, 60, 30, 30, 0},
     "Cb  (w0)(x') ( e)", Unir({kCb, kPT3N0}), std::string(kOscE)},
    // T 7/1/13, three months above 10: Cc (175 characters), so the rest goes to Descripcion2.
    {"Cc_F", {1, 2, 4, 7, 10, 12, 13, 12, 10, 7, 4, 2},
     {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
     "Cc  (f) ( e)", std::string(kCc), Unir({kF, kOscE})},
    // T 12/6/18, seven months above 10: C(b') with no blank after it.
    {"CbPrima_FM", {6, 7, 9, 12, 15, 17, 18, 17, 15, 12, 9, 7},
     {45, 45, 45, 80, 100, 120, 120, 120, 100, 80, 60, 45},
     "C(b') (fm) ( e)", std::string(kCbp), Unir({kFm, kOscE})},
    // T mean exactly 5 is no E(T): humid, temperate group, EF.
    {"EF_F", {-1, 0, 2, 5, 8, 10, 11, 10, 8, 5, 2, 0},
     {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
     "EF  (f) ( e)", Unir({kEF, kF}), std::string(kOscE)},
    // T 3/1/5: E(T)C, P/T 200, Subtipo 5.
    {"ETC_X", {1, 1.5, 2, 3, 4, 4.5, 5, 4.5, 4, 3, 2, 1.5},
     {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
     " E(T)C x' i", Unir({kETC, kSeco5}), std::string(kOscI)},
    // T 2/-4/8: E(T), P 90, regime 1, W 0, P/T 45 (N 1).
    {"ET_W1", {-4, -3, -1, 2, 5, 7, 8, 7, 5, 2, -1, -3},
     {0, 0, 0, 10, 10, 15, 20, 15, 10, 10, 0, 0},
     " E(T) (w1)(w) ( e)", Unir({kET, kPT1N1}), std::string(kOscE)},
    // T 1/-2/6 with the warmest month in April: E(T) and Ganges.
    {"ET_Ganges", {-2, 0, 2, 6, 4, 3, 2, 1, 0, -1, -1, -2},
     {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
     " E(T) x' ( e) g", Unir({kET, kSeco5}), Unir({kOscE, kGanges})},
    // T -20/-26/-14: E(F), negative P/T, Subtipo 5; no text of its own.
    {"EFHelado_X", {-26, -25, -23, -20, -17, -15, -14, -15, -17, -20, -23, -25},
     {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
     "E(F)  x' ( e)", Unir({kSeco5, kOscE}), ""},
    // Same temperatures, summer rains with W 0: two blanks between "E(F)" and "(w0)".
    {"EFHelado_W0", {-26, -25, -23, -20, -17, -15, -14, -15, -17, -20, -23, -25},
     {0, 0, 0, 5, 10, 20, 30, 20, 10, 5, 0, 0},
     "E(F)  (w0)(w) ( e)", Unir({kPT1N0, kOscE}), ""},
    // T 6/-10/20, five months above 10, regime 2: D b f, oscillation 30.
    {"Db_F", {-10, -7, -1, 5, 12, 16, 20, 17, 13, 6, 0, 1},
     {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
     "D b f ( e')", std::string(kOscEp), ""},
    // T -14.2/-45/16, regime 1, W 6.7, L -0.33: humid, D d w.
    {"Dd_W", {-45, -42, -30, -12, 2, 12, 16, 12, 2, -14, -30, -41},
     {5, 5, 5, 10, 20, 40, 60, 40, 20, 10, 5, 5},
     "D d w ( e')", std::string(kOscEp), ""},
    // T -2.3/-20/14, three months above 10, wettest January and December 60 against 10.
    {"Dc_F", {-20, -18, -10, -2, 5, 11, 14, 12, 6, -1, -8, -17},
     {60, 50, 40, 30, 20, 10, 10, 10, 20, 30, 40, 60},
     "D c f ( e')", std::string(kOscEp), ""},
    // T 27/25/29, P 600, regime 1, W 0, L 82: semi-dry, P/T 22.2: BS0.
    {"BS0_HPrima", {25, 25.5, 26, 27, 28, 28.5, 29, 28.5, 28, 27, 26, 25.5},
     {0, 0, 0, 0, 50, 100, 150, 150, 100, 50, 0, 0},
     "BS0 (h') w (w) i", Unir({kArido, kSecoHp, kSeco1}), std::string(kOscI)},
    // T 20/14/26, P 500, W 3, L 68: semi-dry, P/T 25: BS1.
    {"BS1_H", {14, 15, 17, 20, 23, 25, 26, 25, 23, 20, 17, 15},
     {5, 5, 5, 10, 40, 80, 120, 120, 80, 20, 10, 5},
     "BS1 h w (w) ( e)", Unir({kSemiarido, kSecoH, kSeco1}), std::string(kOscE)},
    // T 10, P 180, regime 3, W 50, L 20: 13 + 139 = 152, so the rain text goes to Descripcion2.
    {"BS0_KComillas152", {4, 5, 7, 10, 13, 15, 16, 15, 13, 10, 7, 5},
     {40, 30, 20, 10, 5, 2, 0, 2, 5, 10, 20, 36},
     "BS0 k\" s  ( e)", Unir({kArido, kSecoKq}), Unir({kSeco7, kOscE})},
    // Same temperatures, P 80 < half of L: BW; 139 leaves room for the rain text, and
    // " Clima muy seco;" comes in front at the end.
    {"BW_KComillas139", {4, 5, 7, 10, 13, 15, 16, 15, 13, 10, 7, 5},
     {20, 15, 10, 5, 2, 0, 0, 0, 2, 5, 10, 11},
     "BW  k\" s  ( e)", Unir({kMuySeco, kSecoKq, kSeco7}), std::string(kOscE)},
    // T 25/16/34, P 50: BW (h') h.
    {"BW_HPrimaH", {16, 17.5, 20.5, 25, 29.5, 32.5, 34, 32.5, 29.5, 25, 20.5, 17.5},
     {0, 0, 0, 0, 5, 10, 20, 10, 5, 0, 0, 0},
     "BW  (h') h  w (w) ( e')", Unir({kMuySeco, kSecoHpH, kSeco1}), std::string(kOscEp)},
    // T 13/-5/30, P 400, W 3, L 54: semi-dry through the D group; BS1 right before the D,
    // the oscillation twice.
    {"BS1_DOscilacionDoble", {-5, 0, 8, 14, 20, 26, 30, 28, 20, 12, 2, 1},
     {4, 4, 4, 10, 40, 80, 110, 90, 30, 16, 8, 4},
     "BS1D a w ( e') w (w) ( e')", Unir({kSemiarido, kOscEp, kSeco1}), std::string(kOscEp)},
    // T 14/-4/28 warmest in May, P 40: very dry through the D group, oscillation and Ganges twice.
    {"BW_DGangesDoble", {-4, 2, 10, 20, 28, 26, 24, 22, 18, 12, 6, 4},
     {0, 0, 0, 2, 4, 8, 10, 8, 4, 2, 1, 1},
     "BW D a w ( e') g w (w) ( e') g", Unir({kMuySeco, kOscEp, kGanges, kSeco1}),
     Unir({kOscEp, kGanges})},
    // T 15/9/23 warmest in May, oscillation exactly 14, P 270, regime 2, W 11.1, L 44.
    {"BS0_KGanges", {9, 13, 17, 21, 23, 19, 15, 13, 13, 13, 13, 11},
     {10, 10, 10, 20, 30, 40, 40, 40, 30, 20, 10, 10},
     "BS0 k x'(w) ( e) g", Unir({kArido, kSecoK}), Unir({kSeco4, kOscE, kGanges})},
    // T 15/13/17, P 260, regime 1, W 11.5 (Subtipo 3), L 51, P/10 26 >= 25.5.
    {"BS0_KPrima", {13, 13.5, 14, 15, 16, 16.5, 17, 16.5, 16, 15, 14, 13.5},
     {10, 10, 10, 5, 20, 40, 60, 50, 30, 20, 5, 0},
     "BS0 k' w(x') i", Unir({kArido, kSecoKp}), Unir({kSeco3, kOscI})},
    // T 21/19/23, P 300, wettest December 70 against 5, W 20 (Subtipo 6), L 42.
    {"BS0_HPrimaParentesis", {19, 19.5, 20, 21, 22, 22.5, 23, 22.5, 22, 21, 20, 19.5},
     {30, 20, 10, 5, 5, 5, 5, 10, 30, 50, 60, 70},
     "BS0 h'(h) s (x') i", Unir({kArido, kSecoHpar, kSeco6}), std::string(kOscI)},
    // T 28/26/30, P 660, W 25 (Subtipo 5), L 70, P/T 23.6: BS1.
    {"BS1_HPrima_X", {26, 26.5, 27, 28, 29, 29.5, 30, 29.5, 29, 28, 27, 26.5},
     {55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55},
     "BS1 (h') x' i", Unir({kSemiarido, kSecoHp, kSeco5}), std::string(kOscI)},
    // T 24/18/30, P 580, driest 0, W 5.2 (Subtipo 2), L 76: everything fits in Descripcion1.
    {"BS1_HPrimaH_W", {18, 19, 21, 24, 27, 29, 30, 29, 27, 24, 21, 19},
     {10, 10, 10, 20, 60, 100, 140, 120, 60, 30, 20, 0},
     "BS1 (h') h  w ( e)", Unir({kSemiarido, kSecoHpH, kSeco2, kOscE}), ""},
};
// clang-format on

TEST(EstacionesClimaTest, FormulaYDescripcionDeCadaCamino) {
  core::ResultadoClima r;  // reused, as the run does
  const char *formula = nullptr, *d1 = nullptr, *d2 = nullptr;
  for (const EstacionEsperada& esperada : kEstaciones) {
    SCOPED_TRACE(esperada.nombre);
    core::Estacion estacion;
    std::copy(esperada.temperaturas.begin(), esperada.temperaturas.end(), estacion.Temperaturas.begin());
    std::copy(esperada.precipitaciones.begin(), esperada.precipitaciones.end(), estacion.Precipitaciones.begin());
    core::CalcularEstacion(estacion, r);
    EXPECT_EQ(r.FormulaClima, esperada.formula);
    EXPECT_EQ(r.Descripcion1, esperada.descripcion1);
    EXPECT_EQ(r.Descripcion2, esperada.descripcion2);
    if (formula == nullptr) {
      formula = r.FormulaClima.data();
      d1 = r.Descripcion1.data();
      d2 = r.Descripcion2.data();
    }
  }
  // Room is taken at the first station; no later station grows the texts again.
  EXPECT_EQ(r.FormulaClima.data(), formula);
  EXPECT_EQ(r.Descripcion1.data(), d1);
  EXPECT_EQ(r.Descripcion2.data(), d2);
}

}  // namespace
