#include "classifier/core/linea_estacion.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <string>

#include "platform/extended.h"

namespace core {

namespace {

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t SaltarBlancos(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

// The text before the first comma left, which is removed with its comma; without a
// comma the field is empty and the rest stays as it is.
std::string_view TomarCampo(std::string_view& resto) {
  const std::size_t coma = resto.find(',');
  if (coma == std::string_view::npos) return {};
  const std::string_view campo = resto.substr(0, coma);
  resto.remove_prefix(coma + 1);
  return campo;
}

// The station file's numbers use "." whatever the process locale says (Qt sets it from
// the environment), so the conversion has a C locale of its own.
locale_t LocaleC() {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Where the exponent stops growing: far beyond any decimal scale a line can hold (its
// length), so a saturated exponent plus the scale never falls back into the quick way's
// range, and both sums stay far inside 64 bits.
constexpr std::int64_t kTopeExponente = std::int64_t{1} << 56;

// Powers of ten exact in extended precision: 5^27 still fits a 64-bit significand.
constexpr int kMaxPotencia = 27;
constexpr auto kPotencias10 = [] {
  std::array<long double, kMaxPotencia + 1> p{};
  p[0] = 1;
  for (int k = 1; k <= kMaxPotencia; ++k) p[k] = p[k - 1] * 10;
  return p;
}();

}  // namespace

bool EsLineaEstacion(std::string_view linea) {
  if (linea.empty() || linea.front() == '/') return false;
  return SaltarBlancos(linea) < linea.size();
}

void LeerLineaEstacion(std::string_view linea, Estacion& estacion) {
  std::string_view resto = linea;
  if (!ConvertirNumeroEstacion(TomarCampo(resto), estacion.NumeroEstacion)) estacion.NumeroEstacion = kNumeroInvalido;
  for (int m = 0; m < kMeses; ++m)
    if (!ConvertirValor(TomarCampo(resto), estacion.Temperaturas[m])) estacion.Temperaturas[m] = kValorInvalido;
  for (int m = 0; m < kMeses; ++m)
    if (!ConvertirValor(TomarCampo(resto), estacion.Precipitaciones[m])) estacion.Precipitaciones[m] = kValorInvalido;
  estacion.NombreEstacion.assign(resto);
}

bool ConvertirNumeroEstacion(std::string_view campo, std::int32_t& valor) {
  std::size_t i = SaltarBlancos(campo);
  const std::size_t n = campo.size();
  if (i == n) return false;

  std::size_t inicioHex = n + 1;
  if (campo[i] == '$' || campo[i] == 'x' || campo[i] == 'X')
    inicioHex = i + 1;
  else if (campo[i] == '0' && i + 1 < n && (campo[i + 1] == 'x' || campo[i + 1] == 'X'))
    inicioHex = i + 2;

  if (inicioHex <= n) {
    if (inicioHex == n) return false;
    std::uint64_t v = 0;
    for (std::size_t k = inicioHex; k < n; ++k) {
      const int d = ValorHex(campo[k]);
      if (d < 0) return false;
      v = v * 16 + static_cast<std::uint64_t>(d);
      if (v > 0xFFFFFFFFu) return false;  // checked per digit, so leading zeros are harmless
    }
    valor = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
  }

  bool negativo = false;
  if (campo[i] == '+' || campo[i] == '-') negativo = campo[i++] == '-';
  if (i == n) return false;
  std::uint64_t v = 0;
  for (; i < n; ++i) {
    if (!EsDigito(campo[i])) return false;
    v = v * 10 + static_cast<std::uint64_t>(campo[i] - '0');
    if (v > 2147483648u) return false;
  }
  if (!negativo && v > 2147483647u) return false;
  valor = negativo ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
  return true;
}

bool ConvertirValor(std::string_view campo, double& valor) {
  const std::size_t n = campo.size();
  const std::size_t inicio = SaltarBlancos(campo);
  std::size_t i = inicio;
  bool negativo = false;
  if (i < n && (campo[i] == '+' || campo[i] == '-')) negativo = campo[i++] == '-';

  // Scanning also gathers up to 19 significant digits and their decimal scale for the
  // fast conversion below.
  const std::size_t inicioMantisa = i;
  std::uint64_t mantisa = 0;
  int significativos = 0;
  std::int64_t escala = 0;  // 64 bits: lines have no length limit
  bool demasiados = false;
  auto digito = [&](int d, bool fraccion) {
    if (mantisa == 0 && d == 0) {  // a leading zero
      if (fraccion) --escala;
    } else if (significativos < 19) {
      mantisa = mantisa * 10 + static_cast<std::uint64_t>(d);
      ++significativos;
      if (fraccion) --escala;
    } else {
      demasiados = true;
    }
  };
  for (; i < n && EsDigito(campo[i]); ++i) digito(campo[i] - '0', false);
  if (i < n && campo[i] == '.') {
    for (++i; i < n && EsDigito(campo[i]); ++i) digito(campo[i] - '0', true);
  }
  const bool hayMantisa = i > inicioMantisa;  // digits or a point
  bool hayExponente = false;
  std::int64_t exponente = 0;
  if (i < n && (campo[i] == 'e' || campo[i] == 'E')) {
    ++i;
    bool expNegativo = false;
    if (i < n && (campo[i] == '+' || campo[i] == '-')) expNegativo = campo[i++] == '-';
    const std::size_t inicioExp = i;
    for (; i < n && EsDigito(campo[i]); ++i)
      if (exponente < kTopeExponente) exponente = exponente * 10 + (campo[i] - '0');
    if (i == inicioExp) return false;
    if (expNegativo) exponente = -exponente;
    hayExponente = true;
  }
  if (i != n) return false;
  if (!hayMantisa && !hayExponente) return false;  // empty, blanks or a sign alone

  if (mantisa == 0) {  // "." or "e5" or zeros only
    valor = negativo ? -0.0 : 0.0;
    return true;
  }

  // Fast way: the digits and the power of ten are both exact in extended precision, so
  // one multiplication or division, rounded once, gives the same extended value as the
  // full decimal conversion.
  const std::int64_t e10 = escala + exponente;
  if (!demasiados && e10 >= -kMaxPotencia && e10 <= kMaxPotencia) {
    const long double m = static_cast<long double>(mantisa);
    const long double v = e10 >= 0 ? m * kPotencias10[e10] : m / kPotencias10[-e10];
    valor = plat::Guardar(negativo ? -v : v);
    return true;
  }

  // The text is now known to be plain ASCII of [+-.0-9eE], so a NUL-terminated copy
  // is safe; short fields stay on the stack.
  const std::string_view texto = campo.substr(inicio);
  char corto[64];
  std::string largo;
  const char* c = corto;
  if (texto.size() < sizeof corto) {
    texto.copy(corto, texto.size());
    corto[texto.size()] = '\0';
  } else {
    largo.assign(texto);
    c = largo.c_str();
  }
  errno = 0;
  const long double v = strtold_l(c, nullptr, LocaleC());
  if (errno == ERANGE && std::isinf(v)) throw plat::EOverflow();
  valor = plat::Guardar(v);  // underflow to 0 or a denormal passes silently
  return true;
}

}  // namespace core
