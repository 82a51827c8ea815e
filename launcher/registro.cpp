#include "launcher/registro.h"

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/text_file.h"
#include "platform/windows_paths.h"

namespace {

constexpr std::string_view kArchivoRegistro = "err1.txt";

// Opening a pipe for writing waits until something reads it, and the launcher would wait
// with it at its end; a pipe is no file the log can be created as.
bool EsTuberia(std::string_view nombre) {
  struct stat st;
  return ::stat(plat::HostPath(nombre).c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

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
  if (EsTuberia(kArchivoRegistro)) throw plat::EFCreateError(kArchivoRegistro);
  plat::TextWriter archivo;
  try {
    archivo = plat::TextWriter(kArchivoRegistro);
  } catch (const plat::EInOutError&) {
    throw plat::EFCreateError(kArchivoRegistro);
  }
  for (const std::string& linea : lineas) archivo.WriteLine(linea);
  archivo.Close();
}
