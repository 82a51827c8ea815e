#include "correo.h"

namespace {

constexpr std::string_view kAsunto =
    "(omvent_F:.2021-11-09 10:02:406 a. m.*._) USUARIO INSTALANDO EL PROGRAMA ";

bool CambiaElEnlace(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '&' || c == '#' || c == '?';
}

std::string Codificado(std::string_view texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string resultado;
  for (char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if (CambiaElEnlace(b)) {
      resultado += '%';
      resultado += kHex[b >> 4];
      resultado += kHex[b & 0x0F];
    } else {
      resultado += c;
    }
  }
  return resultado;
}

}  // namespace

std::string EnlaceCorreo(std::string_view nombrePrograma) {
  std::string enlace = "mailto:";
  enlace += kDireccionContacto;
  enlace += "?SUBJECT=";
  enlace += Codificado(std::string(kAsunto) + std::string(nombrePrograma));
  return enlace;
}
