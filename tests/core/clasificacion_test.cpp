// The decision tree routine by routine: statistics set directly, one table per routine,
// each row named after the branch it takes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "classifier/core/clasificacion.h"
#include "platform/errors.h"
#include "tests/core/textos_clima.h"

namespace {

using namespace textos;
using Rutina = void (*)(const core::ContextoClima&);

// Neutral statistics: every test sets what its routine reads. Oscilacion 3 gives " i" and
// its 40-character text; July as the warmest month gives no Ganges letter.
core::EstadisticasEstacion Base() {
  // Each value is picked so that a routine reads a known, unremarkable case unless a row overrides
  // it. For example, PrecipAnual 1000 gives P / 10 = 100, above LimiteSeco 58, so ClasificarClima
  // takes the humid path. Subtipo 2 puts " w" and kSeco2 into the dry climates. MesesMayoresA10 6
  // with TempMaxima 20 gives Cb in the temperate routine.
  core::EstadisticasEstacion e;
  e.TempMedia = 15;
  e.TempMaxima = 20;
  e.TempMinima = 10;
  e.MesMasCalido = 7;
  e.PrecipAnual = 1000;
  e.PrecipMaxima = 100;
  e.PrecipMinima = 30;
  e.MesMasLluvioso = 7;
  e.PorcentajeInvernal = 8;
  e.MesesMayoresA10 = 6;
  e.Oscilacion = 3;
  e.Regimen = 1;
  e.Subtipo = 2;
  e.LimiteSeco = 58;
  e.MitadLimite = 29;
  return e;
}

// The statistics come by value, so each call works on its own copy. The result starts with only
// the given formula and first description, so whatever the routine appends is checked against a
// known prefix. The routine's output is read back from r after the call.
core::ResultadoClima Correr(Rutina rutina, core::EstadisticasEstacion e, std::string_view formula = {},
                            std::string_view descripcion1 = {}) {
  core::ResultadoClima r;
  r.FormulaClima = formula;
  r.Descripcion1 = descripcion1;
  rutina({e, r});
  return r;
}

// The tables that use this helper check only the leading letters a routine writes. The rain and
// oscillation letters that follow are left to the tables of their own routines.
bool Empieza(const std::string& texto, std::string_view inicio) { return texto.starts_with(inicio); }

// --- ClasificarClima ---------------------------------------------------------------------

TEST(ClasificarClimaTest, Caminos) {
  // The row that uses this limit expects humid when P / 10 is above it by less than one step. That
  // shows the test is a strict greater-than, evaluated on the doubles as they are.
  const double limite = 0x1.1000000000003p+6;       // 68 and three steps
  const double justoEncima = 0x1.5400000000004p+9;  // P / 10 above it by less than a step
  // `humedo` is the value EsHumedo must hold afterwards. `formula` is only a prefix of the result.
  // The rows pin the band edges: a mean of 0.5 or 4.9 gives E(T) whether humid or not, while -2
  // and 5 do not, and a warmest month of -0.5 gives E(F) but 0 does not.
  struct {
    const char* nombre;
    double media, maxima, anual, limite, mitad;
    bool humedo;
    std::string_view formula;
  } const filas[] = {
      {"ETConMuchaLluvia", 0.5, 20, 5000, 29, 14.5, true, " E(T) "},
      {"ETSinLluvia", 4.9, 20, 5, 100, 50, false, " E(T) "},
      {"MediaMenos2NoEsET", -2, -1, 100, 24, 12, false, "E(F) "},
      {"Media5NoEsET", 5, 20, 1000, 38, 19, true, "EF "},
      {"EFMaximaBajoCero", -10, -0.5, 300, 8, 4, true, "E(F) "},
      // Warmest month exactly 0 is no E(F); P / 10 equal to the half is semi-dry.
      {"Maxima0NoEsEF", -10, 0, 100, 20, 10, false, "BS0 k\""},
      {"IgualAlLimiteNoEsHumedo", 15, 20, 580, 58, 29, false, "BS1 k "},
      {"ApenasSobreElLimiteEsHumedo", 15, 20, justoEncima, limite, limite / 2, true, "Cb "},
      {"IgualAlLimiteExactoNoEsHumedo", 15, 20, 680, 68, 34, false, "BS1 k "},
      {"IgualALaMitadEsSemiseco", 15, 20, 290, 58, 29, false, "BS0 k "},
      {"BajoLaMitadEsMuySeco", 15, 20, 289.9, 58, 29, false, "BW  k "},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMedia = f.media;
    e.TempMaxima = f.maxima;
    e.PrecipAnual = f.anual;
    e.LimiteSeco = f.limite;
    e.MitadLimite = f.mitad;
    // The flag is preset to the opposite of the expected value, so a routine that leaves EsHumedo
    // untouched fails.
    e.EsHumedo = !f.humedo;
    core::ResultadoClima r;
    core::ClasificarClima({e, r});
    // The flag is checked on the local e, so ClasificarClima has to write EsHumedo back into the
    // statistics it was given.
    EXPECT_EQ(e.EsHumedo, f.humedo);
    EXPECT_TRUE(Empieza(r.FormulaClima, f.formula)) << r.FormulaClima;
  }
}

// The stale 200-byte Descripcion1 would push every new piece into Descripcion2. The exact
// expectations below therefore hold only if all three fields are emptied before the new formula is
// built.
TEST(ClasificarClimaTest, VaciaElResultadoDeLaEstacionAnterior) {
  core::EstadisticasEstacion e = Base();
  core::ResultadoClima r{"viejo", std::string(200, 'x'), "viejo"};
  core::ClasificarClima({e, r});
  // Humid (100 > 58), temperate; threshold 23.9 below the driest 30 mm, W 8.
  EXPECT_EQ(r.FormulaClima, "Cb  m (f) i");
  EXPECT_EQ(r.Descripcion1, Unir({kCb, kMf}));
  // The oscillation text lands in the second part: once Cb and (f) are in, the first part is past
  // 150 bytes (see AgregarDescripcionTest).
  EXPECT_EQ(r.Descripcion2, kOscI);
}

// --- Temperature groups ------------------------------------------------------------------

TEST(ClasificarHumedoTest, Filas) {
  // The rows follow the warm split: minimum 19 is A, but 18 falls to (A) C. A mean of 22 is still
  // A (C). A maximum of 6.5 goes to the cold E(T) routine, and a minimum of -3 goes to D.
  struct {
    const char* nombre;
    double media, minima, maxima;
    std::string_view formula, texto;
  } const filas[] = {
      {"CalidoA", 25, 19, 30, "A ", kA},
      {"SemicalidoAC", 21, 19, 24, "A (C) ", kAC},
      {"Media22EsAC", 22, 19, 24, "A (C) ", kAC},
      {"Minima18NoEsA", 23, 18, 28, "(A) Ca ", kACa},
      {"Maxima6_5VaAFrioET", 5.5, 1, 6.5, " E(T) ", kET},
      {"SemicalidoACa", 20, 10, 25, "(A) Ca ", kACa},
      {"Maxima22EsACb", 19, 10, 22, "(A) Cb ", kACb},
      {"Media18VaATemplado", 18, 10, 25, "Ca ", kCa},
      {"MinimaMenos3VaAD", 6, -3, 20, "D b w i", kOscI},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMedia = f.media;
    e.TempMinima = f.minima;
    e.TempMaxima = f.maxima;
    // Correr starts from an empty formula, so the prefix is exactly what ClasificarHumedo writes
    // first.
    const core::ResultadoClima r = Correr(core::ClasificarHumedo, e);
    EXPECT_TRUE(Empieza(r.FormulaClima, f.formula)) << r.FormulaClima;
    EXPECT_TRUE(Empieza(r.Descripcion1, f.texto)) << r.Descripcion1;
  }
}

// The warmest month decides a versus b, at 25 against 22. With a mean of 12, three months above 10
// give c and four give b'. A mean of 5 leaves the temperate letters for EF.
TEST(ClasificarTempladoTest, Filas) {
  struct {
    const char* nombre;
    double media, maxima;
    int mayoresA10;
    std::string_view formula, texto;
  } const filas[] = {
      {"Ca", 15, 25, 6, "Ca ", kCa},
      {"Maxima22EsCb", 15, 22, 6, "Cb ", kCb},
      {"Media12ConTresMesesEsCc", 12, 20, 3, "Cc ", kCc},
      {"CuatroMesesEsCbPrima", 12, 20, 4, "C(b') ", kCbp},
      {"Media5EsEF", 5, 20, 6, "EF ", kEF},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMedia = f.media;
    e.TempMaxima = f.maxima;
    // The row's int is narrowed explicitly to uint8_t when it is stored in the statistics.
    e.MesesMayoresA10 = static_cast<std::uint8_t>(f.mayoresA10);
    const core::ResultadoClima r = Correr(core::ClasificarTemplado, e);
    EXPECT_TRUE(Empieza(r.FormulaClima, f.formula)) << r.FormulaClima;
    EXPECT_TRUE(Empieza(r.Descripcion1, f.texto)) << r.Descripcion1;
  }
}

// The mean is fixed at 3, inside the E(T) band. E(T)C needs a minimum above 0 and a maximum below
// 6.5, so either edge value falls back to plain E(T).
TEST(ClasificarFrioETTest, Filas) {
  struct {
    const char* nombre;
    double minima, maxima;
    std::string_view formula, texto;
  } const filas[] = {
      {"ETC", 1, 6, " E(T)C ", kETC},
      {"Maxima6_5EsET", 1, 6.5, " E(T) ", kET},
      {"Minima0EsET", 0, 6, " E(T) ", kET},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMedia = 3;
    e.TempMinima = f.minima;
    e.TempMaxima = f.maxima;
    const core::ResultadoClima r = Correr(core::ClasificarFrioET, e);
    EXPECT_TRUE(Empieza(r.FormulaClima, f.formula)) << r.FormulaClima;
    EXPECT_TRUE(Empieza(r.Descripcion1, f.texto)) << r.Descripcion1;
  }
}

// The whole formula is compared: D, the temperature letter, the rain letter (w for regimen 1, f
// for 2 and 3) and " i". The descriptions show that only the oscillation text is written here. A
// minimum of -39 gives d. At -38, a maximum of 25 still gives a.
TEST(ClasificarDTest, Filas) {
  struct {
    const char* nombre;
    double minima, maxima;
    int mayoresA10, regimen;
    std::string_view formula;
  } const filas[] = {
      {"Dd", -39, 15, 3, 1, "D d w i"},
      {"MinimaMenos38NoEsDd", -38, 25, 3, 1, "D a w i"},
      {"Da", -10, 23, 5, 2, "D a f i"},
      {"DcRegimen3", -10, 20, 3, 3, "D c f i"},
      {"DbCuatroMeses", -10, 20, 4, 1, "D b w i"},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMinima = f.minima;
    e.TempMaxima = f.maxima;
    e.MesesMayoresA10 = static_cast<std::uint8_t>(f.mayoresA10);
    e.Regimen = static_cast<std::uint8_t>(f.regimen);
    const core::ResultadoClima r = Correr(core::ClasificarD, e);
    EXPECT_EQ(r.FormulaClima, f.formula);
    EXPECT_EQ(r.Descripcion1, kOscI);
    EXPECT_EQ(r.Descripcion2, "");
  }
}

// The routine appends to an existing "BW ", so each expected formula keeps that start. The rows
// pass through h', h' with h, h'(h), h, k', k and k", then the D branch.
TEST(ClasificarSecoTemperaturaTest, Filas) {
  struct {
    const char* nombre;
    double media, minima, maxima;
    std::string_view formula, texto;
  } const filas[] = {
      {"HPrima", 25, 19, 30, "BW  (h') w i", kSecoHp},
      {"Minima18EsHPrimaH", 25, 18, 30, "BW  (h') h  w i", kSecoHpH},
      {"Media22EsHPrimaParentesis", 22, 19, 25, "BW  h'(h) w i", kSecoHpar},
      {"H", 20, 18, 25, "BW  h w i", kSecoH},
      {"KPrima", 15, 10, 17.9, "BW  k' w i", kSecoKp},
      {"Maxima18EsK", 15, 10, 18, "BW  k w i", kSecoK},
      // D letters and the oscillation, then the rain letters and the oscillation again.
      {"MinimaMenos3VaAD", 15, -3, 30, "BW D a w i w i", kOscI},
      {"Media12EsKComillas", 12, 0, 20, "BW  k\" w i", kSecoKq},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMedia = f.media;
    e.TempMinima = f.minima;
    e.TempMaxima = f.maxima;
    const core::ResultadoClima r = Correr(core::ClasificarSecoTemperatura, e, "BW ");
    EXPECT_EQ(r.FormulaClima, f.formula);
    EXPECT_TRUE(Empieza(r.Descripcion1, f.texto)) << r.Descripcion1;
  }
}

// --- Rain letters of the humid climates --------------------------------------------------

struct FilaLluvia {
  // `seco` becomes PrecipMinima, `invernal` becomes PorcentajeInvernal and `subtipo` picks the
  // rain pattern that the P/T branch uses.
  const char* nombre;
  double anual, media, seco, invernal;
  int subtipo;
  std::string_view formula;
  std::string descripcion;
};

// The minimum temperature is shared by the whole table: 25 for the warm rows and 10 for the
// temperate ones. Every other field keeps the Base value, so Oscilacion 3 always ends the formula
// with " i".
void ProbarLluvias(Rutina rutina, std::initializer_list<FilaLluvia> filas, double minima) {
  for (const FilaLluvia& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.TempMinima = minima;
    e.PrecipAnual = f.anual;
    e.TempMedia = f.media;
    e.PrecipMinima = f.seco;
    e.PorcentajeInvernal = f.invernal;
    e.Subtipo = static_cast<std::uint8_t>(f.subtipo);
    const core::ResultadoClima r = Correr(rutina, e);
    EXPECT_EQ(r.FormulaClima, f.formula);
    EXPECT_EQ(r.Descripcion1, f.descripcion);
    EXPECT_EQ(r.Descripcion2, "");
  }
}

// The statistics are built once, outside the loop. Each row overwrites all three fields
// AgregarHumedad reads, so no earlier row leaks into a later one. A minimum of 19 takes the warm
// letters, but 18 does not.
TEST(AgregarHumedadTest, Filas) {
  core::EstadisticasEstacion e = Base();
  struct {
    const char* nombre;
    double minima, seco, invernal;
    std::string_view formula;
    std::string descripcion;
  } const filas[] = {
      {"Minima19EsCalido", 19, 70, 20, " f i", Unir({kFCalido, kOscI})},
      {"Minima18NoEsCalido", 18, 50, 10, " (fm) i", Unir({kFm, kOscI})},
      {"Invernal18EsF", 10, 50, 18, " (f) i", Unir({kF, kOscI})},
      {"Seco40VaATemplado", 10, 40, 8, " m (f) i", Unir({kMf, kOscI})},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    e.TempMinima = f.minima;
    e.PrecipMinima = f.seco;
    e.PorcentajeInvernal = f.invernal;
    const core::ResultadoClima r = Correr(core::AgregarHumedad, e);
    EXPECT_EQ(r.FormulaClima, f.formula);
    EXPECT_EQ(r.Descripcion1, f.descripcion);
  }
}

TEST(AgregarHumedadCalidoTest, Filas) {
  // The two values are adjacent doubles. 10.2 itself still gives m, while the next double up gives
  // m (f), so the comparison is made against 10.2 exactly.
  const double dobleDe10_2 = 10.2, siguiente = 10.200000000000001;
  ProbarLluvias(core::AgregarHumedadCalido,
                {
                    {"FInvernal18", 2000, 25, 61, 18, 2, " f i", Unir({kFCalido, kOscI})},
                    {"FmInvernalBajo18", 2000, 25, 61, 17.9, 2, " f (m) i", Unir({kFmCalido, kOscI})},
                    {"Seco60YUmbral60VaAPT", 1000, 25, 60, 3, 1, " w0(w) i", Unir({kPT1N0, kOscI})},
                    {"UmbralIgualAlSecoVaAPT", 1250, 25, 50, 3, 1, " w1(w) i", Unir({kPT1N1, kOscI})},
                    {"MenosDe1000VaAPT", 900, 25, 60, 7, 2, " w0 i", Unir({kPT2N0, kOscI})},
                    {"InvernalBajo5OscilacionAntes", 2500, 25, 10, 4.9, 1, " m (w) i", Unir({kOscI, kVeranoMenor5})},
                    {"Invernal5EsM", 2500, 25, 10, 5, 2, " m i", Unir({kMCalido, kOscI})},
                    {"DobleDe10_2EsM", 2500, 25, 10, dobleDe10_2, 2, " m i", Unir({kMCalido, kOscI})},
                    {"SiguienteA10_2EsMF", 2500, 25, 10, siguiente, 3, " m (f) i", Unir({kMf, kOscI})},
                },
                25);
}

TEST(AgregarHumedadTempladoTest, Filas) {
  const double dobleDe10_2 = 10.2, siguiente = 10.200000000000001;
  ProbarLluvias(core::AgregarHumedadTemplado,
                {
                    {"UmbralIgualAlSecoVaAPT", 1430, 15, 10, 3, 1, " (w2)(w) i", Unir({kPT1N2, kOscI})},
                    {"Anual1740NuncaVaAPT", 1740, 15, 0.01, 4, 1, " (m) (w) i", Unir({kOscI, kVeranoMenor5})},
                    {"Invernal5EsMF", 2000, 15, 10, 5, 2, " m (f) i", Unir({kMf, kOscI})},
                    {"DobleDe10_2EsMF", 2000, 15, 10, dobleDe10_2, 2, " m (f) i", Unir({kMf, kOscI})},
                    {"SiguienteA10_2EsMF2", 2000, 15, 10, siguiente, 3, " (m) (f) i", Unir({kMfTemplado, kOscI})},
                },
                10);
}

// --- Dry climates ------------------------------------------------------------------------

TEST(AgregarAridezTest, Filas) {
  // `antes` is the formula the routine starts from. A quotient of 458 / 20 = 22.9 is still arid
  // (BS0), while 460 / 20 = 23 is semi-arid (BS1). A negative mean, as in 300 / -5, counts as
  // arid. A formula already starting with BW gets no prefix. Before "D a w i" the prefix sits
  // directly against the D.
  struct {
    const char* nombre;
    std::string_view antes;
    double anual, media;
    std::string_view formula;
    std::string descripcion;
  } const filas[] = {
      {"ConBWSinPrefijo", "BW  h", 100, 20, "BW  h w i", Unir({kSeco2, kOscI})},
      {"Cociente22_9EsArido", " h", 458, 20, "BS0 h w i", Unir({kArido, kSeco2, kOscI})},
      {"CocienteSobre22_9EsSemiarido", " h", 460, 20, "BS1 h w i", Unir({kSemiarido, kSeco2, kOscI})},
      {"MediaNegativaEsArido", " k\"", 300, -5, "BS0 k\" w i", Unir({kArido, kSeco2, kOscI})},
      {"PrefijoPegadoALaD", "D a w i", 500, 13, "BS1D a w i w i", Unir({kSemiarido, kSeco2, kOscI})},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.PrecipAnual = f.anual;
    e.TempMedia = f.media;
    const core::ResultadoClima r = Correr(core::AgregarAridez, e, f.antes);
    EXPECT_EQ(r.FormulaClima, f.formula);
    EXPECT_EQ(r.Descripcion1, f.descripcion);
  }
}

// Subtypes 1 to 7 each give a fixed rain pattern and text. The base oscillation then always adds "
// i" and kOscI.
TEST(AgregarRegimenSecoTest, Filas) {
  struct {
    int subtipo;
    std::string_view letras, texto;
  } const filas[] = {
      {1, " w (w)", kSeco1}, {2, " w", kSeco2},      {3, " w(x')", kSeco3}, {4, " x'(w)", kSeco4},
      {5, " x'", kSeco5},    {6, " s (x')", kSeco6}, {7, " s ", kSeco7},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.subtipo);
    core::EstadisticasEstacion e = Base();
    e.Subtipo = static_cast<std::uint8_t>(f.subtipo);
    const core::ResultadoClima r = Correr(core::AgregarRegimenSeco, e);
    EXPECT_EQ(r.FormulaClima, std::string(f.letras) + " i");
    EXPECT_EQ(r.Descripcion1, Unir({f.texto, kOscI}));
  }
}

// --- Humidity degree by P/T --------------------------------------------------------------

struct FilaPT {
  const char* nombre;
  int subtipo;
  double anual, media;
  std::string_view letras, texto;
};

// Only Subtipo, PrecipAnual and TempMedia change. The expected letters always end with the base
// oscillation " i".
void ProbarPT(Rutina rutina, std::initializer_list<FilaPT> filas) {
  for (const FilaPT& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.Subtipo = static_cast<std::uint8_t>(f.subtipo);
    e.PrecipAnual = f.anual;
    e.TempMedia = f.media;
    const core::ResultadoClima r = Correr(rutina, e);
    EXPECT_EQ(r.FormulaClima, std::string(f.letras) + " i");
    EXPECT_EQ(r.Descripcion1, Unir({f.texto, kOscI}));
  }
}

// Q 40 gives N = 0, 50 gives N = 1, 60 gives N = 2.
TEST(AgregarHumedadPTTest, Filas) {
  // The rows at the end pin the cut points. 432 / 10 = 43.2 is still N0, but the next double above
  // it is N1. 55 is N1 and 55.3 is N2. A negative quotient, as in 500 / -10, is N0. Subtypes 5 to
  // 7 ignore N altogether.
  ProbarPT(core::AgregarHumedadPT, {
                                       {"S1N0", 1, 400, 10, " (w0)(w)", kPT1N0},
                                       {"S1N1", 1, 500, 10, " (w1)(w)", kPT1N1},
                                       {"S1N2", 1, 600, 10, " (w2)(w)", kPT1N2},
                                       {"S2N0", 2, 400, 10, " (w0)", kPT2N0},
                                       {"S2N1", 2, 500, 10, " (w1)", kPT2N1},
                                       {"S2N2", 2, 600, 10, " (w2)", kPT2N2},
                                       {"S3N0", 3, 400, 10, " (w0)(x')", kPT3N0},
                                       {"S3N1", 3, 500, 10, " (w1)(x')", kPT3N1},
                                       {"S3N2", 3, 600, 10, " (w2)(x')", kPT3N2},
                                       {"S4N0", 4, 400, 10, " (x')(w0)", kPT4N0},
                                       {"S4N1", 4, 500, 10, " (x')(w1)", kPT4N1},
                                       {"S4N2", 4, 600, 10, " (x')(w2)", kPT4N2},
                                       {"S5N0", 5, 400, 10, " x'", kSeco5},
                                       {"S5N2", 5, 600, 10, " x'", kSeco5},
                                       {"S6N0", 6, 400, 10, " s (x')", kSeco6},
                                       {"S6N2", 6, 600, 10, " s (x')", kSeco6},
                                       {"S7N1", 7, 500, 10, " s ", kSeco7},
                                       {"Cociente43_2EsN0", 1, 432, 10, " (w0)(w)", kPT1N0},
                                       {"DobleSobre432EsN1", 1, 432.00000000000006, 10, " (w1)(w)", kPT1N1},
                                       {"Cociente55EsN1", 1, 550, 10, " (w1)(w)", kPT1N1},
                                       {"Cociente55_3EsN2", 1, 553, 10, " (w2)(w)", kPT1N2},
                                       {"MediaNegativaEsN0", 1, 500, -10, " (w0)(w)", kPT1N0},
                                   });
}

TEST(AgregarHumedadPTCalidoTest, Filas) {
  // The warm variant writes the w-N letters without parentheses. It uses its own texts for S4 N0
  // and for S6 at N0 and N1. It treats 55.3 as still N1, so only the next double above 553 / 10
  // reaches N2.
  ProbarPT(core::AgregarHumedadPTCalido, {
                                             {"S1N0", 1, 400, 10, " w0(w)", kPT1N0},
                                             {"S1N1", 1, 500, 10, " w1(w)", kPT1N1},
                                             {"S1N2", 1, 600, 10, " w2(w)", kPT1N2},
                                             {"S2N0", 2, 400, 10, " w0", kPT2N0},
                                             {"S2N1", 2, 500, 10, " w1", kPT2N1},
                                             {"S2N2", 2, 600, 10, " w2", kPT2N2},
                                             {"S3N0", 3, 400, 10, " w0(x')", kPT3N0},
                                             {"S3N1", 3, 500, 10, " w1(x')", kPT3N1},
                                             {"S3N2", 3, 600, 10, " w2(x')", kPT3N2},
                                             {"S4N0", 4, 400, 10, " x'(w0)", kPT4N0Calido},
                                             {"S4N1", 4, 500, 10, " x'(w1)", kPT4N1},
                                             {"S4N2", 4, 600, 10, " x'(w2)", kPT4N2},
                                             {"S5N1", 5, 500, 10, " x'", kSeco5},
                                             {"S6N0", 6, 400, 10, " s (x')", kPT6Calido},
                                             {"S6N1", 6, 500, 10, " s (x')", kPT6Calido},
                                             {"S6N2", 6, 600, 10, " s (x')", kSeco6},
                                             {"S7N2", 7, 600, 10, " s ", kSeco7},
                                             {"Cociente43_2EsN0", 1, 432, 10, " w0(w)", kPT1N0},
                                             {"DobleSobre432EsN1", 1, 432.00000000000006, 10, " w1(w)", kPT1N1},
                                             {"Cociente55EsN1", 1, 550, 10, " w1(w)", kPT1N1},
                                             {"Cociente55_3EsN1", 1, 553, 10, " w1(w)", kPT1N1},
                                             {"DobleSobre553EsN2", 1, 553.00000000000011, 10, " w2(w)", kPT1N2},
                                         });
}

// With a mean of 0 the routine throws plat::EZeroDivide. The formula is left exactly as it was, so
// the division happens before any letter is appended.
TEST(AgregarHumedadPTTest, MediaCeroDivideEntreCeroSinAgregarNada) {
  core::EstadisticasEstacion e = Base();
  e.TempMedia = 0;
  core::ResultadoClima r{" E(T)", "", ""};
  try {
    core::AgregarHumedadPT({e, r});
    FAIL() << "no error";
  } catch (const plat::EZeroDivide& error) {
    EXPECT_STREQ(error.what(), "Floating point division by zero");
  }
  EXPECT_EQ(r.FormulaClima, " E(T)");
}

// --- Oscillation, Ganges march, description ----------------------------------------------

TEST(AgregarOscilacionTest, Bandas) {
  // The band edges are inclusive on the low side: 5 is still i, and only the next double above 5
  // is i'. 14 is e, and anything above 14 is e'.
  struct {
    const char* nombre;
    double oscilacion;
    std::string_view letras, texto;
  } const filas[] = {
      {"Cero", 0, " i", kOscI},
      {"Cinco", 5, " i", kOscI},
      {"SobreCinco", 5.0000000000000009, " ( i')", kOscIp},
      {"Siete", 7, " ( i')", kOscIp},
      {"Catorce", 14, " ( e)", kOscE},
      {"SobreCatorce", 14.000001, " ( e')", kOscEp},
  };
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::EstadisticasEstacion e = Base();
    e.Oscilacion = f.oscilacion;
    const core::ResultadoClima r = Correr(core::AgregarOscilacion, e);
    EXPECT_EQ(r.FormulaClima, f.letras);
    EXPECT_EQ(r.Descripcion1, f.texto);
  }
}

TEST(AgregarMarchaGangesTest, EneroAMayo) {
  // All twelve months are run so the test catches letters added outside January to May as well as
  // missing ones.
  for (int mes = 1; mes <= 12; ++mes) {
    SCOPED_TRACE(mes);
    core::EstadisticasEstacion e = Base();
    e.MesMasCalido = static_cast<std::uint8_t>(mes);
    const core::ResultadoClima r = Correr(core::AgregarMarchaGanges, e);
    EXPECT_EQ(r.FormulaClima, mes <= 5 ? " g" : "");
    EXPECT_EQ(r.Descripcion1, mes <= 5 ? kGanges : "");
  }
}

// The rule under test is that a piece goes into Descripcion1 while its length is at most 150
// bytes, even if the piece then overflows it. With 0 bytes the first part ends at 0 + 175 = 175,
// so kOscI goes to the second. With 151 bytes kCc already goes to Descripcion2.
TEST(AgregarDescripcionTest, CientoCincuentaCaracteres) {
  core::EstadisticasEstacion e = Base();
  struct {
    const char* nombre;
    std::size_t largo;
    bool enLaPrimera;
  } const filas[] = {{"Vacia", 0, true}, {"150", 150, true}, {"151", 151, false}};
  for (const auto& f : filas) {
    SCOPED_TRACE(f.nombre);
    core::ResultadoClima r{"", std::string(f.largo, 'x'), ""};
    core::AgregarDescripcion({e, r}, kCc);  // 175 characters: never split
    EXPECT_EQ(r.Descripcion1.size(), f.largo + (f.enLaPrimera ? kCc.size() : 0));
    EXPECT_EQ(r.Descripcion2, f.enLaPrimera ? "" : kCc);
    core::AgregarDescripcion({e, r}, kOscI);  // after the long piece everything goes on
    EXPECT_EQ(r.Descripcion2, f.enLaPrimera ? kOscI : Unir({kCc, kOscI}));
  }
}

// Each "\xF3" counts as one byte in std::string::size, so the 150-byte first part is still at the
// limit and not over it.
TEST(AgregarDescripcionTest, LosBytesCuentanNoLosCaracteresUtf8) {
  // 150 bytes of Windows-1252 with accents ("ó" is one byte): still room for one piece.
  core::EstadisticasEstacion e = Base();
  std::string d1;
  while (d1.size() < 150) d1 += "\xF3";  // ó
  core::ResultadoClima r{"", d1, ""};
  core::AgregarDescripcion({e, r}, kOscI);
  EXPECT_EQ(r.Descripcion1, d1 + std::string(kOscI));
}

// The arid text is put in front of a 160-byte Descripcion1 even though that part is past the
// limit. The pieces appended afterwards, kSeco2 and kOscI, still go to Descripcion2.
TEST(AgregarAridezTest, PrefijoDelanteAunqueLaPrimeraParteEsteLlena) {
  core::EstadisticasEstacion e = Base();
  e.PrecipAnual = 458;
  e.TempMedia = 20;
  const std::string larga(160, 'x');
  const core::ResultadoClima r = Correr(core::AgregarAridez, e, " h", larga);
  EXPECT_EQ(r.FormulaClima, "BS0 h w i");
  EXPECT_EQ(r.Descripcion1, Unir({kArido, larga}));
  EXPECT_EQ(r.Descripcion2, Unir({kSeco2, kOscI}));
}

}  // namespace
