#pragma once
// The Köppen–García decision tree: builds one station's climate formula and its
// description from the station statistics.
//
// Every routine works on one station through the same context and appends to its result:
// formula pieces at the end of FormulaClima (each piece carries its own blanks), description
// pieces through AgregarDescripcion. Thresholds and quotients are compared in extended
// precision; the statistics as stored (doubles).
//
// Files: clasificacion.cpp holds CalcularEstacion, the root and the temperature groups;
// lluvias.cpp the rain letters (AgregarHumedad*, AgregarAridez, AgregarRegimenSeco);
// humedad_pt.cpp AgregarHumedadPT and its warm twin; oscilacion.cpp AgregarDescripcion,
// AgregarOscilacion and AgregarMarchaGanges.
#include <string_view>

#include "classifier/core/estadisticas.h"

namespace core {

// The entry point for one station: computes its statistics (writing slot 13 of both arrays)
// and classifies it: afterwards `resultado` holds its formula and description. Raises the
// arithmetic errors of plat (extended.h) where the arithmetic fails.
void CalcularEstacion(Estacion& estacion, ResultadoClima& resultado);

// The station being classified: its statistics and its classification result.
struct ContextoClima {
  EstadisticasEstacion& e;
  ResultadoClima& r;
};

// Root: empties the result, sets EsHumedo and takes one of the roads E(T), E(F), humid,
// semi-dry (BS) or very dry (BW).
void ClasificarClima(const ContextoClima& c);

// Temperature groups.
void ClasificarHumedo(const ContextoClima& c);           // A, (A) C, or on to the others
void ClasificarTemplado(const ContextoClima& c);         // C, C(b'), EF
void ClasificarFrioET(const ContextoClima& c);           // E(T)C, E(T)
void ClasificarD(const ContextoClima& c);                // D a/b/c/d, w/f, oscillation
void ClasificarSecoTemperatura(const ContextoClima& c);  // dry temperature letters, aridity

// Rain letters of the humid climates.
void AgregarHumedad(const ContextoClima& c);          // warm group, (fm)/(f), or temperate group
void AgregarHumedadCalido(const ContextoClima& c);    // TempMinima above 18
void AgregarHumedadTemplado(const ContextoClima& c);  // driest month 40 mm or less

// Dry climates: "BS0"/"BS1" in front of the formula (none when it holds "BW") and the
// matching text in front of Descripcion1, then AgregarRegimenSeco.
void AgregarAridez(const ContextoClima& c);
void AgregarRegimenSeco(const ContextoClima& c);  // rain letters by Subtipo

// Humidity degree by P/T (PrecipAnual / TempMedia): N = 2 above 55 (55.3 in the warm
// twin), N = 0 up to 43.2, else 1; one piece by Subtipo and N. plat::EZeroDivide when
// TempMedia is 0.
void AgregarHumedadPT(const ContextoClima& c);
void AgregarHumedadPTCalido(const ContextoClima& c);

// Appends to Descripcion1 while it holds 150 bytes or fewer, to Descripcion2 after.
void AgregarDescripcion(const ContextoClima& c, std::string_view pieza);
// Oscillation letter and text by the band of Oscilacion, then AgregarMarchaGanges.
void AgregarOscilacion(const ContextoClima& c);
// " g" and its text when MesMasCalido is January to May.
void AgregarMarchaGanges(const ContextoClima& c);

}  // namespace core
