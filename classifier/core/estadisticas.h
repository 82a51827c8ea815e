#pragma once
// Station statistics: the values the decision tree reads.
//
// Arithmetic: sums, quotients and thresholds are formed in extended precision (long
// double, 64-bit significand) and rounded to double only where a value is stored or a
// monthly operation returns it.
#include <cstdint>

#include "classifier/core/estacion.h"

namespace core {

// The values computed once per station and read by the whole decision tree.
struct EstadisticasEstacion {
  double TempMedia = 0;              // annual mean temperature, °C (also slot 13)
  double TempMaxima = 0;             // warmest month, °C
  double TempMinima = 0;             // coldest month, °C
  std::uint8_t MesMasCalido = 1;     // 1..12, the last month holding TempMaxima
  double PrecipAnual = 0;            // annual total, mm (also slot 13)
  double PrecipMaxima = 0;           // wettest month, mm; only for Regimen
  double PrecipMinima = 0.01;        // driest month, mm; 0.01 in place of 0
  std::uint8_t MesMasLluvioso = 1;   // 1..12, the last month holding PrecipMaxima
  double PorcentajeInvernal = 0;     // January to March share of PrecipAnual, %
  std::uint8_t MesesMayoresA10 = 0;  // 0..12, months strictly above 10 °C
  double Oscilacion = 0;             // TempMaxima - TempMinima, °C
  std::uint8_t Regimen = 1;          // 1 summer rains, 2 intermediate, 3 winter rains
  std::uint8_t Subtipo = 1;          // 1..7: regime and winter-rain band
  double LimiteSeco = 0;             // dry limit, cm of annual precipitation
  double MitadLimite = 0;            // LimiteSeco / 2
  bool EsHumedo = false;             // PrecipAnual / 10 > LimiteSeco; set by ClasificarClima
};

// Monthly operations: each reads slots 1 to 12 (indices 0 to 11) and ignores slot 13.
// The twelve values added in month order in extended precision; the total as a double
// (plat::EOverflow when it lies beyond the double range).
double SumaMeses(const SerieMensual& meses);
// SumaMeses / 12, rounded to double.
double PromedioMeses(const SerieMensual& meses);
// The largest value (a later month replaces only a strictly greater one).
double MaximoMeses(const SerieMensual& meses);
// The last month (1..12) whose value equals MaximoMeses.
std::uint8_t MesDelMaximo(const SerieMensual& meses);
// The smallest value (a later month replaces only a strictly smaller one).
double MinimoMeses(const SerieMensual& meses);
// How many months hold a value strictly greater than 10.
std::uint8_t MesesMayoresA10(const SerieMensual& meses);

// Rain regime: 1 summer rains, 2 intermediate, 3 winter rains. A wettest month from May to
// October compares 10 × PrecipMinima > PrecipMaxima (2, else 1); any other month compares
// PrecipMaxima / PrecipMinima > 3 (3, else 2). PrecipMinima is never 0 (0.01 stands in).
std::uint8_t RegimenLluvias(std::uint8_t MesMasLluvioso, double PrecipMaxima, double PrecipMinima);

// Dry limit (cm), its half and the rain subtype from the regime (1 to 3), the winter-rain
// percentage and the annual mean temperature.
void LimiteAridez(std::uint8_t Regimen, double& LimiteSeco, double& MitadLimite, double PorcentajeInvernal,
                  double TempMedia, std::uint8_t& Subtipo);

// Every statistic but EsHumedo; writes slot 13 of both arrays (annual mean temperature,
// annual precipitation). plat::EInvalidOp when the twelve precipitations and January to
// March both add up to 0, plat::EZeroDivide when only the twelve do, plat::EOverflow when
// a total or a stored value lies beyond the double range.
void CalcularEstadisticas(Estacion& estacion, EstadisticasEstacion& e);

}  // namespace core
