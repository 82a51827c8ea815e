// Rain letters of the humid and of the dry climates.
#include <array>

#include "classifier/core/clasificacion.h"
#include "classifier/core/piezas.h"
#include "platform/cp1252.h"
#include "platform/extended.h"

namespace core {

namespace {

// The summer-rain rows of both humid groups: the first band whose upper limit lies above
// PorcentajeInvernal decides. Below 5 the oscillation letters and texts come before the
// rain text.
struct BandaVerano {
  long double Hasta;  // PorcentajeInvernal < Hasta
  std::string_view Letras;
  std::string_view Texto;
  bool OscilacionAntes;
};

constexpr std::string_view kVeranoMenor5 =
    " con lluvias en verano y un porcentaje de lluvia invernal menor a 5 con respecto a la "
    "total anual;"_w;
constexpr std::string_view kVeranoMayor10 =
    " con lluvias en verano y un porcentaje de lluvia invernal mayor de 10.2 y la precipitación "
    "del mes más seco menor a 60 mm;"_w;

constexpr BandaVerano kVeranoCalido[] = {
    {5, " m (w)", kVeranoMenor5, true},
    {10.2L, " m",
     " régimen de lluvias de verano, con un porcentaje de precipitación invernal entre 5 y 10.2 "
     "respecto a la total anual;"_w,
     false},
    {kSinTope, " m (f)", kVeranoMayor10, false},
};

constexpr BandaVerano kVeranoTemplado[] = {
    {5, " (m) (w)", kVeranoMenor5, true},
    {10.2L, " m (f)", kVeranoMayor10, false},
    {kSinTope, " (m) (f)",
     " con lluvias en verano y un porcentaje de lluvia invernal mayor  a 10.2 con respecto a la "
     "total anual;"_w,
     false},
};

template <std::size_t N>
void AgregarLluviaVerano(const ContextoClima& c, const BandaVerano (&bandas)[N]) {
  const BandaVerano* banda = &bandas[N - 1];
  for (const BandaVerano& b : bandas)
    if (c.e.PorcentajeInvernal < b.Hasta) {
      banda = &b;
      break;
    }
  c.r.FormulaClima += banda->Letras;
  if (banda->OscilacionAntes) {
    AgregarOscilacion(c);
    AgregarDescripcion(c, banda->Texto);
  } else {
    AgregarDescripcion(c, banda->Texto);
    AgregarOscilacion(c);
  }
}

void AgregarConOscilacion(const ContextoClima& c, const Pieza& pieza) {
  c.r.FormulaClima += pieza.Letras;
  AgregarDescripcion(c, pieza.Texto);
  AgregarOscilacion(c);
}

// Rain letters of the dry climates, by Subtipo 1 to 7.
constexpr std::array<Pieza, 7> kRegimenSeco = {{
    {" w (w)", " régimen de lluvias de verano, con un porcentaje de lluvia invernal menor de 5;"_w},
    {" w", " régimen de lluvias de verano;"_w},
    {" w(x')", " régimen de lluvias de verano, con un porcentaje de lluvia invernal mayor de 10.2;"_w},
    {" x'(w)",
     " régimen de lluvias intermedio, entre verano e invierno, con un porcentaje de lluvia "
     "invernal menor de 18 con respecto a la total anual;"_w},
    {" x'", " régimen de lluvias intermedio, con porcentaje de lluvia invernal mayor a 18;"_w},
    {" s (x')",
     " régimen de lluvias de invierno, con un porcentaje de lluvia invernal menor de 36 con "
     "respecto a la total anual;"_w},
    {" s ", " régimen de lluvias de invierno;"_w},
}};

}  // namespace

void AgregarHumedad(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (e.TempMinima > 18) {
    AgregarHumedadCalido(c);
  } else if (e.PrecipMinima > 40 && e.PorcentajeInvernal < 18) {
    AgregarConOscilacion(c, {" (fm)",
                             " humedo con lluvias todo el año, porcentaje de lluvia invernalmenor a 18 y "
                             "precipitación del mes más seco mayor a 40 mm;"_w});
  } else if (e.PrecipMinima > 40) {
    AgregarConOscilacion(c, {" (f)",
                             " humedo con lluvias todo el año, porcentaje de lluvia invernalmayor a 18 y "
                             "precipitación del mes más seco mayor a 60 mm;"_w});
  } else {
    AgregarHumedadTemplado(c);
  }
}

void AgregarHumedadCalido(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (e.PrecipMinima > 60 && e.PorcentajeInvernal >= 18) {
    AgregarConOscilacion(c, {" f",
                             " régimen de lluvias todo el año;y un porcentaje de lluvia invernal con respecto a la "
                             "total anual mayor a 18;"_w});
  } else if (e.PrecipMinima > 60) {
    AgregarConOscilacion(c, {" f (m)",
                             " con lluvias todo el año y un porcentaje de lluvia invernal con respecto a la total "
                             "anual menor a 18;"_w});
  } else if (60 - plat::Dividir(static_cast<long double>(e.PrecipAnual) - 1000, e.TempMedia) >= e.PrecipMinima) {
    AgregarHumedadPTCalido(c);
  } else {
    AgregarLluviaVerano(c, kVeranoCalido);
  }
}

void AgregarHumedadTemplado(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (-((static_cast<long double>(e.PrecipAnual) - 1740) / 31) >= e.PrecipMinima)
    AgregarHumedadPT(c);
  else
    AgregarLluviaVerano(c, kVeranoTemplado);
}

void AgregarAridez(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  ResultadoClima& r = c.r;
  if (r.FormulaClima.find("BW") == std::string::npos) {
    if (plat::Dividir(e.PrecipAnual, e.TempMedia) <= 22.9L) {
      r.FormulaClima.insert(0, "BS0");
      r.Descripcion1.insert(0, " Clima arido;"_w);
    } else {
      r.FormulaClima.insert(0, "BS1");
      r.Descripcion1.insert(0, " Clima semiarido;"_w);
    }
  }
  AgregarRegimenSeco(c);
}

void AgregarRegimenSeco(const ContextoClima& c) { AgregarConOscilacion(c, kRegimenSeco.at(c.e.Subtipo - 1u)); }

}  // namespace core
