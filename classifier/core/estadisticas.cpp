#include "classifier/core/estadisticas.h"

#include "classifier/core/piezas.h"
#include "platform/extended.h"

namespace core {

double SumaMeses(const SerieMensual& meses) {
  long double suma = 0;
  for (int m = 0; m < kMeses; ++m) suma += meses[m];
  return plat::Guardar(suma);
}

double PromedioMeses(const SerieMensual& meses) {
  return plat::Guardar(static_cast<long double>(SumaMeses(meses)) / 12);
}

double MaximoMeses(const SerieMensual& meses) {
  double maximo = meses[0];
  for (int m = 1; m < kMeses; ++m)
    if (meses[m] > maximo) maximo = meses[m];
  return maximo;
}

std::uint8_t MesDelMaximo(const SerieMensual& meses) {
  const double maximo = MaximoMeses(meses);
  for (int m = kMeses - 1; m > 0; --m)
    if (meses[m] == maximo) return static_cast<std::uint8_t>(m + 1);
  return 1;
}

double MinimoMeses(const SerieMensual& meses) {
  double minimo = meses[0];
  for (int m = 1; m < kMeses; ++m)
    if (meses[m] < minimo) minimo = meses[m];
  return minimo;
}

std::uint8_t MesesMayoresA10(const SerieMensual& meses) {
  std::uint8_t cuenta = 0;
  for (int m = 0; m < kMeses; ++m)
    if (meses[m] > 10) ++cuenta;
  return cuenta;
}

std::uint8_t RegimenLluvias(std::uint8_t MesMasLluvioso, double PrecipMaxima, double PrecipMinima) {
  if (MesMasLluvioso >= 5 && MesMasLluvioso <= 10) return 10.0L * PrecipMinima > PrecipMaxima ? 2 : 1;
  return plat::Dividir(PrecipMaxima, PrecipMinima) > 3 ? 3 : 2;
}

namespace {

// One winter-rain band of a regime: W below `Hasta` (or up to it, when `Incluido`) takes
// the limit 2 × Tm + `Termino` and the subtype. Rows are tried in order.
struct BandaInvernal {
  std::uint8_t Regimen;
  long double Hasta;
  bool Incluido;
  int Termino;
  std::uint8_t Subtipo;
};

constexpr BandaInvernal kBandasInvernales[] = {
    {1, 5, true, 28, 1},        {1, 10.2L, false, 28, 2}, {1, kSinTope, true, 21, 3}, {2, 18, true, 14, 4},
    {2, kSinTope, true, 14, 5}, {3, 36, false, 0, 6},     {3, kSinTope, true, 0, 7},
};

}  // namespace

void LimiteAridez(std::uint8_t Regimen, double& LimiteSeco, double& MitadLimite, double PorcentajeInvernal,
                  double TempMedia, std::uint8_t& Subtipo) {
  const long double w = PorcentajeInvernal;
  for (const BandaInvernal& banda : kBandasInvernales) {
    if (banda.Regimen != Regimen) continue;
    if (banda.Incluido ? w <= banda.Hasta : w < banda.Hasta) {
      LimiteSeco = plat::Guardar(2.0L * TempMedia + banda.Termino);
      MitadLimite = plat::Guardar(static_cast<long double>(LimiteSeco) / 2);
      Subtipo = banda.Subtipo;
      return;
    }
  }
}

void CalcularEstadisticas(Estacion& estacion, EstadisticasEstacion& e) {
  SerieMensual& t = estacion.Temperaturas;
  SerieMensual& p = estacion.Precipitaciones;

  e.TempMedia = PromedioMeses(t);
  t[kAnual] = e.TempMedia;
  e.TempMaxima = MaximoMeses(t);
  e.TempMinima = MinimoMeses(t);
  e.MesMasCalido = MesDelMaximo(t);

  e.PrecipAnual = SumaMeses(p);
  p[kAnual] = e.PrecipAnual;
  e.PrecipMaxima = MaximoMeses(p);
  const double seco = MinimoMeses(p);
  e.PrecipMinima = seco == 0 ? 0.01 : seco;  // the month's slot keeps its 0
  e.MesMasLluvioso = MesDelMaximo(p);

  const long double invierno = (static_cast<long double>(p[0]) + p[1]) + p[2];
  e.PorcentajeInvernal = plat::Guardar(plat::Dividir(invierno, e.PrecipAnual) * 100);

  e.MesesMayoresA10 = MesesMayoresA10(t);
  e.Oscilacion = plat::Guardar(static_cast<long double>(e.TempMaxima) - e.TempMinima);
  e.Regimen = RegimenLluvias(e.MesMasLluvioso, e.PrecipMaxima, e.PrecipMinima);
  LimiteAridez(e.Regimen, e.LimiteSeco, e.MitadLimite, e.PorcentajeInvernal, e.TempMedia, e.Subtipo);
  e.EsHumedo = false;
}

}  // namespace core
