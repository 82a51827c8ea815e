#pragma once
// The launcher tests' world, fresh for each test in its temporary folder: drive C
// (QUARVEL_DRIVE_C) and a recording xdg-open first on PATH.
#include <filesystem>
#include <set>
#include <string>

#include "tests/comun/archivos.h"
#include "tests/platform/temp_folder.h"

namespace entorno {

namespace fs = std::filesystem;

// Sets up the world in the test's folder; the functions below name its places.
class EntornoLanzador : public TempFolderTest {
 protected:
  void SetUp() override;
};

fs::path Raiz();
fs::path UnidadC();
fs::path RegistroXdgOpen();  // one line per argument of each xdg-open call

// A fresh empty folder below the root.
fs::path CarpetaNueva(const std::string& prefijo);

using pruebas::ReadFile;
// Every path below the folder, relative to it, folders included.
std::set<std::string> Entradas(const fs::path& carpeta);
// The paths below the folder that are not among `antes` (an earlier Entradas).
std::set<std::string> Nuevas(const fs::path& carpeta, const std::set<std::string>& antes);
// Writes an executable shell script.
void EscribirGuion(const fs::path& archivo, const std::string& cuerpo);
// Processes Qt events until the file exists and is not empty, at most `ms`.
bool EsperarArchivo(const fs::path& archivo, int ms);

}  // namespace entorno
