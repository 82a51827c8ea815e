#include "argumentos.h"

#include "cp1252.h"

namespace {
std::vector<std::string> parametros;
}

std::vector<std::string> ArgumentosDeLinea(int argc, const char* const argv[]) {
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr || argv[i][0] == '\0') continue;
    argumentos.push_back(cp1252::FromUtf8(argv[i]));
  }
  return argumentos;
}

void EstablecerParametros(std::vector<std::string> argumentos) {
  parametros = std::move(argumentos);
}

int ParamCount() { return static_cast<int>(parametros.size()); }

std::string ParamStr(int i) {
  if (i < 1 || i > ParamCount()) return {};
  return parametros[static_cast<std::size_t>(i - 1)];
}
