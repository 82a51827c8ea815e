// Pluvarc as a real process ended by an end signal: idle it exits as after a close; in a
// run it stops after its station with every output flushed and closed, in whole lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "classifier/core/lineas_resultado.h"
#include "support/picture_maker.h"
#include "tests/comun/archivos.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lineas = std::vector<std::string>;

// The file's lines; it must be whole CR LF lines without a NUL.
Lineas LineasEnteras(const fs::path& p) {
  EXPECT_EQ(pruebas::ReadFile(p).find('\0'), std::string::npos) << p;
  return pruebas::LinesOf(p);
}

bool EmpiezaCon(const Lineas& lineas, std::span<const std::string_view> cabeza) {
  return lineas.size() >= cabeza.size() && std::equal(cabeza.begin(), cabeza.end(), lineas.begin());
}

// A program started in `carpeta` on the offscreen platform, drive C in `unidadC`.
class Proceso {
 public:
  Proceso(const fs::path& programa, const std::vector<std::string>& argumentos, const fs::path& carpeta,
          const fs::path& unidadC) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(carpeta.c_str()) != 0) ::_exit(120);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("QUARVEL_DRIVE_C", unidadC.c_str(), 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      std::vector<char*> argv{const_cast<char*>(programa.c_str())};
      for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(programa.c_str(), argv.data());
      ::_exit(121);
    }
  }
  ~Proceso() {
    if (pid_ > 0 && !terminado_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // True once the program catches the signal (its handler is in place).
  bool Atrapa(int senal) const {
    std::ifstream estado("/proc/" + std::to_string(pid_) + "/status");
    for (std::string linea; std::getline(estado, linea);)
      if (linea.starts_with("SigCgt:")) return (std::stoull(linea.substr(7), nullptr, 16) >> (senal - 1)) & 1;
    return false;
  }
  bool Vive() {
    if (terminado_) return false;
    if (::waitpid(pid_, &estado_, WNOHANG) == pid_) terminado_ = true;
    return !terminado_;
  }
  void Senal(int senal) const { ::kill(pid_, senal); }
  pid_t Pid() const { return pid_; }
  // The exit code, or -1 when the process did not exit by itself within `espera`.
  int Codigo(std::chrono::milliseconds espera) {
    const auto limite = std::chrono::steady_clock::now() + espera;
    while (Vive() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(10ms);
    if (!terminado_ || !WIFEXITED(estado_)) return -1;
    return WEXITSTATUS(estado_);
  }

 private:
  pid_t pid_ = -1;
  int estado_ = 0;
  bool terminado_ = false;
};

template <class Condicion>
bool EsperarQue(Condicion&& condicion, std::chrono::milliseconds espera) {
  const auto limite = std::chrono::steady_clock::now() + espera;
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

constexpr int kEstaciones = 5000;

class SenalesPluvarc : public TempFolderTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(Datos());
    fs::create_directories(Trabajo());
    for (int i = 1; i <= 10; ++i) {
      const std::string nombre = "pa" + std::to_string(i) + ".jpg";
      fs::copy_file(fs::path(QUARVEL_SUPPLIED) / nombre, Trabajo() / nombre);
    }
    std::ofstream datos(Datos() / "datos1.txt", std::ios::binary);
    datos << "Estacion,T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,P1,P2,P3,P4,P5,P6,P7,P8,P9,P10,P11,P12,Nombre\r\n";
    for (int i = 1; i <= kEstaciones; ++i)
      datos << i
            << ",20.1,21.5,23.4,25.6,27.2,27.5,27.1,27,26.6,25.1,22.8,20.9,"
               "28,22,18,20,75,140,130,145,170,95,35,30,Estacion "
            << i << "\r\n";
  }
  fs::path UnidadC() const { return driveC_; }
  fs::path Datos() const { return UnidadC() / "zarm" / "quarvel2"; }
  fs::path Trabajo() const { return Root() / "w"; }
};

// Idle, with arguments that Qt would take as its options (a missing platform plugin, a
// plugin folder): the program ignores them, and the signal ends it with exit code 0.
TEST_P(SenalesPluvarc, IdlePluvarcEndsAsAfterAClose) {
  Proceso pluvarc(PLUVARC_BINARIO, {"-platform", "nosuch", "-platformpluginpath", root_}, Trabajo(), UnidadC());
  ASSERT_TRUE(EsperarQue([&] { return pluvarc.Atrapa(GetParam()) || !pluvarc.Vive(); }, 20s));
  ASSERT_TRUE(pluvarc.Vive()) << "ended before the signal";
  pluvarc.Senal(GetParam());
  EXPECT_EQ(pluvarc.Codigo(10s), 0);
  EXPECT_FALSE(fs::exists(Trabajo() / "resul1.htm"));
}

// In a run with climograms: the run stops after its station, and each output holds its
// head and whole lines up to that station.
TEST_P(SenalesPluvarc, RunStopsAfterItsStationWithEveryOutputClosed) {
  Proceso pluvarc(PLUVARC_CONDUCIDO, {}, Trabajo(), UnidadC());
  ASSERT_TRUE(EsperarQue([&] { return fs::exists(Trabajo() / "clgr20.jpg") || !pluvarc.Vive(); }, 60s));
  ASSERT_TRUE(pluvarc.Vive());
  pluvarc.Senal(GetParam());
  EXPECT_EQ(pluvarc.Codigo(20s), 0);

  const Lineas resul2 = LineasEnteras(Trabajo() / "resul2.htm");
  const Lineas resul1Htm = LineasEnteras(Trabajo() / "resul1.htm");
  const Lineas txt = LineasEnteras(Datos() / "resul1.txt");
  const Lineas csv = LineasEnteras(Datos() / "resul1.csv");
  ASSERT_TRUE(EmpiezaCon(resul2, core::CabeceraPagina()));
  ASSERT_TRUE(EmpiezaCon(resul1Htm, core::CabeceraPagina()));
  const std::size_t estaciones = resul2.size() - core::CabeceraPagina().size();
  EXPECT_GE(estaciones, 20u);
  EXPECT_LT(estaciones, static_cast<std::size_t>(kEstaciones)) << "stopped in the run";
  for (std::size_t i = 0; i < estaciones; ++i)
    ASSERT_EQ(resul2[core::CabeceraPagina().size() + i], core::LineaEnlaceClimograma(static_cast<std::int32_t>(i + 1)));
  EXPECT_EQ(txt.size(), estaciones);
  EXPECT_EQ(csv, txt);
  EXPECT_EQ(resul1Htm.size(), core::CabeceraPagina().size() + core::PreambuloResultados().size() + estaciones);
  EXPECT_FALSE(fs::exists(Trabajo() / ("clgr" + std::to_string(estaciones) + ".bmp")));
}

// Signalled while a background picture decodes (slow pictures make that the likely
// moment): the decode stops, the station's climogram is finished over the picture the
// chart holds, and the run ends after it with every output closed in whole lines; no box
// is shown.
TEST_P(SenalesPluvarc, SignalDuringAPictureDecodeEndsTheRunAtOnce) {
  // Twelve scans over 10 000 x 10 000 pixels: within the decoder's bounds, and slow.
  for (int i = 1; i <= 10; ++i)
    pruebas::WriteFile(Trabajo() / ("pa" + std::to_string(i) + ".jpg"), ScanHeavyJpeg(10000, 10000, 12));
  Proceso pluvarc(PLUVARC_CONDUCIDO, {}, Trabajo(), UnidadC());
  ASSERT_TRUE(EsperarQue([&] { return fs::exists(Trabajo() / "clgr2.jpg") || !pluvarc.Vive(); }, 60s));
  ASSERT_TRUE(pluvarc.Vive());
  pluvarc.Senal(GetParam());
  ASSERT_EQ(pluvarc.Codigo(20s), 0);
  EXPECT_EQ(pruebas::ReadFile(Trabajo() / "cajas.txt"), "") << "an error box was shown";

  const Lineas resul2 = LineasEnteras(Trabajo() / "resul2.htm");
  const Lineas txt = LineasEnteras(Datos() / "resul1.txt");
  ASSERT_TRUE(EmpiezaCon(resul2, core::CabeceraPagina()));
  const std::size_t enlaces = resul2.size() - core::CabeceraPagina().size();
  EXPECT_GE(enlaces, 2u);
  EXPECT_LT(txt.size(), static_cast<std::size_t>(kEstaciones)) << "stopped in the run";
  EXPECT_EQ(enlaces, txt.size());
  EXPECT_EQ(LineasEnteras(Datos() / "resul1.csv"), txt);
  for (const auto& e : fs::directory_iterator(Trabajo())) EXPECT_NE(e.path().extension(), ".bmp") << e.path();
}

// Where the process reads `archivo`: the offset of its open descriptor, or -1 while it
// has none open.
long long PosicionDeLectura(pid_t pid, const fs::path& archivo) {
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& fd : fs::directory_iterator(fds, error)) {
    if (fs::read_symlink(fd.path(), error) != archivo) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + fd.path().filename().string());
    for (std::string linea; std::getline(info, linea);)
      if (linea.starts_with("pos:")) return std::stoll(linea.substr(4));
  }
  return -1;
}

// How long the program takes to count the station file `datos` uninterrupted, from its
// first read to its first output: a run in a drive C of its own under `carpeta`, the file
// linked into it.
std::chrono::steady_clock::duration DuracionDelConteo(const fs::path& datos, const fs::path& carpeta) {
  const fs::path enlace = carpeta / "c" / "zarm" / "quarvel2" / "datos1.txt";
  fs::create_directories(enlace.parent_path());
  fs::create_directories(carpeta / "w");
  fs::create_hard_link(datos, enlace);
  Proceso entero(PLUVARC_CONDUCIDO, {}, carpeta / "w", carpeta / "c");
  const bool empieza = EsperarQue([&] { return PosicionDeLectura(entero.Pid(), enlace) > 0 || !entero.Vive(); }, 60s);
  const auto inicio = std::chrono::steady_clock::now();
  const bool acaba = EsperarQue([&] { return fs::exists(carpeta / "w" / "resul2.htm") || !entero.Vive(); }, 60s);
  EXPECT_TRUE(empieza && acaba && entero.Vive()) << "the uninterrupted count failed";
  return std::chrono::steady_clock::now() - inicio;
}

// Signalled while the run counts a long station file: the program ends before it opens
// any output, so the previous run's files stay whole, and it ends without reading on: in
// less than half the time the same count takes uninterrupted.
TEST_P(SenalesPluvarc, SignalWhileCountingLeavesEveryOutputAsItWas) {
  const fs::path datos = Datos() / "datos1.txt";
  {
    std::ofstream archivo(datos, std::ios::binary);
    archivo << "cabecera\r\n";
    const std::string bloque = [] {
      std::string b;
      for (int i = 0; i < 100000; ++i) b += "/\r\n";
      return b;
    }();
    for (int i = 0; i < 300; ++i) archivo << bloque;  // 30 million lines
  }
  const long long tamano = static_cast<long long>(fs::file_size(datos));

  const auto conteo = DuracionDelConteo(datos, Root() / "sin_senal");
  const fs::path salidas[] = {Trabajo() / "resul1.htm", Trabajo() / "resul2.htm", Datos() / "resul1.txt",
                              Datos() / "resul1.csv"};
  for (const fs::path& salida : salidas) pruebas::WriteFile(salida, "previous run of " + salida.string() + "\r\n");

  Proceso pluvarc(PLUVARC_CONDUCIDO, {}, Trabajo(), UnidadC());
  Proceso& p = pluvarc;
  long long leido = -1;
  ASSERT_TRUE(EsperarQue([&] { return (leido = PosicionDeLectura(p.Pid(), datos)) > 0 || !p.Vive(); }, 60s));
  ASSERT_TRUE(pluvarc.Vive());
  pluvarc.Senal(GetParam());
  const auto senal = std::chrono::steady_clock::now();
  ASSERT_LT(leido, tamano) << "the count had ended before the signal";
  EXPECT_EQ(pluvarc.Codigo(20s), 0);
  const auto hastaElFin = std::chrono::steady_clock::now() - senal;
  EXPECT_LT(hastaElFin, conteo / 2) << "counted on after the signal";
  for (const fs::path& salida : salidas)
    EXPECT_EQ(pruebas::ReadFile(salida), "previous run of " + salida.string() + "\r\n");
  EXPECT_FALSE(fs::exists(Trabajo() / "clgr1.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Senales, SenalesPluvarc, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
  return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
});

}  // namespace
