// The launcher's pure rules: command line, upper-casing, own folder, mail link, log file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "launcher/argumentos.h"
#include "launcher/carpeta.h"
#include "launcher/correo.h"
#include "launcher/registro.h"
#include "platform/errors.h"
#include "tests/comun/archivos.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The shell has grouped the words: an element keeps its blanks, and the rest of the
// Windows rule applies inside it.
TEST(Argumentos, CadaElementoPorLaReglaDeWindowsEnWindows1252) {
  struct Caso {
    const char* nombre;
    std::vector<const char*> argv;
    std::vector<std::string> esperados;
  };
  const Caso casos[] = {
      {"ninguno", {"OMVENT8"}, {}},
      {"tres", {"OMVENT8", "Quarvel", "zarm\\quarvel2", "\\Pluvarc"}, {"Quarvel", "zarm\\quarvel2", "\\Pluvarc"}},
      {"blancos dentro", {"OMVENT8", "Mi  programa ", "a b"}, {"Mi  programa ", "a b"}},
      {"vacios omitidos", {"OMVENT8", "", "uno", "", "dos"}, {"uno", "dos"}},
      {"solo un blanco", {"OMVENT8", " "}, {" "}},
      {"comillas vacias delante", {"OMVENT8", "\"\"zarm\\quarvel2", "\"\"\"\"x"}, {"zarm\\quarvel2", "x"}},
      {"solo comillas", {"OMVENT8", "\"\"", "\"", "uno"}, {"uno"}},
      {"tramo entre comillas",
       {"OMVENT8", "\"Mi programa\"", "a\"b c\"d", "\"\\Pluvarc\" -x"},
       {"Mi programa", "ab cd", "\\Pluvarc -x"}},
      {"controles separan", {"OMVENT8", "uno\ndos\r\n\ttres\x01\x1F", "a\x7F"}, {"uno", "dos", "tres", "a\x7F"}},
      {"controles entre comillas tambien", {"OMVENT8", "\"a\nb\""}, {"a", "b"}},
      {"solo controles", {"OMVENT8", "\t\n", "\x1B"}, {}},
      {"acentos", {"OMVENT8", "Clasificación Año"}, {"Clasificaci\xF3n A\xF1o"}},
      {"euro y fuera del codigo", {"OMVENT8", "5 € – ☃"}, {"5 \x80 \x96 ?"}},
      {"bytes que no son UTF-8", {"OMVENT8", "a\xFF\xC3", "\xE2\x82"}, {"a\xFF\xC3", "\xE2\x82"}},
      // An overlong line feed or quote is no line feed or quote: it neither separates nor goes.
      {"formas largas",
       {"OMVENT8",
        "a\xC0\x8A"
        "b\xC0\xA2"},
       {"a\xC0\x8A"
        "b\xC0\xA2"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EXPECT_EQ(ArgumentosDeLinea(static_cast<int>(caso.argv.size()), caso.argv.data()), caso.esperados);
  }
}

TEST(Argumentos, ParamStrFueraDeRangoDaTextoVacio) {
  EstablecerParametros({"uno", "dos"});
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), "uno");
  EXPECT_EQ(ParamStr(2), "dos");
  EXPECT_EQ(ParamStr(0), "");
  EXPECT_EQ(ParamStr(3), "");
  EstablecerParametros({});
}

TEST(ConvertirMayusculas, SoloLasLetrasDeLaAaLaZ) {
  const struct {
    std::string texto, esperado;
  } casos[] = {
      {"", ""},
      {"az", "AZ"},
      {"c:\\paquete\\omvent8.exe", "C:\\PAQUETE\\OMVENT8.EXE"},
      {"AZ@[`{09 _-", "AZ@[`{09 _-"},
      {"\xF1\xE1\xE9 a\xFF", "\xF1\xE1\xE9 A\xFF"},  // ñ á é ÿ stay lower case
      {std::string("a\0b", 3), std::string("A\0B", 3)},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    EXPECT_EQ(ConvertirMayusculas(caso.texto), caso.esperado);
  }
}

TEST(CarpetaDeInstalador, CortaAntesDelCaracterQuePrecedeAOmvent8) {
  const struct {
    const char* caso;
    std::string ruta, carpeta;
  } casos[] = {
      {"minusculas", "C:\\Paquete\\omvent8.exe", "C:\\PAQUETE\\"},
      {"raiz de una unidad", "D:\\OMVENT8.EXE", "D:\\"},
      {"guion bajo descartado", "C:\\PAQ\\X_OMVENT8.EXE", "C:\\PAQ\\X\\"},
      {"letra descartada", "C:\\PAQ\\XOMVENT8.EXE", "C:\\PAQ\\"},
      {"primera aparicion", "C:\\A\\OMVENT8\\OMVENT8.EXE", "C:\\A\\"},
      {"acentos y blancos", "C:\\Mi a\xF1o\\Instalaci\xF3n\\OMVENT8", "C:\\MI A\xF1O\\INSTALACI\xF3N\\"},
      {"en la tercera posicion", "ABOMVENT8", "A\\"},
      {"sin OMVENT8", "C:\\Paq\\Lanzador.exe", "C:\\PAQ\\"},
      {"demasiado pronto", "XOMVENT8\\a\\b.exe", "XOMVENT8\\A\\"},
      {"al principio", "OMVENT8", ".\\"},
      {"vacia", "", ".\\"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EXPECT_EQ(CarpetaDeInstalador(caso.ruta), caso.carpeta);
  }
}

TEST(EnlaceCorreo, ElNombreQuedaEnElAsunto) {
  const std::string inicio =
      "mailto:soporte@quarvel.mx?SUBJECT=(omvent_F:.2021-11-09 10:02:406 a. m.*._) "
      "USUARIO INSTALANDO EL PROGRAMA ";
  const struct {
    std::string nombre, final;
  } casos[] = {
      {"Quarvel 2.0 (beta)", "Quarvel 2.0 (beta)"},
      {"A&B", "A%26B"},
      {"50% ?#x", "50%25 %3F%23x"},
      {"a\tb\x7F"
       "c\r\n",
       "a%09b%7Fc%0D%0A"},
      {"Clasificaci\xF3n A\xF1o", "Clasificaci%C3%B3n A%C3%B1o"},
      {"\x80 \xFF\x81", "%E2%82%AC %C3%BF%C2%81"},
      {"", ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EXPECT_EQ(EnlaceCorreo(caso.nombre), inicio + caso.final);
  }
}

TEST(Registro, LineasFijas) {
  EXPECT_EQ(LineaInstalacion("Mi prog"), ":.: Instalaci\xF3n de Mi prog");
  EXPECT_EQ(LineaParametros("zarm\\quarvel2", "\\Pluvarc"), "Parametros zarm\\quarvel2*\\Pluvarc");
  EXPECT_EQ(LineaFechaHora("09/11/2021", "10:02:39"), "Fecha y Hora 09/11/2021 10:02:39");
  EXPECT_EQ(LineaPuedeIniciar("Mi prog"), "PUEDE INICIAR EL PROGRAMA Mi prog");
  EXPECT_EQ(kLineaMensajes, "Mensajes importantes de la Instalaci\xF3n");
}

// Runs each case in its own empty folder, made current.
class GuardarRegistroTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    carpeta_ = Root();
    fs::current_path(carpeta_);
  }
  fs::path carpeta_;
};

TEST_F(GuardarRegistroTest, CadaLineaTerminaEnCrLfYSeReemplaza) {
  GuardarRegistro({"una linea mas larga", "x"});
  GuardarRegistro({"Memo1", "a\xF1o", ""});
  EXPECT_EQ(pruebas::ReadFile(carpeta_ / "err1.txt"), "Memo1\r\na\xF1o\r\n\r\n");
}

TEST_F(GuardarRegistroTest, FallosDeEscritura) {
  {
    SCOPED_TRACE("una carpeta con el nombre del archivo");
    fs::create_directory(carpeta_ / "err1.txt");
    try {
      GuardarRegistro({"Memo1"});
      ADD_FAILURE() << "no error raised";
    } catch (const plat::EFCreateError& error) {
      EXPECT_STREQ(error.what(), "Cannot create file err1.txt");
    }
    fs::remove(carpeta_ / "err1.txt");
  }
  {
    // Opening a pipe for writing waits for a reader; the save must not wait with it.
    SCOPED_TRACE("una tuberia con el nombre del archivo");
    const fs::path tuberia = carpeta_ / "err1.txt";
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0666), 0);
    auto guardado = std::async(std::launch::async, [] {
      try {
        GuardarRegistro({"Memo1"});
        return std::string("no error raised");
      } catch (const std::exception& error) {
        return std::string(error.what());
      }
    });
    if (guardado.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
      ADD_FAILURE() << "the save waits for a reader of the pipe";
      const int lector = open(tuberia.c_str(), O_RDONLY | O_NONBLOCK);  // lets it go on
      guardado.wait();
      close(lector);
    } else {
      EXPECT_EQ(guardado.get(), "Cannot create file err1.txt");
    }
    fs::remove(tuberia);
  }
  {
    SCOPED_TRACE("disco lleno");
    fs::create_symlink("/dev/full", carpeta_ / "err1.txt");
    try {
      GuardarRegistro({"Memo1"});
      ADD_FAILURE() << "no error raised";
    } catch (const plat::EInOutError& error) {
      EXPECT_EQ(error.ErrorCode(), 101);
    }
  }
}

}  // namespace
