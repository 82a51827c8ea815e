#include "classifier/core/lineas_resultado.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace {

// Windows-1252 texts are bound to a string_view first: clang 14 crashes on a _w literal
// that initialises a std::string directly.
constexpr std::string_view kMerida = "Mérida"_w;
constexpr std::string_view kA = "á"_w;
constexpr std::string_view kEnie = "ñ"_w;

core::Estacion Con(std::int32_t numero, std::string nombre) {
  core::Estacion e;
  e.NumeroEstacion = numero;
  e.NombreEstacion = std::move(nombre);
  return e;
}

// ---------------------------------------------------------------- result and list lines

TEST(LineaResultado, ByteForByte) {
  struct Caso {
    const char* caso;
    core::Estacion estacion;
    core::ResultadoClima resultado;
    std::string linea;
  } casos[] = {
      {"number that did not convert",
       Con(99999, "Tacubaya"),
       {"Cb ", " Templado;", " Lluvias;"},
       "   99999     *Cb * Templado;* Lluvias; * Tacubaya"},
      {"negative number", Con(-5, "X"), {"A ", "d", "e"}, "      -5     *A *d*e * X"},
      {"number of exactly 8 characters", Con(12345678, "X"), {"f", "d", "e"}, "12345678     *f*d*e * X"},
      {"9 characters push the star", Con(-12345678, "X"), {"f", "d", "e"}, "-12345678     *f*d*e * X"},
      {"empty second description", Con(42, "Tacubaya"), {"Cb ", "uno", ""}, "      42     *Cb *uno* * Tacubaya"},
      {"everything empty", Con(0, ""), {}, "       0     *** * "},
      {"bytes kept as they are",
       Con(1, std::string(kMerida) + " <b>&"),
       {"BS1", std::string(kA), std::string(kEnie)},
       "       1     *BS1*" + std::string(kA) + "*" + std::string(kEnie) + " * " + std::string(kMerida) + " <b>&"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string linea = core::LineaResultado(c.estacion, c.resultado);
    EXPECT_EQ(linea, c.linea);

    // The list line differs only in its 13th character while the number fits its field.
    const std::string lista = core::LineaLista(c.estacion, c.resultado);
    std::string esperada = c.linea;
    const std::size_t estrella = std::string_view(c.linea).find('*');
    esperada[estrella - 1] = '*';
    EXPECT_EQ(lista, esperada);
    if (c.estacion.NumeroEstacion >= -9999999 && c.estacion.NumeroEstacion <= 99999999) {
      EXPECT_EQ(estrella - 1, 12u);
    }

    // Cut to a limit: the line's start and the whole line's length.
    for (const std::size_t maximo : {std::size_t{0}, std::size_t{5}, std::size_t{13}, std::size_t{15}, lista.size() - 1,
                                     lista.size(), std::string::npos}) {
      std::string cortada = "|";
      EXPECT_EQ(core::AgregarLineaLista(cortada, c.estacion, c.resultado, maximo), lista.size()) << maximo;
      EXPECT_TRUE(cortada.starts_with("|")) << maximo;
      EXPECT_EQ(cortada.substr(1), lista.substr(0, maximo)) << maximo;
    }
  }
}

TEST(LineaResultado, AppendsToWhatTheBufferHolds) {
  std::string buffer = "previo|";
  core::AgregarLineaResultado(buffer, Con(7, "N"), {"F", "D1", "D2"});
  EXPECT_EQ(buffer, "previo|       7     *F*D1*D2 * N");
  core::AgregarLineaLista(buffer, Con(-123456789, "M"), {"G", "", "H"});
  EXPECT_EQ(buffer, "previo|       7     *F*D1*D2 * N-123456789    **G**H * M");
}

TEST(LineaResultadoHtml, EscapesMarkupOnly) {
  const core::Estacion e = Con(42, "<script>alert(1)</script> & " + std::string(kMerida));
  const core::ResultadoClima r{"Cb ", "P/T > 55.3", ""};
  EXPECT_EQ(core::LineaResultadoHtml(e, r),
            "      42     *Cb *P/T &gt; 55.3* * &lt;script&gt;alert(1)&lt;/script&gt; &amp; " + std::string(kMerida));
  EXPECT_EQ(core::LineaResultado(e, r),
            "      42     *Cb *P/T > 55.3* * <script>alert(1)</script> & " + std::string(kMerida));
}

// The page line of a result line: the line itself, uncopied, when it needs no escape.
struct CasoPagina {
  const char* nombre;
  std::string linea;
  std::string pagina;
};

std::string Todos256Menos(std::string_view fuera) {
  std::string s;
  for (int b = 0; b < 256; ++b)
    if (fuera.find(static_cast<char>(b)) == std::string_view::npos) s += static_cast<char>(b);
  return s;
}

TEST(LineaPagina, EscapesOnlyWhereNeeded) {
  const std::string largo(100000, 'x');
  const std::string comun = "       1     *Cb *P/T = 55.3* * " + std::string(kMerida);
  const CasoPagina casos[] = {
      {"Vacia", "", ""},
      {"SinMarcado", comun, comun},
      {"OtrosBytes", Todos256Menos("&<>"), Todos256Menos("&<>")},
      {"AmpersandPrimero", "&x", "&amp;x"},
      {"MenorPrimero", "<x", "&lt;x"},
      {"MayorPrimero", ">x", "&gt;x"},
      {"AmpersandUltimo", "x&", "x&amp;"},
      {"MenorUltimo", "x<", "x&lt;"},
      {"MayorUltimo", "x>", "x&gt;"},
      {"SoloMarcado", "&<>", "&amp;&lt;&gt;"},
      {"YaEscapado", "&amp;", "&amp;amp;"},
      {"LargoSin", largo, largo},
      {"LargoMayorAlFinal", largo + ">", largo + "&gt;"},
      {"LargoAmpersandAlPrincipio", "&" + largo, "&amp;" + largo},
  };
  for (const auto& [nombre, linea, pagina] : casos) {
    SCOPED_TRACE(nombre);
    std::string escapada = "previo";
    const std::string_view vista = core::LineaPagina(linea, escapada);
    EXPECT_TRUE(vista == pagina);
    if (linea == pagina) {
      EXPECT_EQ(vista.data(), linea.data()) << "copied";
    }
  }
}

// One marked byte at every place of lines up to 80 bytes: the check sees every position,
// wherever the line's length leaves it after whole blocks of bytes.
TEST(LineaPagina, SeesAMarkAtEveryPosition) {
  std::string escapada;
  for (std::size_t largo = 1; largo <= 80; ++largo)
    for (std::size_t i = 0; i < largo; ++i)
      for (const auto& [marca, entidad] : {std::pair{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}}) {
        std::string linea(largo, 'a');
        linea[i] = marca;
        const std::string esperada = std::string(i, 'a') + entidad + std::string(largo - i - 1, 'a');
        ASSERT_EQ(core::LineaPagina(linea, escapada), esperada) << largo << " " << i;
      }
}

// ---------------------------------------------------------------- fixed page lines

TEST(LineasPagina, HeadAndPreamble) {
  const auto cabecera = core::CabeceraPagina();
  ASSERT_EQ(cabecera.size(), 14u);
  EXPECT_EQ(cabecera.front(), "<html>");
  EXPECT_EQ(cabecera[11], "<a href=\"instal.htm\">Instalaci\xF3n</a> ||");  // "ó" as one byte
  EXPECT_EQ(cabecera[12], "<a href=\"resul1.htm\">Resultados</a> || ");
  EXPECT_EQ(cabecera.back(), "<a target=\"_self\" href=\"tip.htm\">Tips</a> ||</font></p>");

  const auto preambulo = core::PreambuloResultados();
  ASSERT_EQ(preambulo.size(), 5u);
  EXPECT_EQ(preambulo[1], "Los resultados se muestran en un archivo tipo texto ");
  EXPECT_EQ(preambulo[3], "Resultados del climogramas en <a href=\"resul2.htm\">resul2.htm</a>");
  EXPECT_EQ(preambulo.back(), "<pre>");
}

TEST(LineasPagina, TailLinesArePaddedTo61Bytes) {
  struct Linea {
    std::string_view texto;
    std::size_t blancos;
  } esperadas[] = {
      {"</pre>", 55},
      {"</font>", 54},
      {"<p align=\"center\">||", 41},
      {"<a href=\"inicio.htm\">Inicio</a>|||", 27},
      {"<a href=\"contacto.htm\">Contacto</a><font color=\"#0000FF\"> ||", 1},
      {"<a href=\"instal.htm\">Instalaci\xF3n</a> ||", 22},
      {"<a href=\"resul1.htm\">Resultados</a> ||", 23},
      {"<a target=\"_self\" href=\"tip.htm\">Tips</a> ||", 17},
      {"</p>", 57},
      {"</body>", 54},
      {"</html>", 54},
  };
  const auto cola = core::ColaPagina();
  ASSERT_EQ(cola.size(), std::size(esperadas));
  for (std::size_t i = 0; i < cola.size(); ++i) {
    SCOPED_TRACE("tail line " + std::to_string(i + 1));
    EXPECT_EQ(cola[i].size(), 61u);
    EXPECT_EQ(cola[i], std::string(esperadas[i].texto) + std::string(esperadas[i].blancos, ' '));
  }
}

TEST(LineaFinal, JoinsDateAndTime) {
  EXPECT_EQ(core::LineaFinal("09/11/2021", "10:02:39"), "Fecha y Hora de proceso: 09/11/2021 10:02:39");
}

// ---------------------------------------------------------------- progress

TEST(PorcentajeAvance, QuotientRoundedBeforeTheProduct) {
  struct Caso {
    std::int32_t linea, total;
    std::int64_t porcentaje;
  } casos[] = {
      {53, 100, 52}, {59, 100, 58}, {50, 100, 50}, {100, 100, 100}, {1, 3, 33},
      {2, 3, 66},    {1, 1, 100},   {0, 7, 0},     {1, 100000, 0},  {99999, 100000, 99},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.linea) + " of " + std::to_string(c.total));
    EXPECT_EQ(core::PorcentajeAvance(c.linea, c.total), c.porcentaje);
  }
}

TEST(PorcentajeAvance, LastLineShowsHundred) {
  for (std::int32_t total = 1; total <= 100000; ++total)
    ASSERT_EQ(core::PorcentajeAvance(total, total), 100) << total << " lines";
}

TEST(PorcentajeAvance, ZeroTotalRaises) {
  EXPECT_THROW(core::PorcentajeAvance(1, 0), plat::EZeroDivide);
  EXPECT_THROW(core::PorcentajeAvance(0, 0), plat::EInvalidOp);
}

TEST(TextoAvance, LabelText) { EXPECT_EQ(core::TextoAvance(53, 52), "Linea= 53  Avance= 52 %"); }

// Files of more than 2^31 station lines: the counts and the label stay true.
TEST(Avance, CountsBeyond32Bits) {
  struct Caso {
    std::int64_t linea, total, porcentaje;
  } casos[] = {
      {std::int64_t{1} << 31, std::int64_t{1} << 32, 50},
      {3000000000, 3000000000, 100},
      {(std::int64_t{1} << 40) - 1, std::int64_t{1} << 40, 99},
      {1, std::int64_t{1} << 33, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.linea) + " of " + std::to_string(c.total));
    EXPECT_EQ(core::PorcentajeAvance(c.linea, c.total), c.porcentaje);
  }
  EXPECT_EQ(core::TextoAvance(3000000000, 69), "Linea= 3000000000  Avance= 69 %");
  EXPECT_EQ(core::TextoAvance(std::int64_t{1} << 40, 100), "Linea= 1099511627776  Avance= 100 %");
}

// ---------------------------------------------------------------- climogram texts

TEST(TextosClimograma, TitleBaseNameAndLink) {
  struct Caso {
    std::int32_t numero;
    const char* base;
    const char* titulo1;
  } casos[] = {
      {99999, "clgr99999", "CLIMOGRAMA  *    99999    *  Tacubaya"},
      {-5, "clgr-5", "CLIMOGRAMA  *       -5    *  Tacubaya"},
      {-123456789, "clgr-123456789", "CLIMOGRAMA  * -123456789    *  Tacubaya"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(core::NombreBaseClimograma(c.numero), c.base);
    EXPECT_EQ(core::TituloClimograma1(Con(c.numero, "Tacubaya")), c.titulo1);
  }
  EXPECT_EQ(core::TituloClimograma1(Con(7, "")), "CLIMOGRAMA  *        7    *  ");
  EXPECT_EQ(core::TituloClimograma2("Cb  (w1)(w)"), "formula climatica: Cb  (w1)(w)");
  EXPECT_EQ(core::LineaEnlaceClimograma(-5),
            "<a href=\"clgr-5.jpg\"><img border=\"0\" src=\"clgr-5.jpg\" width=\"499\" height=\"387\"></a>");
}

}  // namespace
