// Description text, thermal oscillation and Ganges march: the end of every road.
#include <limits>

#include "classifier/core/clasificacion.h"
#include "platform/cp1252.h"

namespace core {

namespace {

// Lengths are counted in bytes: every text is Windows-1252.
constexpr std::size_t kLargoDescripcion1 = 150;

// Oscillation bands, each up to and including its upper bound; the first that holds decides.
struct BandaOscilacion {
  double Hasta;
  std::string_view Letras;
  std::string_view Texto;
};

constexpr BandaOscilacion kBandasOscilacion[] = {
    {5, " i", " con una oscilación térmica menor a 5°C;"_w},
    {7, " ( i')", " con una oscilación térmica entre 5°C y 7°C;"_w},
    {14, " ( e)", " extremoso, con una oscilación térmica entre 7° y 14°C;"_w},
    {std::numeric_limits<double>::infinity(), " ( e')", " muy extremoso, con una oscilación térmica mayor de 14°C;"_w},
};

}  // namespace

void AgregarDescripcion(const ContextoClima& c, std::string_view pieza) {
  if (c.r.Descripcion1.size() > kLargoDescripcion1)
    c.r.Descripcion2 += pieza;
  else
    c.r.Descripcion1 += pieza;
}

void AgregarOscilacion(const ContextoClima& c) {
  const BandaOscilacion* banda = &std::end(kBandasOscilacion)[-1];
  for (const BandaOscilacion& b : kBandasOscilacion)
    if (c.e.Oscilacion <= b.Hasta) {
      banda = &b;
      break;
    }
  c.r.FormulaClima += banda->Letras;
  AgregarDescripcion(c, banda->Texto);
  AgregarMarchaGanges(c);
}

void AgregarMarchaGanges(const ContextoClima& c) {
  if (c.e.MesMasCalido > 5) return;
  c.r.FormulaClima += " g";
  AgregarDescripcion(c, " y marcha anual de la temperatura tipo Ganges."_w);
}

}  // namespace core
