#include "classifier/core/lineas_resultado.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/cp1252.h"
#include "platform/extended.h"

namespace core {

namespace {

// Decimal text of a whole number.
struct Decimal {
  char texto[21];
  std::size_t largo;
  explicit Decimal(std::int64_t n) {
    const auto r = std::to_chars(texto, texto + sizeof texto, n);
    largo = static_cast<std::size_t>(r.ptr - texto);
  }
  std::string_view Vista() const { return {texto, largo}; }
};

// The number right-aligned in 8 characters; a longer one is written whole.
void AgregarNumero8(std::string& s, std::int32_t n) {
  const Decimal d(n);
  if (d.largo < 8) s.append(8 - d.largo, ' ');
  s.append(d.Vista());
}

// The number right-aligned in 8 characters (a longer one whole), the separator after it,
// and pieces 3 to 9 of the result line: appended to `s`, its first `maximo` bytes at most.
// Returns the length of the whole line.
std::size_t AgregarLinea(std::string& s, std::string_view separador, const Estacion& e, const ResultadoClima& r,
                         std::size_t maximo) {
  const Decimal numero(e.NumeroEstacion);
  const std::string_view relleno = std::string_view("        ").substr(std::min<std::size_t>(numero.largo, 8));
  const std::string_view piezas[] = {relleno, numero.Vista(), separador, r.FormulaClima,  "*", r.Descripcion1,
                                     "*",     r.Descripcion2, " * ",     e.NombreEstacion};
  std::size_t largo = 0;
  for (const std::string_view pieza : piezas) largo += pieza.size();
  if (largo <= maximo) {
    s.reserve(s.size() + largo);
    for (const std::string_view pieza : piezas) s.append(pieza);
  } else {  // a long line is never made whole
    s.reserve(s.size() + maximo);
    for (std::string_view pieza : piezas) {
      pieza = pieza.substr(0, maximo);
      s.append(pieza);
      maximo -= pieza.size();
    }
  }
  return largo;
}

// Whether the line holds "&", "<" or ">". One pass that looks at every byte once and
// does not stop early, so the compiler turns it into vector compares: every station's
// line is checked, and nearly none holds one.
bool TieneMarcado(std::string_view linea) {
  unsigned char hay = 0;
  for (const char c : linea) hay |= static_cast<unsigned char>((c == '&') | (c == '<') | (c == '>'));
  return hay != 0;
}

constexpr std::string_view kCabecera[] = {
    "<html>",
    "<head>",
    R"(<meta http-equiv="Content-Language" content="es-mx">)",
    R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)",
    "<title>Resultados del ultimo proceso</title>",
    "</head>",
    R"(<body background="fondo1.jpg" link="#C89937" vlink="#800080" bgcolor="#FFFFFF">)",
    R"(<p align="center"><font color="#0000FF" face="Times New Roman">||)",
    R"(<a target="_top" href="index.htm">Quarvel version 2.0.0.1</a> ||)",
    R"(<a href="inicio.htm">Inicio</a>|||)",
    R"(<a href="contacto.htm">Contacto</a><font color="#0000FF"> ||)",
    R"(<a href="instal.htm">Instalación</a> ||)"_w,
    R"(<a href="resul1.htm">Resultados</a> || )",
    R"(<a target="_self" href="tip.htm">Tips</a> ||</font></p>)",
};

constexpr std::string_view kPreambulo[] = {
    R"(<p class="MsoNormal" align="justify"><font size="2" face="Courier New">)",
    "Los resultados se muestran en un archivo tipo texto ",
    R"(<a href="resul1.txt">resul1.txt</a>,y en archivo separado por comas, <a href="resul1.csv">resul1.csv</a>)",
    R"(Resultados del climogramas en <a href="resul2.htm">resul2.htm</a>)",
    "<pre>",
};

// Every tail line is its text padded with blanks to 61 bytes.
constexpr std::size_t kAnchoCola = 61;
struct LineaCola {
  char bytes[kAnchoCola];
};
consteval LineaCola Rellenar(std::string_view texto) {
  if (texto.size() > kAnchoCola) throw "tail line longer than 61 bytes";
  LineaCola l{};
  for (std::size_t i = 0; i < kAnchoCola; ++i) l.bytes[i] = i < texto.size() ? texto[i] : ' ';
  return l;
}
constexpr LineaCola kColaBytes[] = {
    Rellenar("</pre>"),
    Rellenar("</font>"),
    Rellenar(R"(<p align="center">||)"),
    Rellenar(R"(<a href="inicio.htm">Inicio</a>|||)"),
    Rellenar(R"(<a href="contacto.htm">Contacto</a><font color="#0000FF"> ||)"),
    Rellenar(R"(<a href="instal.htm">Instalación</a> ||)"_w),
    Rellenar(R"(<a href="resul1.htm">Resultados</a> ||)"),
    Rellenar(R"(<a target="_self" href="tip.htm">Tips</a> ||)"),
    Rellenar("</p>"),
    Rellenar("</body>"),
    Rellenar("</html>"),
};
constexpr auto kCola = [] {
  std::array<std::string_view, std::size(kColaBytes)> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = {kColaBytes[i].bytes, kAnchoCola};
  return a;
}();

}  // namespace

void AgregarLineaResultado(std::string& salida, const Estacion& estacion, const ResultadoClima& resultado) {
  AgregarLinea(salida, "     *", estacion, resultado, std::string::npos);
}

std::string LineaResultado(const Estacion& estacion, const ResultadoClima& resultado) {
  std::string s;
  AgregarLineaResultado(s, estacion, resultado);
  return s;
}

std::size_t AgregarLineaLista(std::string& salida, const Estacion& estacion, const ResultadoClima& resultado,
                              std::size_t maximo) {
  return AgregarLinea(salida, "    **", estacion, resultado, maximo);
}

std::string LineaLista(const Estacion& estacion, const ResultadoClima& resultado) {
  std::string s;
  AgregarLineaLista(s, estacion, resultado);
  return s;
}

std::string_view LineaPagina(std::string_view lineaResultado, std::string& escapada) {
  if (!TieneMarcado(lineaResultado)) return lineaResultado;
  escapada.clear();
  escapada.reserve(lineaResultado.size() + 16);
  for (const char c : lineaResultado) {
    switch (c) {
      case '&': escapada.append("&amp;"); break;
      case '<': escapada.append("&lt;"); break;
      case '>': escapada.append("&gt;"); break;
      default: escapada.push_back(c);
    }
  }
  return escapada;
}

std::string LineaResultadoHtml(const Estacion& estacion, const ResultadoClima& resultado) {
  const std::string linea = LineaResultado(estacion, resultado);
  std::string escapada;
  return std::string(LineaPagina(linea, escapada));
}

std::span<const std::string_view> CabeceraPagina() { return kCabecera; }
std::span<const std::string_view> PreambuloResultados() { return kPreambulo; }
std::span<const std::string_view> ColaPagina() { return kCola; }

std::string LineaFinal(std::string_view fecha, std::string_view hora) {
  std::string s("Fecha y Hora de proceso: ");
  s.append(fecha);
  s.push_back(' ');
  s.append(hora);
  return s;
}

std::int64_t PorcentajeAvance(std::int64_t NumeroLinea, std::int64_t TotalLineas) {
  // Two roundings to extended, as the run computes it: the quotient first, then the
  // product, so some lines show one less than the exact percentage.
  const long double cociente = plat::Dividir(NumeroLinea, TotalLineas);
  const long double producto = cociente * 100.0L;
  return static_cast<std::int64_t>(producto);
}

std::string TextoAvance(std::int64_t NumeroLinea, std::int64_t porcentaje) {
  std::string s("Linea= ");
  s.append(Decimal(NumeroLinea).Vista());
  s.append("  Avance= ");
  s.append(Decimal(porcentaje).Vista());
  s.append(" %");
  return s;
}

std::string NombreBaseClimograma(std::int32_t NumeroEstacion) {
  std::string s("clgr");
  s.append(Decimal(NumeroEstacion).Vista());
  return s;
}

std::string TituloClimograma1(const Estacion& estacion) {
  std::string s("CLIMOGRAMA  * ");
  AgregarNumero8(s, estacion.NumeroEstacion);
  s.append("    *  ");
  s.append(estacion.NombreEstacion);
  return s;
}

std::string TituloClimograma2(std::string_view FormulaClima) {
  std::string s("formula climatica: ");
  s.append(FormulaClima);
  return s;
}

std::string LineaEnlaceClimograma(std::int32_t NumeroEstacion) {
  const std::string base = NombreBaseClimograma(NumeroEstacion);
  std::string s(R"(<a href=")");
  s.append(base);
  s.append(R"(.jpg"><img border="0" src=")");
  s.append(base);
  s.append(R"(.jpg" width="499" height="387"></a>)");
  return s;
}

}  // namespace core
