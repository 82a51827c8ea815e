#pragma once
// The station record of one station line and the classification result of one station.
#include <array>
#include <cstdint>
#include <string>

namespace core {

// A monthly array: slots 1 to 12 (January to December) at indices 0 to 11, and slot 13,
// the annual value (mean temperature, total precipitation), at index kAnual.
inline constexpr int kMeses = 12;
inline constexpr int kAnual = 12;
using SerieMensual = std::array<double, 13>;

// Fallbacks for fields that do not convert.
inline constexpr std::int32_t kNumeroInvalido = 99999;
inline constexpr double kValorInvalido = 9999.0;

struct Estacion {
  std::int32_t NumeroEstacion = 0;
  std::string NombreEstacion;      // everything after the 25th comma, untrimmed
  SerieMensual Temperaturas{};     // °C
  SerieMensual Precipitaciones{};  // mm
};

// Formula and description of one station (Windows-1252 texts).
struct ResultadoClima {
  std::string FormulaClima;
  std::string Descripcion1;
  std::string Descripcion2;
};

}  // namespace core
