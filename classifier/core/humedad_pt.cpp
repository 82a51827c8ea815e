// Humidity degree by the P/T quotient, in its two twins: AgregarHumedadPT and
// AgregarHumedadPTCalido (warm climates).
#include <array>

#include "classifier/core/clasificacion.h"
#include "classifier/core/piezas.h"
#include "platform/cp1252.h"
#include "platform/extended.h"

namespace core {

namespace {

// Rows by Subtipo (1 to 7) and degree N (0 to 2).
using TablaPT = std::array<std::array<Pieza, 3>, 7>;

constexpr std::string_view k1N0 = " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal menor a 5;"_w;
constexpr std::string_view k1N1 =
    " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal menor a 5;"_w;
constexpr std::string_view k1N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal menor a 5;"_w;
constexpr std::string_view k2N0 =
    " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal entre 5 y 10.2;"_w;
constexpr std::string_view k2N1 =
    " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal entre 5 y 10.2;"_w;
constexpr std::string_view k2N2 =
    " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal entre 5 y 10.2;"_w;
constexpr std::string_view k3N0 =
    " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal mayor a  10.2;"_w;
constexpr std::string_view k3N1 =
    " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal mayor a  10.2;"_w;
constexpr std::string_view k3N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal mayor a 10.2;"_w;
constexpr std::string_view k4N0 = " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal menor a 18;"_w;
constexpr std::string_view k4N1 =
    " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal menor a 18;"_w;
constexpr std::string_view k4N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal menor a 18;"_w;
constexpr std::string_view k5 = " régimen de lluvias intermedio, con porcentaje de lluvia invernal mayor a 18;"_w;
constexpr std::string_view k6 =
    " régimen de lluvias de invierno, con un porcentaje de lluvia invernal menor de 36 con "
    "respecto a la total anual;"_w;
constexpr std::string_view k7 = " régimen de lluvias de invierno;"_w;

// The warm twin's own texts.
constexpr std::string_view k4N0Calido =
    " Con un cociente P/T menor a 43.2 y  un porcentaje de lluvia invernal menor a 18;"_w;
constexpr std::string_view k6Calido =
    " régimen de lluvias de invierno,con un porcentaje de lluvia invernal menor de 36 con "
    "respecto a la total anual;"_w;

constexpr TablaPT kTablaPT = {{
    {{{" (w0)(w)", k1N0}, {" (w1)(w)", k1N1}, {" (w2)(w)", k1N2}}},
    {{{" (w0)", k2N0}, {" (w1)", k2N1}, {" (w2)", k2N2}}},
    {{{" (w0)(x')", k3N0}, {" (w1)(x')", k3N1}, {" (w2)(x')", k3N2}}},
    {{{" (x')(w0)", k4N0}, {" (x')(w1)", k4N1}, {" (x')(w2)", k4N2}}},
    {{{" x'", k5}, {" x'", k5}, {" x'", k5}}},
    {{{" s (x')", k6}, {" s (x')", k6}, {" s (x')", k6}}},
    {{{" s ", k7}, {" s ", k7}, {" s ", k7}}},
}};

constexpr TablaPT kTablaPTCalido = {{
    {{{" w0(w)", k1N0}, {" w1(w)", k1N1}, {" w2(w)", k1N2}}},
    {{{" w0", k2N0}, {" w1", k2N1}, {" w2", k2N2}}},
    {{{" w0(x')", k3N0}, {" w1(x')", k3N1}, {" w2(x')", k3N2}}},
    {{{" x'(w0)", k4N0Calido}, {" x'(w1)", k4N1}, {" x'(w2)", k4N2}}},
    {{{" x'", k5}, {" x'", k5}, {" x'", k5}}},
    {{{" s (x')", k6Calido}, {" s (x')", k6Calido}, {" s (x')", k6}}},
    {{{" s ", k7}, {" s ", k7}, {" s ", k7}}},
}};

// Q = PrecipAnual / TempMedia in extended precision, never rounded: N = 2 above the upper
// limit, N = 0 up to 43.2, else 1.
void AgregarGradoPT(const ContextoClima& c, long double limiteSuperior, const TablaPT& tabla) {
  const long double q = plat::Dividir(c.e.PrecipAnual, c.e.TempMedia);
  const int n = q > limiteSuperior ? 2 : q <= 43.2L ? 0 : 1;
  const Pieza& pieza = tabla.at(c.e.Subtipo - 1u)[n];
  c.r.FormulaClima += pieza.Letras;
  AgregarDescripcion(c, pieza.Texto);
  AgregarOscilacion(c);
}

}  // namespace

void AgregarHumedadPT(const ContextoClima& c) { AgregarGradoPT(c, 55, kTablaPT); }

void AgregarHumedadPTCalido(const ContextoClima& c) { AgregarGradoPT(c, 55.3L, kTablaPTCalido); }

}  // namespace core
