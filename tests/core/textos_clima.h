#pragma once
// The description pieces as the tests expect them, typed independently of the code
// (Windows-1252 bytes through _w).
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/cp1252.h"

namespace textos {

// Temperature groups.
inline constexpr auto kA = " Clima cálido, con temperatura media anual mayor a 22°C;"_w;
inline constexpr auto kAC =
    " Clima semicalido del grupo de los templados, con temperatura media anual entre 18° y 22°C y "
    "la del mes más frio mayor a 18;"_w;
inline constexpr auto kACa =
    " Clima semicalido del grupo de los cálidos, con temperatura media anual mayor a 18, la del "
    "mes más frio entre -3° y 18°C y la del mes más caliente mayor a 22°C;"_w;
inline constexpr auto kACb =
    " Clima semicalido del grupo de los cálidos, con temperatura media anual mayor a 18, la del "
    "mes más frio entre -3° y 18°C y la del mes más caliente menor a 22°C;"_w;
inline constexpr auto kCa =
    " Clima templado húmedo, con verano cálido y temperatura del mes más caliente mayor a 22°C;"_w;
inline constexpr auto kCb =
    " Clima templado húmedo, con verano fresco largo y temperatura del mes más caliente entre 6.5° "
    "y 22°C;"_w;
inline constexpr auto kCc =
    " Clima semifrio, con verano fresco corto, la temperatura media anual entre 5° y 12°Cy la del "
    "mes más frio entre -3° y 18°C; menos de cuatro meses con temperatura mayor a 10°C;"_w;
inline constexpr auto kCbp =
    " Clima semifrio, con verano fresco largo, la temperatura media anual entre 5° y 12°Cla del mes "
    "más frio entre -3° y 18°C y la del mes más caliente entre 6.5°C y 22°C "_w;
inline constexpr auto kEF =
    " Clima muy frio, con tempertura media anual menor a -2°C y la del mes más caliente menor de "
    "0°C;"_w;
inline constexpr auto kETC =
    " Clima frio, con temperatura media anual entre-2 y 5°C y temperatura del mes mas frio mayor a "
    "0°C"_w;
inline constexpr auto kET =
    " Clima frio, con temperatura media anual entre-2 y 5°C y temperatura del mes mas frio menor a "
    "0°C"_w;

// Dry temperature pieces and prefixes.
inline constexpr auto kSecoHp =
    " cálido, con temperatura media anual mayor de 22°C y la del mes más frio mayor de 18°C;"_w;
inline constexpr auto kSecoHpH =
    " cálido con temperatura media anual mayor de 22°C y la del mes más frio menor de 18°C;"_w;
inline constexpr auto kSecoHpar =
    " semicalido con temperatura media anual entre 18° y 22°C y la del mes más frio mayor de "
    "18°C;"_w;
inline constexpr auto kSecoH =
    " semicalido, con temperatura media anual entre 18° y 22°C, y la del mes más caliente menor de "
    "18°C;"_w;
inline constexpr auto kSecoKp =
    " templado con verano fresco largo, la temperatura media anual está entre  12° y 18°C, la del "
    "mes más frio está entre  -3 y 18°C y la del mes más caliente es menor a 18°C;"_w;
inline constexpr auto kSecoK =
    " templado con verano cálido, la temperatura media anual está entre 12° y 18°C la del mes más "
    "frio está entre -3 y 18°C y la del mes más caliente es mayor a 18°C;"_w;
inline constexpr auto kSecoKq =
    " clima semifrío, con temperatura media anual entre 5° y 12°C, la del mes más frio entre -3° y "
    "18°C y la del mes más caliente menor de 22°C;"_w;
inline constexpr auto kMuySeco = " Clima muy seco;"_w;
inline constexpr auto kArido = " Clima arido;"_w;
inline constexpr auto kSemiarido = " Clima semiarido;"_w;

// Rain letters of the humid climates.
inline constexpr auto kFm =
    " humedo con lluvias todo el año, porcentaje de lluvia invernalmenor a 18 y precipitación del "
    "mes más seco mayor a 40 mm;"_w;
inline constexpr auto kF =
    " humedo con lluvias todo el año, porcentaje de lluvia invernalmayor a 18 y precipitación del "
    "mes más seco mayor a 60 mm;"_w;
inline constexpr auto kFCalido =
    " régimen de lluvias todo el año;y un porcentaje de lluvia invernal con respecto a la total "
    "anual mayor a 18;"_w;
inline constexpr auto kFmCalido =
    " con lluvias todo el año y un porcentaje de lluvia invernal con respecto a la total anual "
    "menor a 18;"_w;
inline constexpr auto kVeranoMenor5 =
    " con lluvias en verano y un porcentaje de lluvia invernal menor a 5 con respecto a la total "
    "anual;"_w;
inline constexpr auto kMCalido =
    " régimen de lluvias de verano, con un porcentaje de precipitación invernal entre 5 y 10.2 "
    "respecto a la total anual;"_w;
inline constexpr auto kMf =
    " con lluvias en verano y un porcentaje de lluvia invernal mayor de 10.2 y la precipitación del "
    "mes más seco menor a 60 mm;"_w;
inline constexpr auto kMfTemplado =
    " con lluvias en verano y un porcentaje de lluvia invernal mayor  a 10.2 con respecto a la "
    "total anual;"_w;

// Rain letters of the dry climates, by Subtipo.
inline constexpr auto kSeco1 = " régimen de lluvias de verano, con un porcentaje de lluvia invernal menor de 5;"_w;
inline constexpr auto kSeco2 = " régimen de lluvias de verano;"_w;
inline constexpr auto kSeco3 = " régimen de lluvias de verano, con un porcentaje de lluvia invernal mayor de 10.2;"_w;
inline constexpr auto kSeco4 =
    " régimen de lluvias intermedio, entre verano e invierno, con un porcentaje de lluvia invernal "
    "menor de 18 con respecto a la total anual;"_w;
inline constexpr auto kSeco5 = " régimen de lluvias intermedio, con porcentaje de lluvia invernal mayor a 18;"_w;
inline constexpr auto kSeco6 =
    " régimen de lluvias de invierno, con un porcentaje de lluvia invernal menor de 36 con respecto "
    "a la total anual;"_w;
inline constexpr auto kSeco7 = " régimen de lluvias de invierno;"_w;

// Humidity degree by P/T (Subtipo 5 to 7 share the dry texts above).
inline constexpr auto kPT1N0 = " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal menor a 5;"_w;
inline constexpr auto kPT1N1 = " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal menor a 5;"_w;
inline constexpr auto kPT1N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal menor a 5;"_w;
inline constexpr auto kPT2N0 = " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal entre 5 y 10.2;"_w;
inline constexpr auto kPT2N1 =
    " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal entre 5 y 10.2;"_w;
inline constexpr auto kPT2N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal entre 5 y 10.2;"_w;
inline constexpr auto kPT3N0 = " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal mayor a  10.2;"_w;
inline constexpr auto kPT3N1 =
    " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal mayor a  10.2;"_w;
inline constexpr auto kPT3N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal mayor a 10.2;"_w;
inline constexpr auto kPT4N0 = " con un cociente P/T menor a 43.2 y un porcentaje de lluvia invernal menor a 18;"_w;
inline constexpr auto kPT4N0Calido =
    " Con un cociente P/T menor a 43.2 y  un porcentaje de lluvia invernal menor a 18;"_w;
inline constexpr auto kPT4N1 = " con un cociente P/T entre 43.2 y 55 y un porcentaje de lluvia invernal menor a 18;"_w;
inline constexpr auto kPT4N2 = " con un cociente P/T mayor a 55 y un porcentaje de lluvia invernal menor a 18;"_w;
inline constexpr auto kPT6Calido =
    " régimen de lluvias de invierno,con un porcentaje de lluvia invernal menor de 36 con respecto "
    "a la total anual;"_w;

// Oscillation and Ganges march.
inline constexpr auto kOscI = " con una oscilación térmica menor a 5°C;"_w;
inline constexpr auto kOscIp = " con una oscilación térmica entre 5°C y 7°C;"_w;
inline constexpr auto kOscE = " extremoso, con una oscilación térmica entre 7° y 14°C;"_w;
inline constexpr auto kOscEp = " muy extremoso, con una oscilación térmica mayor de 14°C;"_w;
inline constexpr auto kGanges = " y marcha anual de la temperatura tipo Ganges."_w;

inline std::string Unir(std::initializer_list<std::string_view> piezas) {
  std::string s;
  for (std::string_view p : piezas) s += p;
  return s;
}

}  // namespace textos
