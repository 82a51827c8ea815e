#pragma once
// Every line the run writes: result and list lines, the fixed lines of the two pages,
// the end line, the progress text, and the climogram's title lines and link line.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "classifier/core/estacion.h"

namespace core {

// Number right-aligned in 8 + "     *" + formula + "*" + descripción 1 + "*" +
// descripción 2 + " * " + name. Appended to `salida`, without a line end.
void AgregarLineaResultado(std::string& salida, const Estacion& estacion, const ResultadoClima& resultado);
std::string LineaResultado(const Estacion& estacion, const ResultadoClima& resultado);
// The same line as the list shows it: "    *" + "*" in place of "     *", so while the number
// fits its field it differs from the result line only in its 13th character. Its first
// `maximo` bytes at most are appended to `salida`, without a line end (a longer line is
// never made whole); returns the length of the whole line.
std::size_t AgregarLineaLista(std::string& salida, const Estacion& estacion, const ResultadoClima& resultado,
                              std::size_t maximo = std::string::npos);
std::string LineaLista(const Estacion& estacion, const ResultadoClima& resultado);
// The result line as the results page holds it: "&", "<" and ">" escaped.
std::string LineaResultadoHtml(const Estacion& estacion, const ResultadoClima& resultado);
// The results page's line for a result line already made: the line itself when it holds
// none of "&", "<" and ">" (the usual case, at no copy), else the escaped line, made in
// `escapada`. The view is valid while both arguments are unchanged.
std::string_view LineaPagina(std::string_view lineaResultado, std::string& escapada);

// The 14 head lines of both pages, the 5 preamble lines of the results page, and the 11
// tail lines of both pages (each exactly 61 bytes).
std::span<const std::string_view> CabeceraPagina();
std::span<const std::string_view> PreambuloResultados();
std::span<const std::string_view> ColaPagina();

// "Fecha y Hora de proceso: " + date + " " + time.
std::string LineaFinal(std::string_view fecha, std::string_view hora);

// Progress of the run: NumeroLinea / TotalLineas * 100 in extended precision, the
// quotient rounded first, truncated toward zero. The line counts are 64-bit (a file may
// hold more than 2^31 station lines); every such count is exact in extended precision.
std::int64_t PorcentajeAvance(std::int64_t NumeroLinea, std::int64_t TotalLineas);
// "Linea= " + line + "  Avance= " + p + " %".
std::string TextoAvance(std::int64_t NumeroLinea, std::int64_t porcentaje);

// Climogram texts: "clgr" + number; title line 1 and 2; the link line of resul2.htm.
std::string NombreBaseClimograma(std::int32_t NumeroEstacion);
std::string TituloClimograma1(const Estacion& estacion);
std::string TituloClimograma2(std::string_view FormulaClima);
std::string LineaEnlaceClimograma(std::int32_t NumeroEstacion);

}  // namespace core
