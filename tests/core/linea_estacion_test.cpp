#include "classifier/core/linea_estacion.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/errors.h"

using namespace std::string_literals;

namespace {

// ---------------------------------------------------------------- which lines are stations

TEST(EsLineaEstacion, SkipsCommentsEmptyAndBlankLines) {
  struct Caso {
    const char* linea;
    bool estacion;
  } casos[] = {
      {"76679,17.3,,,Tacubaya", true},
      {"/ comentario", false},
      {"/", false},
      {" /no es comentario", true},  // only a "/" in the first place marks a comment
      {"", false},
      {"   ", false},
      {"x", true},
      {"\t", true},  // blanks are spaces only
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linea);
    EXPECT_EQ(core::EsLineaEstacion(c.linea), c.estacion);
  }
}

// ---------------------------------------------------------------- station number grammar

TEST(ConvertirNumeroEstacion, Grammar) {
  struct Caso {
    std::string campo;
    bool convierte;
    std::int32_t valor;
  } casos[] = {
      {"42", true, 42},
      {"  42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"0", true, 0},
      {"000000000042", true, 42},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$1F", true, 31},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"x1f", true, 31},
      {"X1F", true, 31},
      {" $7fffffff", true, INT32_MAX},
      {"$80000000", true, INT32_MIN},
      {"$FFFFFFFF", true, -1},
      {"$0000000001", true, 1},
      {"42 ", false, 0},
      {"4 2", false, 0},
      {"\t42", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"$100000000", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"-$1", false, 0},
      {"+$1", false, 0},
      {"-0x1", false, 0},
      {"$1G", false, 0},
      {"1e3", false, 0},
      {"1.0", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"42\0"s, false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("campo \"" + c.campo + "\"");
    std::int32_t valor = 12345;
    ASSERT_EQ(core::ConvertirNumeroEstacion(c.campo, valor), c.convierte);
    if (c.convierte) {
      EXPECT_EQ(valor, c.valor);
    }
  }
}

// ---------------------------------------------------------------- temperature and precipitation grammar

enum class Resultado { Convierte, NoConvierte, Desborda };

struct CasoValor {
  std::string campo;
  Resultado resultado;
  double valor;
};

const std::vector<CasoValor>& TablaValores() {
  static const std::vector<CasoValor> tabla = {
      {"-3.5", Resultado::Convierte, -3.5},
      {"+4", Resultado::Convierte, 4},
      {"1.5e1", Resultado::Convierte, 15},
      {"25E-2", Resultado::Convierte, 0.25},
      {"1.e+2", Resultado::Convierte, 100},
      {"12.", Resultado::Convierte, 12},
      {".5", Resultado::Convierte, 0.5},
      {".", Resultado::Convierte, 0},
      {"-.", Resultado::Convierte, 0},
      {"e5", Resultado::Convierte, 0},
      {".e5", Resultado::Convierte, 0},
      {" 7", Resultado::Convierte, 7},
      {"   007.250", Resultado::Convierte, 7.25},
      {std::string(200, '0') + "1.5", Resultado::Convierte, 1.5},
      {"1e-400", Resultado::Convierte, 0},
      {"1e-99999", Resultado::Convierte, 0},
      // Rounded first to extended (exactly halfway between 1 and the next double), then
      // to even: 1, where rounding the decimal straight to double gives 1 + 2^-52.
      {"1.00000000000000011103", Resultado::Convierte, 1.0},
      {"1e", Resultado::NoConvierte, 0},
      {"1e+", Resultado::NoConvierte, 0},
      {"7 ", Resultado::NoConvierte, 0},
      {"", Resultado::NoConvierte, 0},
      {"  ", Resultado::NoConvierte, 0},
      {"-", Resultado::NoConvierte, 0},
      {"+", Resultado::NoConvierte, 0},
      {"1,5", Resultado::NoConvierte, 0},
      {"1.2.3", Resultado::NoConvierte, 0},
      {"--1", Resultado::NoConvierte, 0},
      {"0x10", Resultado::NoConvierte, 0},
      {"inf", Resultado::NoConvierte, 0},
      {"nan", Resultado::NoConvierte, 0},
      {"\t1", Resultado::NoConvierte, 0},
      {"1\0"s, Resultado::NoConvierte, 0},
      {"1e400", Resultado::Desborda, 0},
      {"-1e400", Resultado::Desborda, 0},
      {"1e99999", Resultado::Desborda, 0},
  };
  return tabla;
}

void VerificarTablaValores() {
  for (const auto& c : TablaValores()) {
    SCOPED_TRACE("campo \"" + c.campo.substr(0, 40) + "\"");
    double valor = 12345;
    switch (c.resultado) {
      case Resultado::Convierte:
        ASSERT_TRUE(core::ConvertirValor(c.campo, valor));
        EXPECT_EQ(valor, c.valor);
        break;
      case Resultado::NoConvierte: EXPECT_FALSE(core::ConvertirValor(c.campo, valor)); break;
      case Resultado::Desborda: EXPECT_THROW(core::ConvertirValor(c.campo, valor), plat::EOverflow); break;
    }
  }
}

TEST(ConvertirValor, Grammar) {
  ASSERT_NE(std::strtod("1.00000000000000011103", nullptr), 1.0) << "the double-rounding row needs a new decimal";
  VerificarTablaValores();
}

// Short decimals take a quicker way than the full conversion; both must give the same
// double, bit for bit, on either side of the 19-digit and 10^27 limits of the quick way.
TEST(ConvertirValor, AgreesWithFullExtendedConversion) {
  const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  ASSERT_NE(c, static_cast<locale_t>(0));
  std::mt19937_64 azar(20211109);
  auto cifras = [&](std::uint64_t cuantas) {
    std::string s;
    for (std::uint64_t k = 0; k < cuantas; ++k) s += static_cast<char>('0' + azar() % 10);
    return s;
  };
  for (int caso = 0; caso < 200000; ++caso) {
    const std::uint64_t enteros = azar() % 14, decimales = azar() % 14;
    if (enteros + decimales == 0) continue;
    std::string texto;
    if (azar() % 2) texto += '-';
    texto += cifras(enteros);
    if (decimales > 0) texto += '.', texto += cifras(decimales);
    if (azar() % 3 == 0) texto += 'e', texto += std::to_string(static_cast<int>(azar() % 61) - 30);
    const double esperado = static_cast<double>(strtold_l(texto.c_str(), nullptr, c));
    double valor = 0;
    ASSERT_TRUE(core::ConvertirValor(texto, valor)) << texto;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(valor), std::bit_cast<std::uint64_t>(esperado)) << texto;
  }
  freelocale(c);
}

// Exponents far beyond the double range, against leading or trailing zeros that move the
// decimal scale back: the quick way must not take a sum that lost the exponent's size.
// Each field must give what the full conversion of its whole text gives.
TEST(ConvertirValor, HugeExponentsAgreeWithFullConversion) {
  const std::string ceros(99990, '0');
  const std::string nueves(30, '9');
  const struct {
    const char* nombre;
    std::string campo;
  } casos[] = {
      {"tiny mantissa, huge exponent: overflow", "0." + ceros + "1e100000000"},
      {"huge mantissa, huge negative exponent: zero", "1" + ceros + "e-100000000"},
      {"leading zeros cancelled exactly", "0." + ceros + "1e99991"},
      {"trailing zeros cancelled exactly", "1" + ceros + "e-99990"},
      {"thirty-digit exponent", "0." + ceros + "1e" + nueves},
      {"thirty-digit negative exponent", "1" + ceros + "e-" + nueves},
      {"exponent of 10^18", "1e1000000000000000000"},
      {"exponent just past the double range", "0." + ceros + "1e100300"},
      {"zero with a huge exponent", "0.000e" + nueves},
      {"negative, huge exponent", "-0." + ceros + "1e100000000"},
  };
  const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  ASSERT_NE(c, static_cast<locale_t>(0));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Beyond the extended range, or beyond the double range when stored.
    const double completo = static_cast<double>(strtold_l(caso.campo.c_str(), nullptr, c));
    double valor = 12345;
    if (std::isinf(completo)) {
      EXPECT_THROW(core::ConvertirValor(caso.campo, valor), plat::EOverflow);
    } else {
      ASSERT_TRUE(core::ConvertirValor(caso.campo, valor));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(valor), std::bit_cast<std::uint64_t>(completo));
    }
  }
  freelocale(c);
  double valor = 0;
  EXPECT_THROW(core::ConvertirValor(casos[0].campo, valor), plat::EOverflow) << "the full conversion must overflow";
  ASSERT_TRUE(core::ConvertirValor(casos[1].campo, valor));
  EXPECT_EQ(valor, 0.0);
}

// The window library sets the process locale from the environment; a locale whose
// decimal separator is a comma must not change how the station file reads. When no
// such locale is installed one is generated into a temporary folder (LOCPATH).
class ConLocaleDeComa : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* nombre : {"de_DE.UTF-8", "es_ES.UTF-8", "es_MX.UTF-8"})
      if (Poner(nombre)) return;
    const auto base = std::filesystem::temp_directory_path() / "quarvel-locale-XXXXXX";
    std::string plantilla = base.string();
    if (mkdtemp(plantilla.data()) != nullptr) {
      carpeta_ = plantilla;
      const std::string orden = "localedef -i de_DE -f UTF-8 '" + carpeta_ + "/de_DE.UTF-8' >/dev/null 2>&1";
      if (std::system(orden.c_str()) == 0) {
        setenv("LOCPATH", carpeta_.c_str(), 1);
        if (Poner("de_DE.UTF-8")) return;
      }
    }
    GTEST_SKIP() << "no locale with a decimal comma is installed, and localedef could not make one";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    if (!carpeta_.empty()) {
      unsetenv("LOCPATH");
      std::filesystem::remove_all(carpeta_);
    }
  }

 private:
  static bool Poner(const char* nombre) {
    if (std::setlocale(LC_ALL, nombre) == nullptr) return false;
    if (std::string(std::localeconv()->decimal_point) == ",") return true;
    std::setlocale(LC_ALL, "C");
    return false;
  }
  std::string carpeta_;
};

TEST_F(ConLocaleDeComa, PointStaysTheDecimalSeparator) {
  ASSERT_EQ(std::strtold("1.5", nullptr), 1.0L) << "the process locale is not in force";
  VerificarTablaValores();
}

// ---------------------------------------------------------------- splitting a line

// "a,b,...," : the values primero..ultimo, each followed by a comma.
std::string Campos(int primero, int ultimo) {
  std::string s;
  for (int v = primero; v <= ultimo; ++v) s += std::to_string(v) + ",";
  return s;
}

std::vector<double> Valores(int primero, int ultimo) {
  std::vector<double> v;
  for (int x = primero; x <= ultimo; ++x) v.push_back(x);
  return v;
}

std::vector<double> Mas(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Windows-1252 texts are bound to a string_view first: clang 14 crashes on a _w literal
// that initialises a std::string variable directly.
constexpr std::string_view kNombreConComas = " Mérida, Yucatán, México"_w;

TEST(LeerLineaEstacion, SplitsFields) {
  const std::vector<double> invalidos(24, core::kValorInvalido);
  const std::string nombreAcentos(kNombreConComas);
  struct Caso {
    const char* caso;
    std::string linea;
    std::int32_t numero;
    std::vector<double> valores;  // 12 temperatures, then 12 precipitations
    std::string nombre;
  } casos[] = {
      {"complete line", "76679," + Campos(1, 24) + "Tacubaya", 76679, Valores(1, 24), "Tacubaya"},
      {"24 commas: December empty, name after the 24th", "42," + Campos(1, 23) + "Tacubaya", 42,
       Mas(Valores(1, 23), {core::kValorInvalido}), "Tacubaya"},
      {"no comma: all fallbacks, whole line as name", "Tacubaya sin datos", core::kNumeroInvalido, invalidos,
       "Tacubaya sin datos"},
      {"name holding commas, untrimmed", "42," + Campos(1, 24) + nombreAcentos, 42, Valores(1, 24), nombreAcentos},
      {"empty name", "42," + Campos(1, 24), 42, Valores(1, 24), ""},
      {"decimal comma shifts every later field", "42,12,5," + Campos(2, 24) + "X", 42, Mas({12, 5}, Valores(2, 23)),
       "24,X"},
      {"empty fields", std::string(25, ','), core::kNumeroInvalido, invalidos, ""},
      {"blank after a value, bad number", "42 ,1 ," + Campos(2, 24) + "X", core::kNumeroInvalido,
       Mas({core::kValorInvalido}, Valores(2, 24)), "X"},
      {"NUL bytes in a field and in the name", "42,1\0,"s + Campos(2, 24) + "a\0b"s, 42,
       Mas({core::kValorInvalido}, Valores(2, 24)), "a\0b"s},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    core::Estacion e;
    e.NombreEstacion = "anterior";
    core::LeerLineaEstacion(c.linea, e);
    EXPECT_EQ(e.NumeroEstacion, c.numero);
    ASSERT_EQ(c.valores.size(), 24u);
    for (int m = 0; m < core::kMeses; ++m) {
      SCOPED_TRACE("month " + std::to_string(m + 1));
      EXPECT_EQ(e.Temperaturas[m], c.valores[m]);
      EXPECT_EQ(e.Precipitaciones[m], c.valores[12 + m]);
    }
    EXPECT_EQ(e.NombreEstacion, c.nombre);
  }
}

TEST(LeerLineaEstacion, ValueBeyondDoubleRangeRaisesOverflow) {
  core::Estacion e;
  EXPECT_THROW(core::LeerLineaEstacion("42,1," + Campos(2, 11) + "1e309," + Campos(13, 24) + "X", e), plat::EOverflow);
}

}  // namespace
