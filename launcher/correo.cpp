#include "launcher/correo.h"

#include "platform/cp1252.h"

namespace {

constexpr std::string_view kAsunto = "(omvent_F:.2021-11-09 10:02:406 a. m.*._) USUARIO INSTALANDO EL PROGRAMA ";

bool CambiaElEnlace(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%' || c == '&' || c == '#' || c == '?'; }

void AgregarPorciento(unsigned char b, std::string& resultado) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  resultado += '%';
  resultado += kHex[b >> 4];
  resultado += kHex[b & 0x0F];
}

// Links are UTF-8: a character beyond ASCII goes as its UTF-8 bytes, percent-encoded.
std::string Codificado(std::string_view texto) {
  std::string resultado;
  for (char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      for (char u : cp1252::ToUtf8(std::string_view(&c, 1))) AgregarPorciento(static_cast<unsigned char>(u), resultado);
    } else if (CambiaElEnlace(b)) {
      AgregarPorciento(b, resultado);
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
