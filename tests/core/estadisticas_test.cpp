// Station statistics: the monthly operations, the regime and limit rules, and the
// statistics of whole stations with their arithmetic errors.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "classifier/core/clasificacion.h"
#include "classifier/core/estadisticas.h"
#include "platform/errors.h"

namespace {

// Exercises the station statistics in three layers: the monthly operations on a twelve-month
// series, the rain regime and dry-limit rules on single numbers, and then whole stations through
// CalcularEstadisticas and CalcularEstacion. Each rule is a gtest value-parameterized table whose
// rows are named by their nombre field, and each table has a plain test beside it for the overflow
// case. Whole-station cases start from Datos, which fills the annual slot with -777 so the tests
// can check that the statistics overwrite it. The error table checks the exact text that each
// arithmetic failure reports through plat::EMathError.
core::SerieMensual Serie(std::initializer_list<double> doce, double anual = 0) {
  core::SerieMensual s{};
  int m = 0;
  for (double v : doce) s[m++] = v;
  // The annual slot is written apart from the twelve months; SerieMensual is value-initialised, so
  // any month not listed stays 0.
  s[core::kAnual] = anual;
  return s;
}

// --- Monthly operations ------------------------------------------------------------------

struct CasoMeses {
  const char* nombre;
  core::SerieMensual meses;
  double suma, promedio, maximo, minimo;
  int mesMaximo, mayoresA10;
};
// gtest calls this PrintTo to name a failing row, so a failure shows the case name instead of the
// struct's raw bytes.
void PrintTo(const CasoMeses& c, std::ostream* os) { *os << c.nombre; }

class MesesTest : public testing::TestWithParam<CasoMeses> {};

TEST_P(MesesTest, OperacionesMensuales) {
  const CasoMeses& c = GetParam();
  EXPECT_EQ(core::SumaMeses(c.meses), c.suma);
  EXPECT_EQ(core::PromedioMeses(c.meses), c.promedio);
  EXPECT_EQ(core::MaximoMeses(c.meses), c.maximo);
  EXPECT_EQ(core::MinimoMeses(c.meses), c.minimo);
  // Months count from 1, and on a tie the later month wins: in MaximoEnMayoYJunioTomaJunio, 20 in
  // May and June gives 6.
  EXPECT_EQ(core::MesDelMaximo(c.meses), c.mesMaximo);
  // The count is strictly above 10: in DiezExactoNoCuenta only 10.5 counts, so the result is 1.
  EXPECT_EQ(core::MesesMayoresA10(c.meses), c.mayoresA10);
}

// The name generator uses nombre as the test name, so every nombre must be a unique identifier.
// Expected means such as 95.0L / 12 are worked out in long double and rounded to double once,
// which matches the extended sum.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MesesTest,
    testing::Values(
        CasoMeses{"DoceIguales", Serie({15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}), 180, 15, 15, 15, 12, 12},
        CasoMeses{"MaximoEnMayoYJunioTomaJunio", Serie({1, 2, 3, 4, 20, 20, 5, 6, 7, 8, 9, 10}), 95, 95.0L / 12, 20, 1,
                  6, 2},
        CasoMeses{"DiezExactoNoCuenta", Serie({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10.5}), 120.5, 120.5L / 12,
                  10.5, 10, 12, 1},
        // Slot 13 holds a huge value: it takes part in nothing.
        CasoMeses{"Slot13Ignorado", Serie({-5, 0, 3, 8, 12, 16, 18, 17, 13, 9, 2, -3}, 1e300), 90, 7.5, 18, -5, 7, 5},
        // 1e16 + eleven 1s: a double sum would stay at 1e16.
        CasoMeses{"SumaExtendidaRedondeaUnaVez", Serie({1e16, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 10000000000000012.0,
                  10000000000000012.0L / 12, 1e16, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MesesTest, SumaFueraDelRangoDoble) {
  const core::SerieMensual s = Serie({1e308, 1e308, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // 1e308 + 1e308 is past the largest double (about 1.8e308), so the sum throws instead of
  // returning infinity.
  EXPECT_THROW(core::SumaMeses(s), plat::EOverflow);
  // The mean throws EOverflow too, because it is built on the same sum.
  EXPECT_THROW(core::PromedioMeses(s), plat::EOverflow);
}

// --- Rain regime -------------------------------------------------------------------------

struct CasoRegimen {
  const char* nombre;
  int mes;
  double maxima, minima;
  int regimen;
};
void PrintTo(const CasoRegimen& c, std::ostream* os) { *os << c.nombre; }

class RegimenTest : public testing::TestWithParam<CasoRegimen> {};

TEST_P(RegimenTest, RegimenLluvias) {
  const CasoRegimen& c = GetParam();
  // In May to October the regime is 1 when the wettest month holds at least ten times the driest,
  // and 2 otherwise; 150 against 15 is exactly ten times and still gives 1. In November to April
  // it is 3 when the wettest is more than three times the driest, so exactly 90 against 30 gives
  // 2.
  EXPECT_EQ(core::RegimenLluvias(static_cast<std::uint8_t>(c.mes), c.maxima, c.minima), c.regimen);
}

// 90.000000000000014 is the next double above 90, so it is just more than three times 30 and gives
// regime 3.
INSTANTIATE_TEST_SUITE_P(Tabla, RegimenTest,
                         testing::Values(CasoRegimen{"VeranoSecoCero", 7, 200, 0.01, 1},
                                         CasoRegimen{"InviernoSecoCero", 1, 50, 0.01, 3},
                                         CasoRegimen{"VeranoDiezVecesExacto", 7, 150, 15, 1},
                                         CasoRegimen{"VeranoMenosDeDiezVeces", 7, 149.9, 15, 2},
                                         CasoRegimen{"InviernoTresVecesExacto", 12, 90, 30, 2},
                                         CasoRegimen{"InviernoMasDeTresVeces", 12, 90.000000000000014, 30, 3},
                                         CasoRegimen{"AbrilComparaInvierno", 4, 90, 20, 3},
                                         CasoRegimen{"MayoComparaVerano", 5, 90, 20, 2},
                                         CasoRegimen{"OctubreComparaVerano", 10, 250, 20, 1},
                                         CasoRegimen{"NoviembreComparaInvierno", 11, 250, 20, 3}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- Dry limit and subtype ---------------------------------------------------------------

struct CasoLimite {
  const char* nombre;
  int regimen;
  double invernal, tempMedia;
  double limite, mitad;
  int subtipo;
};
void PrintTo(const CasoLimite& c, std::ostream* os) { *os << c.nombre; }

class LimiteTest : public testing::TestWithParam<CasoLimite> {};

TEST_P(LimiteTest, LimiteAridez) {
  const CasoLimite& c = GetParam();
  // The outputs start at -1 and 0, so the checks prove that LimiteAridez writes all three.
  double limite = -1, mitad = -1;
  std::uint8_t subtipo = 0;
  // From these rows with a mean of 20: regime 1 gives 2T + 28 = 68 up to a winter share of 10.2
  // and 2T + 21 = 61 above it. Regime 2 gives 2T + 14 = 54, and regime 3 gives 2T = 40. The half
  // is always limite / 2, and it goes negative with a negative mean.
  core::LimiteAridez(static_cast<std::uint8_t>(c.regimen), limite, mitad, c.invernal, c.tempMedia, subtipo);
  EXPECT_EQ(limite, c.limite);
  EXPECT_EQ(mitad, c.mitad);
  EXPECT_EQ(subtipo, c.subtipo);
}

// The subtype bounds seen here are 5 (1 at or below, then 2), 10.2 (3 above), 18 (4 at or below, 5
// above) and 36 (6 below, 7 from 36 on).
INSTANTIATE_TEST_SUITE_P(Tabla, LimiteTest,
                         testing::Values(CasoLimite{"Verano5Exacto", 1, 5, 20, 68, 34, 1},
                                         CasoLimite{"VeranoEntre5y10_2", 1, 7, 20, 68, 34, 2},
                                         // The double nearest 10.2 lies below the extended 10.2.
                                         CasoLimite{"VeranoDobleMasCercanoA10_2", 1, 10.2, 20, 68, 34, 2},
                                         CasoLimite{"VeranoDobleSiguienteA10_2", 1, 10.200000000000001, 20, 61, 30.5,
                                                    3},
                                         CasoLimite{"Intermedio18Exacto", 2, 18, 20, 54, 27, 4},
                                         CasoLimite{"IntermedioMasDe18", 2, 18.5, 20, 54, 27, 5},
                                         CasoLimite{"InviernoMenosDe36", 3, 35.9, 20, 40, 20, 6},
                                         CasoLimite{"Invierno36Exacto", 3, 36, 20, 40, 20, 7},
                                         CasoLimite{"InviernoMediaNegativa", 3, 50, -5, -10, -5, 7}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(LimiteTest, LimiteFueraDelRangoDoble) {
  double limite = 0, mitad = 0;
  std::uint8_t subtipo = 0;
  // With regime 1, 2 × 1.7e308 overflows before the 28 is added.
  EXPECT_THROW(core::LimiteAridez(1, limite, mitad, 0, 1.7e308, subtipo), plat::EOverflow);
}

// --- Statistics of whole stations --------------------------------------------------------

core::Estacion Datos(std::initializer_list<double> t, std::initializer_list<double> p) {
  core::Estacion e;
  // -777 in both annual slots is a marker; EstacionCompleta expects it to be replaced by the mean
  // and the total.
  e.Temperaturas = Serie(t, -777);
  e.Precipitaciones = Serie(p, -777);
  return e;
}

TEST(EstadisticasTest, EstacionCompleta) {
  core::Estacion est =
      Datos({-4, -2, 3, 8, 13, 17, 20, 19, 14, 9, 2, -1}, {30, 20, 0, 40, 60, 80, 120, 90, 50, 40, 30, 40});
  core::EstadisticasEstacion e;
  // EsHumedo starts as true so the test can show that CalcularEstadisticas clears it.
  e.EsHumedo = true;
  // For this station the temperatures add up to 98 and the rain to 600. January to March holds 50
  // mm, the warmest month minus the coldest is 20 - (-4) = 24, and five months are above 10 (13,
  // 17, 20, 19 and 14).
  core::CalcularEstadisticas(est, e);
  EXPECT_EQ(e.TempMedia, 8.1666666666666661);  // 98 / 12
  EXPECT_EQ(est.Temperaturas[core::kAnual], e.TempMedia);
  EXPECT_EQ(e.TempMaxima, 20);
  EXPECT_EQ(e.TempMinima, -4);
  EXPECT_EQ(e.MesMasCalido, 7);
  EXPECT_EQ(e.PrecipAnual, 600);
  EXPECT_EQ(est.Precipitaciones[core::kAnual], 600);
  EXPECT_EQ(e.PrecipMaxima, 120);
  EXPECT_EQ(e.PrecipMinima, 0.01);       // the driest month has 0 ...
  EXPECT_EQ(est.Precipitaciones[2], 0);  // ... and keeps it in the array
  EXPECT_EQ(e.MesMasLluvioso, 7);
  EXPECT_EQ(e.PorcentajeInvernal, static_cast<double>(50.0L / 600 * 100));
  EXPECT_EQ(e.MesesMayoresA10, 5);
  EXPECT_EQ(e.Oscilacion, 24);
  EXPECT_EQ(e.Regimen, 1);  // July 120 against 10 × 0.01
  EXPECT_EQ(e.Subtipo, 2);  // W 8.33
  EXPECT_EQ(e.LimiteSeco, static_cast<double>(2.0L * e.TempMedia + 28));
  EXPECT_EQ(e.MitadLimite, e.LimiteSeco / 2);
  EXPECT_FALSE(e.EsHumedo);  // left to the classification
}

TEST(EstadisticasTest, CeroNegativoEsCeroYMaximoRepetidoTomaElUltimo) {
  // Wettest in April and May alike: May (5), so the summer comparison applies.
  core::Estacion est =
      Datos({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 90, 90, -0.0, 10, 10, 10, 10, 10, 10});
  core::EstadisticasEstacion e;
  core::CalcularEstadisticas(est, e);
  EXPECT_EQ(e.PrecipMinima, 0.01);
  EXPECT_EQ(e.MesMasLluvioso, 5);
  EXPECT_EQ(e.Regimen, 1);
}

TEST(EstadisticasTest, PorcentajeInvernalEnElFiloDe10_2) {
  // January to March 102 of 1000 mm: the double nearest 10.2, below the extended 10.2.
  core::Estacion est =
      Datos({20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, {34, 34, 34, 50, 100, 150, 200, 200, 100, 98, 0, 0});
  core::EstadisticasEstacion e;
  core::CalcularEstadisticas(est, e);
  EXPECT_EQ(e.PrecipAnual, 1000);
  EXPECT_EQ(e.PorcentajeInvernal, 10.2);
  EXPECT_EQ(e.Regimen, 1);
  EXPECT_EQ(e.Subtipo, 2);
  // With regime 1 and subtype 2, the limit is 2 × 20 + 28 = 68.
  EXPECT_EQ(e.LimiteSeco, 68);
}

struct CasoError {
  const char* nombre;
  core::Estacion estacion;
  const char* mensaje;
};
void PrintTo(const CasoError& c, std::ostream* os) { *os << c.nombre; }

class ErrorTest : public testing::TestWithParam<CasoError> {};

TEST_P(ErrorTest, CalcularEstacionLanzaElErrorAritmetico) {
  core::Estacion est = GetParam().estacion;
  core::ResultadoClima r;
  try {
    core::CalcularEstacion(est, r);
    // FAIL is reached only when CalcularEstacion returns normally. Catching plat::EMathError
    // accepts any of its derived errors, and the message text is what tells them apart.
    FAIL() << "no error";
  } catch (const plat::EMathError& error) {
    EXPECT_STREQ(error.what(), GetParam().mensaje);
  }
}

// The mean of kTemplado is 168 / 12 = 14, which keeps these stations off the E(T) road, where the
// division by a zero mean is tested.
const std::initializer_list<double> kTemplado = {8, 9, 11, 14, 17, 19, 20, 19, 17, 14, 11, 9};
const std::initializer_list<double> kLluvia40 = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};

// In MediaCeroEnET the twelve temperatures add up to exactly 0, so the mean is 0 and the P/T
// division fails.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ErrorTest,
    testing::Values(
        // Twelve precipitations adding up to 0 and January to March 0: 0 / 0.
        CasoError{"SinLluviaCeroEntreCero", Datos(kTemplado, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  "Invalid floating point operation"},
        // Adding up to 0 with January to March not 0: x / 0.
        CasoError{"TotalCeroConInvierno", Datos(kTemplado, {10, 0, 0, -10, 0, 0, 0, 0, 0, 0, 0, 0}),
                  "Floating point division by zero"},
        // Annual mean 0 on the E(T) road: the P/T quotient divides by it.
        CasoError{"MediaCeroEnET", Datos({-3, -2, -1, 0, 1, 2, 3, 2, 1, 0, -1, -2}, kLluvia40),
                  "Floating point division by zero"},
        CasoError{"SumaDeTemperaturasDesborda", Datos({1e308, 1e308, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kLluvia40),
                  "Floating point overflow"},
        CasoError{"SumaDeLluviasDesborda", Datos(kTemplado, {1e308, 0, 0, 0, 1e308, 0, 0, 0, 0, 0, 0, 0}),
                  "Floating point overflow"},
        // The total fits; the oscillation stored as a double does not.
        CasoError{"OscilacionDesborda", Datos({1.5e308, -1.5e308, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kLluvia40),
                  "Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
