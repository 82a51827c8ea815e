#pragma once
// The window tests' world, set up once per test program before Qt starts: a temporary
// drive C (QUARVEL_DRIVE_C) and a recording xdg-open first on PATH.
#include <filesystem>
#include <set>
#include <string>

namespace entorno {

namespace fs = std::filesystem;

// Creates the world and sets the environment; a death test's child joins its parent's.
void Preparar();
void Limpiar();  // removes it
fs::path Raiz();
fs::path UnidadC();
fs::path RegistroXdgOpen();  // one line per argument of each xdg-open call

// A fresh empty folder below the root.
fs::path CarpetaNueva(const std::string& prefijo);

std::string Leer(const fs::path& archivo);  // whole file; empty when missing
// Every path below the folder, relative to it, folders included.
std::set<std::string> Entradas(const fs::path& carpeta);
// The paths below the folder that are not among `antes` (an earlier Entradas).
std::set<std::string> Nuevas(const fs::path& carpeta, const std::set<std::string>& antes);
// Writes an executable shell script.
void EscribirGuion(const fs::path& archivo, const std::string& cuerpo);
// Processes Qt events until the file exists and is not empty, at most `ms`.
bool EsperarArchivo(const fs::path& archivo, int ms);

}  // namespace entorno
