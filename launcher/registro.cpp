#include "launcher/registro.h"

#include "platform/errors.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kArchivoRegistro = "err1.txt";

}  // namespace

std::string LineaInstalacion(std::string_view nombrePrograma) {
  return std::string(":.: Instalación de "_w) + std::string(nombrePrograma);
}

std::string LineaParametros(std::string_view carpetaDestino, std::string_view comandoInicio) {
  return "Parametros " + std::string(carpetaDestino) + "*" + std::string(comandoInicio);
}

std::string LineaFechaHora(std::string_view fecha, std::string_view hora) {
  return "Fecha y Hora " + std::string(fecha) + " " + std::string(hora);
}

std::string LineaPuedeIniciar(std::string_view nombrePrograma) {
  return "PUEDE INICIAR EL PROGRAMA " + std::string(nombrePrograma);
}

void GuardarRegistro(const std::vector<std::string>& lineas) {
  // A folder or a pipe that nobody reads fails the creation at once: the text writer never
  // waits on opening.
  plat::TextWriter archivo;
  try {
    archivo = plat::TextWriter(kArchivoRegistro);
  } catch (const plat::EInOutError&) {
    throw plat::EFCreateError(kArchivoRegistro);
  }
  for (const std::string& linea : lineas) archivo.WriteLine(linea);
  archivo.Close();
}
