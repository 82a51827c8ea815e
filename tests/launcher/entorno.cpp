/*
 * Builds each launcher test's world under its temporary folder and names the places in it. SetUp
 * fills the shared root and must run before the path helpers use it; the folder counter is kept
 * across tests in one process.
 */
#include "tests/launcher/entorno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <unistd.h>

#include <cstdlib>

#include <fstream>

namespace entorno {
namespace {
fs::path raiz;  // the current test's folder, resolved: /proc/self/exe gives resolved paths
// Never reset, so with the pid it keeps each CarpetaNueva name unique within the process, e.g.
// "error-4711-3".
int contador = 0;
}  // namespace

void EntornoLanzador::SetUp() {
  TempFolderTest::SetUp();
  raiz = fs::canonical(root_);
  fs::create_directories(UnidadC());
  fs::create_directories(raiz / "bin");
  // The fake xdg-open appends each argument on its own line to the record, across calls.
  EscribirGuion(raiz / "bin" / "xdg-open", "printf '%s\\n' \"$@\" >> '" + RegistroXdgOpen().string() + "'\n");
  SetEnv("QUARVEL_DRIVE_C", UnidadC().string());
  const char* path = std::getenv("PATH");
  // Puts the fake xdg-open first; with PATH unset, "/usr/bin:/bin" follows it.
  SetEnv("PATH", (raiz / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
}

fs::path Raiz() { return raiz; }
fs::path UnidadC() { return raiz / "drive_c"; }
fs::path RegistroXdgOpen() { return raiz / "xdg-open.txt"; }

fs::path CarpetaNueva(const std::string& prefijo) {
  const fs::path carpeta = raiz / (prefijo + "-" + std::to_string(getpid()) + "-" + std::to_string(++contador));
  fs::create_directories(carpeta);
  return carpeta;
}

std::set<std::string> Entradas(const fs::path& carpeta) {
  std::set<std::string> entradas;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(carpeta))
    entradas.insert(fs::relative(e.path(), carpeta).string());
  return entradas;
}

std::set<std::string> Nuevas(const fs::path& carpeta, const std::set<std::string>& antes) {
  std::set<std::string> nuevas;
  for (const std::string& entrada : Entradas(carpeta))
    if (!antes.count(entrada)) nuevas.insert(entrada);
  return nuevas;
}

void EscribirGuion(const fs::path& archivo, const std::string& cuerpo) {
  std::ofstream(archivo, std::ios::binary) << "#!/bin/sh\n" << cuerpo;
  fs::permissions(archivo, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

bool EsperarArchivo(const fs::path& archivo, int ms) {
  QElapsedTimer reloj;
  reloj.start();
  std::error_code ignorado;
  // The condition is tested before the deadline, so a file already present yields true even when
  // ms is 0.
  while (!(fs::exists(archivo) && fs::file_size(archivo, ignorado) > 0)) {
    if (reloj.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

}  // namespace entorno
