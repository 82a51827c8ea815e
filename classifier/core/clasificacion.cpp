// The entry point for one station, the root of the tree and the temperature groups.
#include "classifier/core/clasificacion.h"

#include "platform/cp1252.h"

namespace core {

namespace {

// Room for the longest texts a station can get, so a reused result never grows again.
constexpr std::size_t kCapacidadFormula = 64;
constexpr std::size_t kCapacidadDescripcion = 512;

void Agregar(const ContextoClima& c, std::string_view letras, std::string_view texto) {
  c.r.FormulaClima += letras;
  AgregarDescripcion(c, texto);
}

}  // namespace

void CalcularEstacion(Estacion& estacion, ResultadoClima& resultado) {
  EstadisticasEstacion e;
  CalcularEstadisticas(estacion, e);
  ClasificarClima({e, resultado});
}

void ClasificarClima(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  ResultadoClima& r = c.r;
  r.FormulaClima.clear();
  r.Descripcion1.clear();
  r.Descripcion2.clear();
  r.FormulaClima.reserve(kCapacidadFormula);
  r.Descripcion1.reserve(kCapacidadDescripcion);
  r.Descripcion2.reserve(kCapacidadDescripcion);

  const long double centimetros = static_cast<long double>(e.PrecipAnual) / 10;
  c.e.EsHumedo = centimetros > e.LimiteSeco;

  if (e.TempMedia > -2 && e.TempMedia < 5) {
    ClasificarFrioET(c);  // before any humidity test
  } else if (e.TempMaxima < 0) {
    r.FormulaClima += "E(F) ";
    AgregarHumedadPT(c);
  } else if (e.EsHumedo) {
    ClasificarHumedo(c);
  } else if (centimetros >= e.MitadLimite) {
    ClasificarSecoTemperatura(c);
  } else {
    r.FormulaClima += "BW ";
    ClasificarSecoTemperatura(c);
    r.Descripcion1.insert(0, " Clima muy seco;"_w);  // counts in no length test
  }
}

void ClasificarHumedo(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (e.TempMinima > 18 && e.TempMedia > 22) {
    Agregar(c, "A ", " Clima cálido, con temperatura media anual mayor a 22°C;"_w);
    AgregarHumedad(c);
  } else if (e.TempMinima > 18) {
    Agregar(c, "A (C) ",
            " Clima semicalido del grupo de los templados, con temperatura media anual entre 18° y "
            "22°C y la del mes más frio mayor a 18;"_w);
    AgregarHumedad(c);
  } else if (e.TempMinima > -3 && e.TempMaxima <= 6.5) {
    ClasificarFrioET(c);
  } else if (e.TempMinima > -3 && e.TempMedia > 18 && e.TempMaxima > 22) {
    Agregar(c, "(A) Ca ",
            " Clima semicalido del grupo de los cálidos, con temperatura media anual mayor a 18, la "
            "del mes más frio entre -3° y 18°C y la del mes más caliente mayor a 22°C;"_w);
    AgregarHumedad(c);
  } else if (e.TempMinima > -3 && e.TempMedia > 18) {
    Agregar(c, "(A) Cb ",
            " Clima semicalido del grupo de los cálidos, con temperatura media anual mayor a 18, la "
            "del mes más frio entre -3° y 18°C y la del mes más caliente menor a 22°C;"_w);
    AgregarHumedad(c);
  } else if (e.TempMinima > -3) {
    ClasificarTemplado(c);
  } else {
    ClasificarD(c);
  }
}

void ClasificarTemplado(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (e.TempMedia > 12 && e.TempMaxima > 22) {
    Agregar(c, "Ca ",
            " Clima templado húmedo, con verano cálido y temperatura del mes más caliente mayor a "
            "22°C;"_w);
  } else if (e.TempMedia > 12) {
    Agregar(c, "Cb ",
            " Clima templado húmedo, con verano fresco largo y temperatura del mes más caliente "
            "entre 6.5° y 22°C;"_w);
  } else if (e.TempMedia > 5 && e.MesesMayoresA10 < 4) {
    Agregar(c, "Cc ",
            " Clima semifrio, con verano fresco corto, la temperatura media anual entre 5° y "
            "12°Cy la del mes más frio entre -3° y 18°C; menos de cuatro meses con temperatura "
            "mayor a 10°C;"_w);
  } else if (e.TempMedia > 5) {
    Agregar(c, "C(b')",
            " Clima semifrio, con verano fresco largo, la temperatura media anual entre 5° y "
            "12°Cla del mes más frio entre -3° y 18°C y la del mes más caliente entre 6.5°C y "
            "22°C "_w);
  } else {
    Agregar(c, "EF ",
            " Clima muy frio, con tempertura media anual menor a -2°C y la del mes más caliente "
            "menor de 0°C;"_w);
  }
  AgregarHumedad(c);
}

void ClasificarFrioET(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (e.TempMinima > 0 && e.TempMaxima > 0 && e.TempMaxima < 6.5) {
    Agregar(c, " E(T)C",
            " Clima frio, con temperatura media anual entre-2 y 5°C y temperatura del mes mas "
            "frio mayor a 0°C"_w);
  } else {
    Agregar(c, " E(T)",
            " Clima frio, con temperatura media anual entre-2 y 5°C y temperatura del mes mas "
            "frio menor a 0°C"_w);
  }
  AgregarHumedadPT(c);
}

void ClasificarD(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  std::string& formula = c.r.FormulaClima;
  if (e.TempMinima < -38)
    formula += "D d";
  else if (e.TempMaxima > 22)
    formula += "D a";
  else if (e.MesesMayoresA10 < 4)
    formula += "D c";
  else
    formula += "D b";
  formula += e.Regimen == 1 ? " w" : " f";
  AgregarOscilacion(c);
}

void ClasificarSecoTemperatura(const ContextoClima& c) {
  const EstadisticasEstacion& e = c.e;
  if (e.TempMedia > 22 && e.TempMinima > 18) {
    Agregar(c, " (h')",
            " cálido, con temperatura media anual mayor de 22°C y la del mes más frio mayor de "
            "18°C;"_w);
  } else if (e.TempMedia > 22) {
    Agregar(c, " (h') h ",
            " cálido con temperatura media anual mayor de 22°C y la del mes más frio menor de "
            "18°C;"_w);
  } else if (e.TempMedia > 18 && e.TempMinima > 18) {
    Agregar(c, " h'(h)",
            " semicalido con temperatura media anual entre 18° y 22°C y la del mes más frio mayor "
            "de 18°C;"_w);
  } else if (e.TempMedia > 18) {
    Agregar(c, " h",
            " semicalido, con temperatura media anual entre 18° y 22°C, y la del mes más caliente "
            "menor de 18°C;"_w);
  } else if (e.TempMedia > 12 && e.TempMinima > -3 && e.TempMaxima < 18) {
    Agregar(c, " k'",
            " templado con verano fresco largo, la temperatura media anual está entre  12° y 18°C, "
            "la del mes más frio está entre  -3 y 18°C y la del mes más caliente es menor a "
            "18°C;"_w);
  } else if (e.TempMedia > 12 && e.TempMinima > -3) {
    Agregar(c, " k",
            " templado con verano cálido, la temperatura media anual está entre 12° y 18°C la del "
            "mes más frio está entre -3 y 18°C y la del mes más caliente es mayor a 18°C;"_w);
  } else if (e.TempMedia > 12) {
    ClasificarD(c);  // its oscillation letters come again after the rain letters
  } else {
    Agregar(c, " k\"",
            " clima semifrío, con temperatura media anual entre 5° y 12°C, la del mes más frio "
            "entre -3° y 18°C y la del mes más caliente menor de 22°C;"_w);
  }
  AgregarAridez(c);
}

}  // namespace core
