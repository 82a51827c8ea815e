// Any bytes as a station file: every station line must end as a result line (with its
// page, list and climogram texts) or as one of the three arithmetic errors; anything else
// (a crash, undefined behaviour, another exception, a line that lost its name) is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "classifier/core/clasificacion.h"
#include "classifier/core/linea_estacion.h"
#include "classifier/core/lineas_resultado.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace {

// The station file lives in memory and is read through its /proc name: the fuzzer touches
// no folder, so it leaves nothing behind and takes the paths it is given as they are.
int g_archivo = -1;
std::string g_nombre;

void Escribir(const std::uint8_t* data, std::size_t size) {
  if (::ftruncate(g_archivo, 0) != 0) std::abort();
  for (off_t donde = 0; size > 0;) {
    const ssize_t n = ::pwrite(g_archivo, data, size, donde);
    if (n <= 0) std::abort();
    data += n;
    donde += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_archivo = ::memfd_create("datos1.txt", MFD_CLOEXEC);
  if (g_archivo < 0) std::abort();
  g_nombre = "/proc/self/fd/" + std::to_string(g_archivo);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Escribir(data, size);
  plat::TextReader lector(g_nombre);
  std::string linea, salida;
  core::Estacion estacion;
  core::ResultadoClima resultado;
  lector.ReadLine(linea);  // header
  while (!lector.Eof()) {
    lector.ReadLine(linea);
    if (!core::EsLineaEstacion(linea)) continue;
    try {
      core::LeerLineaEstacion(linea, estacion);
      core::CalcularEstacion(estacion, resultado);
    } catch (const plat::EMathError&) {
      continue;
    }
    salida.clear();
    core::AgregarLineaResultado(salida, estacion, resultado);
    const std::string cola = " * " + estacion.NombreEstacion;
    if (!salida.ends_with(cola) || linea.find_first_of("\r\n") != std::string::npos) std::abort();
    // The page, list and climogram texts of the same station.
    if (core::LineaResultadoHtml(estacion, resultado).size() < salida.size() ||
        core::LineaLista(estacion, resultado).size() != salida.size() ||
        !core::TituloClimograma1(estacion).ends_with(estacion.NombreEstacion) ||
        core::TituloClimograma2(resultado.FormulaClima).size() != 19 + resultado.FormulaClima.size() ||
        core::LineaEnlaceClimograma(estacion.NumeroEstacion)
                .find(core::NombreBaseClimograma(estacion.NumeroEstacion)) == std::string::npos)
      std::abort();
  }
  return 0;
}
