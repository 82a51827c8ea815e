#include "launcher/argumentos.h"

#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/pieces.h"

namespace {
std::vector<std::string> parametros;

// Control characters separate arguments on the Windows command line; the shell has
// already split at the blanks. They separate inside quotes too, so that no argument
// carries a line break into the log.
bool Separa(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 1 && b < 0x20;
}

// The arguments of one argv element (Windows-1252), appended.
void AgregarArgumentos(std::string_view elemento, std::vector<std::string>& argumentos) {
  for (plat::Piece& pieza : plat::SplitAt(elemento, Separa)) {
    std::erase(pieza.text, '"');  // the quotes go, what they enclose stays
    if (!pieza.text.empty()) argumentos.push_back(std::move(pieza.text));
  }
}

}  // namespace

std::vector<std::string> ArgumentosDeLinea(int argc, const char* const argv[]) {
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    AgregarArgumentos(cp1252::FromUtf8(argv[i]), argumentos);
  }
  return argumentos;
}

void EstablecerParametros(std::vector<std::string> argumentos) { parametros = std::move(argumentos); }

int ParamCount() { return static_cast<int>(parametros.size()); }

std::string ParamStr(int i) {
  if (i < 1 || i > ParamCount()) return {};
  return parametros[static_cast<std::size_t>(i - 1)];
}
