// Any twelve temperatures and twelve precipitations through the statistics and the
// decision tree: every station ends with a complete formula or one of the three
// arithmetic errors. Each value is two bytes read as hundredths (-327.68 to 327.67), so
// the fuzzer walks the tree's thresholds instead of the number grammar.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "classifier/core/clasificacion.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 48) return 0;
  core::Estacion estacion;
  for (int m = 0; m < core::kMeses; ++m) {
    std::int16_t t, p;
    std::memcpy(&t, data + 2 * m, 2);
    std::memcpy(&p, data + 24 + 2 * m, 2);
    estacion.Temperaturas[m] = t / 100.0;
    estacion.Precipitaciones[m] = p / 100.0;
  }
  core::ResultadoClima resultado;
  try {
    core::CalcularEstacion(estacion, resultado);
  } catch (const plat::EMathError&) {
    return 0;
  }
  // Every road ends with the oscillation letter.
  if (resultado.FormulaClima.empty() || resultado.Descripcion1.empty()) std::abort();
  return 0;
}
