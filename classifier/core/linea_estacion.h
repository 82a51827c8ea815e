#pragma once
// The station file's lines: which lines are stations, and how a station line splits.
#include <cstdint>
#include <string_view>

#include "classifier/core/estacion.h"

namespace core {

// A line after the header is a station line unless it begins with "/", is empty, or
// holds blanks only.
bool EsLineaEstacion(std::string_view linea);

// Splits a station line: 25 fields each ended by a comma, then the name. A field that
// does not convert takes its fallback (99999, 9999.0); a missing comma gives an empty
// field and leaves the rest as it is. Raises plat::EOverflow for a value beyond the
// double range.
void LeerLineaEstacion(std::string_view linea, Estacion& estacion);

// Field 1: blanks skipped, then [+-]decimal digits within 32 bits, or a hexadecimal
// number after "$", "x", "X", "0x" or "0X" of at most 32 bits (two's complement).
// Nothing may follow. False when the field does not convert.
bool ConvertirNumeroEstacion(std::string_view campo, std::int32_t& valor);

// Fields 2 to 25: blanks skipped, [+-] digits [. digits] [(e|E) [+-] digits], "." as the
// decimal point whatever the locale; a lone "." and an exponent without digits before it
// ("e5") are 0. Converted in extended precision and stored as the nearest double.
// False when the field does not convert; plat::EOverflow when the value lies beyond the
// double range.
bool ConvertirValor(std::string_view campo, double& valor);

}  // namespace core
