// Any bytes as a station file: every station line must end as a result line (with its
// page, list and climogram texts) or as one of the three arithmetic errors; anything else
// (a crash, undefined behaviour, another exception, a line that lost its name) is a finding.
#include <fcntl.h>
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

constexpr const char* kArchivo = "datos1.txt";

void Escribir(const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(kArchivo, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) std::abort();
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char plantilla[] = "/tmp/fuzz_estacionesXXXXXX";
  if (::mkdtemp(plantilla) == nullptr || ::chdir(plantilla) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Escribir(data, size);
  plat::TextReader lector(kArchivo);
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
