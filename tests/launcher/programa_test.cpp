// The real OMVENT8 program, run from a copy under the temporary drive C.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <string>

#include "entorno.h"

namespace {

namespace fs = std::filesystem;
using entorno::Leer;

// The launcher's copy in C:\Paquete, so that its own folder lies on drive C.
fs::path Lanzador() {
  static const fs::path copia = [] {
    const fs::path carpeta = entorno::UnidadC() / "Paquete";
    fs::create_directories(carpeta);
    fs::copy_file(OMVENT8_BINARIO, carpeta / "OMVENT8", fs::copy_options::overwrite_existing);
    return carpeta / "OMVENT8";
  }();
  return copia;
}

struct Resultado {
  bool termino = false;
  int codigo = -1;
  qint64 ms = 0;
};

// Runs the launcher in `inicio` and waits at most `esperaMs` for its end.
Resultado Ejecutar(const fs::path& inicio, const QStringList& argumentos, int esperaMs) {
  QProcess proceso;
  proceso.setProgram(QString::fromStdString(Lanzador().string()));
  proceso.setArguments(argumentos);
  proceso.setWorkingDirectory(QString::fromStdString(inicio.string()));
  QProcessEnvironment entornoHijo = QProcessEnvironment::systemEnvironment();
  entornoHijo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  proceso.setProcessEnvironment(entornoHijo);
  proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer reloj;
  reloj.start();
  proceso.start();
  Resultado resultado;
  if (!proceso.waitForStarted(5000)) return resultado;
  resultado.termino = proceso.waitForFinished(esperaMs) && proceso.exitStatus() == QProcess::NormalExit;
  resultado.ms = reloj.elapsed();
  resultado.codigo = proceso.exitCode();
  if (!resultado.termino) {
    proceso.kill();
    proceso.waitForFinished(2000);
  }
  return resultado;
}

TEST(Programa, MenosDeTresArgumentosTerminaSinVentana) {
  const struct {
    const char* caso;
    QStringList argumentos;
  } casos[] = {
      {"ninguno", {}},
      {"uno", {"Quarvel"}},
      {"dos", {"Quarvel", "zarm\\quarvel2"}},
      {"un vacio no cuenta", {"Quarvel", "", "\\Pluvarc"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const fs::path inicio = entorno::CarpetaNueva("error");
    const Resultado resultado = Ejecutar(inicio, caso.argumentos, 5000);
    ASSERT_TRUE(resultado.termino);
    EXPECT_EQ(resultado.codigo, 0);
    EXPECT_LT(resultado.ms, 2000);
    EXPECT_EQ(Leer(inicio / "err1.txt"), "Memo1\r\n");
  }
  EXPECT_FALSE(fs::exists(entorno::UnidadC() / "zarm"));
}

// The one slow case: the whole run, ended by Timer2 15 seconds after the work.
TEST(Programa, EjecucionCompleta) {
  const fs::path programa = entorno::UnidadC() / "zarm" / "quarvel2";
  fs::create_directories(programa);
  std::ofstream(programa / "dato.txt") << "intacto";
  const fs::path arranque = entorno::Raiz() / "pluvarc.txt";
  entorno::EscribirGuion(programa / "Pluvarc",
                         "{ pwd; printf '%s\\n' \"$@\"; } > '" + arranque.string() + ".tmp'\n"
                         "mv '" + arranque.string() + ".tmp' '" + arranque.string() + "'\n");
  const fs::path inicio = entorno::CarpetaNueva("completa");

  const Resultado resultado = Ejecutar(
      inicio, {QString::fromUtf8("Quarvel Clasificación"), "zarm\\quarvel2", "\\Pluvarc -x  y"}, 30000);

  ASSERT_TRUE(resultado.termino);
  EXPECT_EQ(resultado.codigo, 0);
  EXPECT_GE(resultado.ms, 15000);
  EXPECT_LT(resultado.ms, 22000);

  // Pluvarc ran in the program folder with the rest of the command line.
  EXPECT_EQ(Leer(arranque), programa.string() + "\n-x\ny\n");

  std::string registro = Leer(programa / "err1.txt");
  const std::string prefijoFecha = "\r\nFecha y Hora ";
  const std::size_t fecha = registro.find(prefijoFecha);
  ASSERT_NE(fecha, std::string::npos) << registro;
  const std::size_t inicioFecha = fecha + prefijoFecha.size();
  const std::size_t finFecha = registro.find("\r\n", inicioFecha);
  ASSERT_NE(finFecha, std::string::npos);
  const std::string fechaHora = registro.substr(inicioFecha, finFecha - inicioFecha);
  EXPECT_TRUE(fechaHora.size() > 11 && fechaHora[2] == '/' && fechaHora[5] == '/' && fechaHora[10] == ' ')
      << fechaHora;
  registro.replace(inicioFecha, finFecha - inicioFecha, "<fecha y hora>");
  EXPECT_EQ(registro,
            "Registro de la instalaci\xF3n de Quarvel 2.0.0.1\r\n"
            "Mensajes importantes de la Instalaci\xF3n\r\n"
            ":.: Instalaci\xF3n de Quarvel Clasificaci\xF3n\r\n"
            "Parametros zarm\\quarvel2*\\Pluvarc -x  y\r\n"
            "Fecha y Hora <fecha y hora>\r\n"
            "C:\\PAQUETE\\\r\n"
            "PROCESO DE INSTALACION TERMINADO\r\n"
            "PUEDE INICIAR EL PROGRAMA Quarvel Clasificaci\xF3n\r\n");
  EXPECT_FALSE(fs::exists(inicio / "err1.txt"));
  EXPECT_EQ(Leer(programa / "dato.txt"), "intacto");
}

}  // namespace
