#include "launcher/carpeta.h"

std::string ConvertirMayusculas(std::string_view texto) {
  std::string resultado(texto);
  for (char& c : resultado)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return resultado;
}

std::string CarpetaDeInstalador(std::string_view rutaPrograma) {
  const std::string ruta = ConvertirMayusculas(rutaPrograma);
  const std::size_t posicion = ruta.find("OMVENT8");  // 0-based: p - 1
  std::string carpeta;
  if (posicion != std::string::npos && posicion >= 2) {
    carpeta = ruta.substr(0, posicion - 1);  // drops the character before the name
  } else {
    // The cut would be empty: the folder that holds the program file.
    const std::size_t barra = ruta.rfind('\\');
    carpeta = barra == std::string::npos ? std::string(".") : ruta.substr(0, barra + 1);
  }
  if (carpeta.back() != '\\') carpeta += '\\';
  return carpeta;
}
