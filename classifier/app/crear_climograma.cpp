#include "crear_climograma.h"

void CrearClimograma(TChart&, const Estacion&, const std::string&, plat::TextWriter&) {}
