#pragma once
// Station statistics and the classification of one station.
#include "estacion.h"

// Computes the station statistics (writing slot 13 of both arrays) and classifies the
// station: afterwards `resultado` holds its formula and description. Raises the
// arithmetic errors of plat (extended.h) where the arithmetic fails.
void CalcularEstacion(Estacion& estacion, ResultadoClima& resultado);
