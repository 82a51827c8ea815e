#include "estadisticas.h"

void CalcularEstacion(Estacion&, ResultadoClima& resultado) {
  resultado = ResultadoClima{};
}
