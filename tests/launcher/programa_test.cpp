// The real OMVENT8 program, run from a copy under the temporary drive C.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "launcher/carpeta.h"
#include "platform/cp1252.h"
#include "platform/text_file.h"
#include "tests/launcher/entorno.h"

namespace {

namespace fs = std::filesystem;
using entorno::ReadFile;

// The launcher's copy in C:\<paquete>, so that its own folder lies on drive C. Runs at
// the same time each take their own copy, so that a log that lands in the launcher's
// folder stays apart.
fs::path Lanzador(const std::string& paquete = "Paquete") {
  const fs::path carpeta = entorno::UnidadC() / paquete;
  fs::create_directories(carpeta);
  if (!fs::exists(carpeta / "OMVENT8")) fs::copy_file(OMVENT8_BINARIO, carpeta / "OMVENT8");
  return carpeta / "OMVENT8";
}

struct Resultado {
  bool termino = false;
  int codigo = -1;
  qint64 ms = 0;
  qint64 msTrasSenal = -1;  // from the first signal to the end (or the kill); -1 without one
  std::string errores;      // what the run wrote on stderr
};

// One run of the launcher in the start folder `inicio`, started at once and waited for
// later, so that the slow runs (15 seconds each) go side by side. Its stderr is kept.
class Ejecucion {
 public:
  Ejecucion(const fs::path& lanzador, const fs::path& inicio, const QStringList& argumentos,
            const std::map<QString, QString>& variables = {}) {
    proceso_.setProgram(QString::fromStdString(lanzador.string()));
    proceso_.setArguments(argumentos);
    proceso_.setWorkingDirectory(QString::fromStdString(inicio.string()));
    QProcessEnvironment entornoHijo = QProcessEnvironment::systemEnvironment();
    entornoHijo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entornoHijo.remove(QStringLiteral("DISPLAY"));  // no other platform could start either
    entornoHijo.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const auto& [nombre, valor] : variables) entornoHijo.insert(nombre, valor);
    proceso_.setProcessEnvironment(entornoHijo);
    proceso_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    reloj_.start();
    proceso_.start();
  }
  void Senal(int senal) {
    if (senalMs_ < 0) senalMs_ = reloj_.elapsed();
    ::kill(static_cast<pid_t>(proceso_.processId()), senal);
  }
  bool Senalada() const { return senalMs_ >= 0; }
  qint64 MsTrasSenal() const { return reloj_.elapsed() - senalMs_; }
  // Whether the program has its own handler for `senal` in place (its caught signals).
  bool CapturaLaSenal(int senal) {
    if (!proceso_.waitForStarted(5000)) return false;
    std::ifstream estado("/proc/" + std::to_string(proceso_.processId()) + "/status");
    for (std::string linea; std::getline(estado, linea);)
      if (linea.starts_with("SigCgt:")) return (std::stoull(linea.substr(7), nullptr, 16) >> (senal - 1)) & 1;
    return false;
  }
  // Whether the run has ended, without waiting; the moment it is first seen so is its end.
  bool Terminada() {
    if (finMs_ < 0 && (proceso_.state() == QProcess::NotRunning || proceso_.waitForFinished(0)))
      finMs_ = reloj_.elapsed();
    return finMs_ >= 0;
  }
  // Waits at most `esperaMs` after the start for the end; a run still going is killed.
  Resultado Esperar(qint64 esperaMs) {
    Resultado resultado;
    const int resto = static_cast<int>(std::max<qint64>(0, esperaMs - reloj_.elapsed()));
    if (!Terminada() && proceso_.waitForFinished(resto)) finMs_ = reloj_.elapsed();
    resultado.termino =
        finMs_ >= 0 && proceso_.error() != QProcess::FailedToStart && proceso_.exitStatus() == QProcess::NormalExit;
    resultado.ms = finMs_ >= 0 ? finMs_ : reloj_.elapsed();
    resultado.codigo = proceso_.exitCode();
    if (senalMs_ >= 0) resultado.msTrasSenal = resultado.ms - senalMs_;
    if (finMs_ < 0) {
      proceso_.kill();
      proceso_.waitForFinished(2000);
    }
    resultado.errores = proceso_.readAllStandardError().toStdString();
    return resultado;
  }

 private:
  QProcess proceso_;
  QElapsedTimer reloj_;
  qint64 senalMs_ = -1;  // when the first signal went
  qint64 finMs_ = -1;    // when the end was seen
};

// The real program, each test in a world of its own.
class ProgramaLanzador : public entorno::EntornoLanzador {};

Resultado Ejecutar(const fs::path& inicio, const QStringList& argumentos, int esperaMs) {
  return Ejecucion(Lanzador(), inicio, argumentos).Esperar(esperaMs);
}

TEST_F(ProgramaLanzador, MenosDeTresArgumentosTerminaSinVentana) {
  const struct {
    const char* caso;
    QStringList argumentos;
  } casos[] = {
      {"ninguno", {}},
      {"uno", {"Quarvel"}},
      {"dos", {"Quarvel", "zarm\\quarvel2"}},
      {"un vacio no cuenta", {"Quarvel", "", "\\Pluvarc"}},
      // Taken as Qt's options they would ask for a display that is not there.
      {"opciones de Qt", {"-platform", "xcb"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const fs::path inicio = entorno::CarpetaNueva("error");
    const Resultado resultado = Ejecutar(inicio, caso.argumentos, 5000);
    ASSERT_TRUE(resultado.termino);
    EXPECT_EQ(resultado.codigo, 0);
    EXPECT_LT(resultado.ms, 2000);
    EXPECT_EQ(ReadFile(inicio / "err1.txt"), "Memo1\r\n");
  }
  EXPECT_FALSE(fs::exists(entorno::UnidadC() / "zarm"));
}

// The text as one word of the shell, its bytes as they are.
std::string EntreComillas(const std::string& texto) {
  std::string palabra(1, '\'');
  for (const char c : texto) {
    if (c == '\'')
      palabra += "'\\''";
    else
      palabra += c;
  }
  palabra += '\'';
  return palabra;
}

// A stand-in for the classification program in `carpeta`: it records its current folder
// and its arguments, one a line, in `registro`.
void ProgramaSuplente(const fs::path& carpeta, const fs::path& registro) {
  fs::create_directories(carpeta);
  const std::string destino = EntreComillas(registro.string());
  const std::string temporal = EntreComillas(registro.string() + ".tmp");
  entorno::EscribirGuion(carpeta / "Pluvarc",
                         "{ pwd; printf '%s\\n' \"$@\"; } > " + temporal + "\nmv " + temporal + " " + destino + "\n");
}

// Compares a whole run's log byte for byte with `esperado`, where "<fecha y hora>" stands
// for the date and time of line 5.
void ComprobarRegistro(const fs::path& archivo, const std::string& esperado) {
  std::string registro = ReadFile(archivo);
  const std::string prefijoFecha = "\r\nFecha y Hora ";
  const std::size_t fecha = registro.find(prefijoFecha);
  ASSERT_NE(fecha, std::string::npos) << registro.substr(0, 300);
  const std::size_t inicioFecha = fecha + prefijoFecha.size();
  const std::size_t finFecha = registro.find("\r\n", inicioFecha);
  ASSERT_NE(finFecha, std::string::npos);
  const std::string fechaHora = registro.substr(inicioFecha, finFecha - inicioFecha);
  EXPECT_TRUE(fechaHora.size() > 11 && fechaHora[2] == '/' && fechaHora[5] == '/' && fechaHora[10] == ' ') << fechaHora;
  registro.replace(inicioFecha, finFecha - inicioFecha, "<fecha y hora>");
  EXPECT_TRUE(registro == esperado) << registro.substr(0, 300);
}

// SIGTERM, SIGINT and SIGHUP end the launcher as its close would: exit code 0 at once,
// and the log saved in the folder that is current then.
TEST_F(ProgramaLanzador, UnaSenalTerminaComoElCierre) {
  const struct {
    const char* caso;
    int senal;
  } casos[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const std::string carpeta = std::string("senal_") + caso.caso;
    const fs::path programa = entorno::UnidadC() / carpeta;
    fs::remove_all(programa);
    Ejecucion ejecucion(Lanzador(), entorno::CarpetaNueva("senal"),
                        {"Quarvel", QString::fromStdString(carpeta), "\\NoExiste"});
    // The installation step has run once the program folder exists.
    for (int i = 0; i < 500 && !fs::exists(programa); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(programa));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ejecucion.Senal(caso.senal);
    const Resultado resultado = ejecucion.Esperar(5000);
    ASSERT_TRUE(resultado.termino);
    EXPECT_EQ(resultado.codigo, 0);
    EXPECT_LT(resultado.ms, 10000);
    const std::string registro = ReadFile(programa / "err1.txt");
    EXPECT_TRUE(registro.ends_with("PROCESO DE INSTALACION TERMINADO\r\nPUEDE INICIAR EL PROGRAMA Quarvel\r\n"))
        << registro;
  }
}

// Tells whether some process has opened the file since the watch began.
class Aperturas {
 public:
  explicit Aperturas(const fs::path& archivo) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(fd_, archivo.c_str(), IN_OPEN), 0);
  }
  ~Aperturas() { ::close(fd_); }
  Aperturas(const Aperturas&) = delete;
  Aperturas& operator=(const Aperturas&) = delete;
  // Milliseconds since the first open seen; -1 while there was none.
  qint64 MsDesdeLaPrimera() {
    alignas(inotify_event) char eventos[4096];
    while (::read(fd_, eventos, sizeof eventos) > 0)
      if (!primera_.isValid()) primera_.start();
    return primera_.isValid() ? primera_.elapsed() : -1;
  }

 private:
  int fd_;
  QElapsedTimer primera_;
};

// One launcher brought into a state that is told from outside, then sent its signal.
struct EnEstado {
  std::string caso;
  int senal = 0;
  std::shared_ptr<Ejecucion> ejecucion;
  std::function<bool()> listo;  // the state is reached: the signal goes now
  std::function<void(const Resultado&)> comprobar;
};

// A state, made for its signal in folders of its own (`n` tells them apart).
using HacerEstado = EnEstado (*)(int n, int senal);

// The argument error's dialog (fewer than three arguments): the signal comes as soon as
// the handler is in place, and so waits for the first loop, the dialog's.
EnEstado DialogoDeArgumentos(int, int senal) {
  const fs::path inicio = entorno::CarpetaNueva("dialogo");
  auto ejecucion = std::make_shared<Ejecucion>(Lanzador(), inicio, QStringList{"Quarvel"});
  EnEstado estado;
  estado.ejecucion = ejecucion;
  estado.listo = [ejecucion, senal] { return ejecucion->CapturaLaSenal(senal); };
  estado.comprobar = [inicio](const Resultado&) { EXPECT_EQ(ReadFile(inicio / "err1.txt"), "Memo1\r\n"); };
  return estado;
}

// Idle in the 15 seconds' countdown after the step, in a program folder whose "err1.txt"
// is a folder: the log cannot be saved anywhere, and that is reported without a box.
EnEstado RegistroImposible(int n, int) {
  const std::string nombre = "imposible" + std::to_string(n);
  const fs::path programa = entorno::UnidadC() / nombre;
  const fs::path arranque = entorno::Raiz() / ("arranque-" + nombre + ".txt");
  fs::create_directories(programa / "err1.txt");
  ProgramaSuplente(programa, arranque);
  const fs::path inicio = entorno::CarpetaNueva("imposible");
  EnEstado estado;
  estado.ejecucion = std::make_shared<Ejecucion>(Lanzador(), inicio,
                                                 QStringList{"Quarvel", QString::fromStdString(nombre), "\\Pluvarc"});
  estado.listo = [arranque] { return fs::exists(arranque); };  // the step has started the program
  estado.comprobar = [programa, inicio](const Resultado& resultado) {
    EXPECT_TRUE(fs::is_empty(programa / "err1.txt"));
    EXPECT_FALSE(fs::exists(inicio / "err1.txt"));
    EXPECT_NE(resultado.errores.find("Cannot create file err1.txt.\n"), std::string::npos) << resultado.errores;
  };
  return estado;
}

// The end's error box: another launcher holds the log in the program folder (a writer's
// lock, as while it saves) when Timer2's end tries to save, so the box waits; the signal
// comes while it still holds it (`suelta` false) or once it has let go.
EnEstado CajaDelFin(int n, bool suelta) {
  const std::string nombre = "fin" + std::to_string(n);
  const fs::path programa = entorno::UnidadC() / nombre;
  fs::create_directories(programa);
  auto otro = std::make_shared<plat::TextWriter>((programa / "err1.txt").string());
  otro->WriteLine("Registro de otro lanzador");
  auto aperturas = std::make_shared<Aperturas>(programa / "err1.txt");
  EnEstado estado;
  estado.ejecucion = std::make_shared<Ejecucion>(Lanzador(), entorno::CarpetaNueva("fin"),
                                                 QStringList{"Quarvel", QString::fromStdString(nombre), "\\NoExiste"});
  estado.listo = [otro, aperturas, suelta] {
    if (aperturas->MsDesdeLaPrimera() < 300) return false;  // the box opens right after the failed save
    if (suelta) otro->Close();
    return true;
  };
  estado.comprobar = [otro, programa, suelta](const Resultado& resultado) {
    if (suelta) {
      const std::string registro = ReadFile(programa / "err1.txt");
      EXPECT_TRUE(registro.starts_with("Registro de la instalaci\xF3n de Quarvel 2.0.0.1\r\n")) << registro;
      EXPECT_TRUE(registro.ends_with("PROCESO DE INSTALACION TERMINADO\r\nPUEDE INICIAR EL PROGRAMA Quarvel\r\n"))
          << registro;
    } else {
      otro->Close();
      EXPECT_EQ(ReadFile(programa / "err1.txt"), "Registro de otro lanzador\r\n");
      EXPECT_NE(resultado.errores.find("Cannot create file err1.txt.\n"), std::string::npos) << resultado.errores;
    }
  };
  return estado;
}

// Whatever state an end signal finds, the launcher ends within a moment with exit code 0,
// the log saved once more where it can be and a failure reported on stderr, since nobody
// is left to confirm a box. Every run goes side by side; the end's box comes after
// Timer2's 15 seconds.
TEST_F(ProgramaLanzador, UnaSenalTerminaEnCualquierEstado) {
  const struct {
    const char* nombre;
    HacerEstado hacer;
  } estados[] = {
      {"dialogo ERROR 01", DialogoDeArgumentos},
      {"registro imposible en espera", RegistroImposible},
      {"caja del fin, registro retenido", [](int n, int) { return CajaDelFin(n, false); }},
      {"caja del fin, registro ya libre", [](int n, int) { return CajaDelFin(n, true); }},
  };
  const struct {
    const char* nombre;
    int senal;
  } senales[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  std::vector<EnEstado> corridas;
  for (const auto& estado : estados) {
    for (const auto& senal : senales) {
      corridas.push_back(estado.hacer(static_cast<int>(corridas.size()), senal.senal));
      corridas.back().caso = std::string(estado.nombre) + ", " + senal.nombre;
      corridas.back().senal = senal.senal;
    }
  }

  // Each run is signalled once its state is reached; a run still going 8 seconds after its
  // signal would run for good, and is killed.
  QElapsedTimer reloj;
  reloj.start();
  for (bool pendientes = true; pendientes && reloj.elapsed() < 40000;) {
    pendientes = false;
    for (EnEstado& corrida : corridas) {
      Ejecucion& ejecucion = *corrida.ejecucion;
      if (!ejecucion.Senalada() && corrida.listo()) ejecucion.Senal(corrida.senal);
      if (!ejecucion.Senalada() || (!ejecucion.Terminada() && ejecucion.MsTrasSenal() < 8000)) pendientes = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  for (EnEstado& corrida : corridas) {
    SCOPED_TRACE(corrida.caso);
    const bool senalada = corrida.ejecucion->Senalada();
    const Resultado resultado = corrida.ejecucion->Esperar(0);
    if (!senalada) {
      ADD_FAILURE() << "the state was never reached; stderr: " << resultado.errores;
      continue;
    }
    EXPECT_TRUE(resultado.termino) << "still running; stderr: " << resultado.errores;
    if (!resultado.termino) continue;
    EXPECT_EQ(resultado.codigo, 0);
    EXPECT_LT(resultado.msTrasSenal, 3000);
    corrida.comprobar(resultado);
  }
}

// A slow test: whole runs, each ended by Timer2 15 seconds after the work, side by
// side. Whatever the arguments hold, the run ends with exit code 0, its log holds them in
// Windows-1252 with CR LF lines, and the program folder's stand-in starts there.
TEST_F(ProgramaLanzador, EjecucionesCompletas) {
  const fs::path unidad = entorno::UnidadC();
  const fs::path raiz = entorno::Raiz();
  const fs::path programa = unidad / "zarm" / "quarvel2";
  const fs::path acentuada = unidad / "Instalación";
  const fs::path conBlancos = unidad / "Archivos de programa" / "Quarvel";
  const fs::path latina = unidad / "zarm" / "quarvel\xE9";  // a legacy Latin-1 name, "quarvelé"
  ProgramaSuplente(programa, raiz / "arranque-zarm.txt");
  ProgramaSuplente(acentuada, raiz / "arranque-acento.txt");
  ProgramaSuplente(conBlancos, raiz / "arranque-blancos.txt");
  ProgramaSuplente(latina, raiz / "arranque-latina.txt");
  std::ofstream(programa / "dato.txt") << "intacto";
  // A data file is no program: the unquoted command line's scan goes past it.
  std::ofstream(unidad / "Archivos") << "datos";
  // Names that Windows refuses reach no host entry, not even one of that very name.
  const std::string preguntas(9, '?');  // "Программы" as the "A" calls give it
  ProgramaSuplente(unidad / preguntas, raiz / "arranque-rechazado.txt");

  struct Caso {
    const char* caso;
    std::string paquete;                   // the launcher's folder below drive C (host bytes)
    std::vector<std::string> argv;         // the launcher's arguments (host bytes)
    std::string nombre, carpeta, comando;  // the three arguments as taken (Windows-1252)
    fs::path registro;                     // the folder where the log lands
    std::string arranque;                  // the stand-in's record, when one starts
    std::string argumentos;                // the arguments it records, one a line (UTF-8)
    std::string carpetaPropia;             // log line 6 (Windows-1252)
  };
  const std::string largo(100000, 'l');
  const Caso casos[] = {
      {"completa",
       "Paquete",
       {"Quarvel Clasificación", "zarm\\quarvel2", "\\Pluvarc -x  y"},
       "Quarvel Clasificaci\xF3n",
       "zarm\\quarvel2",
       "\\Pluvarc -x  y",
       programa,
       "arranque-zarm.txt",
       "-x\ny\n",
       "C:\\PAQUETE\\"},
      // The Windows rule inside each element: quotes dropped, control characters separate
      // (the line feed never reaches the log), a fourth argument ignored.
      {"comillas, blancos y controles",
       "Paquete2",
       {"\"\"Mi \"gran\" programa\ncon  \"blancos\"", "\\Nada\t-x"},
       "Mi gran programa",
       "con  blancos",
       "\\Nada",
       unidad / "con  blancos",
       "",
       "",
       "C:\\PAQUETE2\\"},
      // A folder name too long to exist: the log stays in the launcher's own folder.
      {"textos muy largos",
       "Paquete3",
       {"N" + largo, "d" + largo, "\\c" + largo},
       "N" + largo,
       "d" + largo,
       "\\c" + largo,
       unidad / "Paquete3",
       "",
       "",
       "C:\\PAQUETE3\\"},
      // The start fails without a word; the run goes on to its end.
      {"programa ausente",
       "Paquete4",
       {"Quarvel", "ausente", "\\NoExiste -x"},
       "Quarvel",
       "ausente",
       "\\NoExiste -x",
       unidad / "ausente",
       "",
       "",
       "C:\\PAQUETE4\\"},
      // UTF-8 names on the host, Windows-1252 inside: the launcher's own folder, the
      // program folder and the arguments given to the program.
      {"carpetas con acentos",
       "Paquete5 año",
       {"Clasificación", "Instalación", "\\Pluvarc -a ñ"},
       "Clasificaci\xF3n",
       "Instalaci\xF3n",
       "\\Pluvarc -a \xF1",
       acentuada,
       "arranque-acento.txt",
       "-a\nñ\n",
       "C:\\PAQUETE5 A\xF1O\\"},
      // The command line is unquoted: the program is the shortest blank-separated prefix
      // that names a program file.
      {"carpeta con blancos",
       "Paquete6",
       {"Quarvel", "Archivos de programa\\Quarvel", "\\Pluvarc /s"},
       "Quarvel",
       "Archivos de programa\\Quarvel",
       "\\Pluvarc /s",
       conBlancos,
       "arranque-blancos.txt",
       "/s\n",
       "C:\\PAQUETE6\\"},
      // Host names that are not UTF-8 read as Windows-1252 and lead back to themselves: the
      // program in the Latin-1 folder starts there, and no second folder is made.
      {"carpetas Latin-1",
       "Paquete7\xE9",
       {"Quarvel", "zarm\\quarvel\xE9", "\\Pluvarc -l \xE9"},
       "Quarvel",
       "zarm\\quarvel\xE9",
       "\\Pluvarc -l \xE9",
       latina,
       "arranque-latina.txt",
       "-l\n\xC3\xA9\n",
       "C:\\PAQUETE7\xE9\\"},
      // The launcher changes into its own Latin-1 folder, where the log stays.
      {"carpeta propia Latin-1",
       "Paquete8\xE9",
       {"Quarvel", std::string(300, 'd'), "\\Pluvarc"},
       "Quarvel",
       std::string(300, 'd'),
       "\\Pluvarc",
       unidad / "Paquete8\xE9",
       "",
       "",
       "C:\\PAQUETE8\xE9\\"},
      // Names that Windows refuses make no folder: the log stays in the launcher's own folder
      // and nothing starts.
      {"carpeta que Windows rechaza",
       "Paquete9",
       {"Quarvel", "a<b>c", "\\Pluvarc"},
       "Quarvel",
       "a<b>c",
       "\\Pluvarc",
       unidad / "Paquete9",
       "",
       "",
       "C:\\PAQUETE9\\"},
      {"carpeta fuera de Windows-1252",
       "Paquete10",
       {"Quarvel", "Программы", "\\Pluvarc"},
       "Quarvel",
       preguntas,
       "\\Pluvarc",
       unidad / "Paquete10",
       "",
       "",
       "C:\\PAQUETE10\\"},
  };

  std::vector<fs::path> inicios;
  for (const Caso& caso : casos) {
    // What an earlier run left: the program folders it made, the logs, the records.
    if (caso.arranque.empty() && caso.registro != unidad / caso.paquete) fs::remove_all(caso.registro);
    fs::remove(caso.registro / "err1.txt");
    if (!caso.arranque.empty()) fs::remove(raiz / caso.arranque);
    inicios.push_back(entorno::CarpetaNueva("completa"));
    // A shell hands the arguments over as bytes (QProcess gives UTF-8 only).
    std::string guion = "exec ";
    guion += EntreComillas(Lanzador(caso.paquete).string());
    for (const std::string& palabra : caso.argv) (guion += ' ') += EntreComillas(palabra);
    entorno::EscribirGuion(inicios.back() / "lanzar", guion += '\n');
  }
  const std::set<std::string> antes = entorno::Entradas(raiz);
  std::vector<std::unique_ptr<Ejecucion>> ejecuciones;
  for (const fs::path& inicio : inicios)
    ejecuciones.push_back(std::make_unique<Ejecucion>(inicio / "lanzar", inicio, QStringList()));

  std::set<std::string> esperadas;  // what the runs add below the root
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& caso = casos[i];
    SCOPED_TRACE(caso.caso);
    const Resultado resultado = ejecuciones[i]->Esperar(40000);
    const std::string carpetaRegistro = fs::relative(caso.registro, raiz).string();
    esperadas.insert(carpetaRegistro + "/err1.txt");
    if (!caso.arranque.empty())
      esperadas.insert(caso.arranque);
    else if (caso.registro != unidad / caso.paquete)
      esperadas.insert(carpetaRegistro);  // made by the run
    EXPECT_TRUE(resultado.termino);
    EXPECT_EQ(resultado.codigo, 0);
    EXPECT_GE(resultado.ms, 15000);
    EXPECT_LT(resultado.ms, 25000);
    ComprobarRegistro(caso.registro / "err1.txt",
                      "Registro de la instalaci\xF3n de Quarvel 2.0.0.1\r\n"
                      "Mensajes importantes de la Instalaci\xF3n\r\n"
                      ":.: Instalaci\xF3n de " +
                          caso.nombre +
                          "\r\n"
                          "Parametros " +
                          caso.carpeta + "*" + caso.comando +
                          "\r\n"
                          "Fecha y Hora <fecha y hora>\r\n" +
                          caso.carpetaPropia +
                          "\r\n"
                          "PROCESO DE INSTALACION TERMINADO\r\n"
                          "PUEDE INICIAR EL PROGRAMA " +
                          caso.nombre + "\r\n");
    EXPECT_FALSE(fs::exists(inicios[i] / "err1.txt"));
    // The stand-in ran in the program folder with the rest of the command line (UTF-8).
    if (!caso.arranque.empty()) {
      EXPECT_EQ(ReadFile(raiz / caso.arranque), caso.registro.string() + "\n" + caso.argumentos);
    }
  }

  // Nothing but the program folders, the logs and the stand-ins' records.
  EXPECT_EQ(entorno::Nuevas(raiz, antes), esperadas);
  EXPECT_EQ(ReadFile(programa / "dato.txt"), "intacto");
}

// Every program of a run sees one drive C, and the launcher finds its own folder whatever
// its host names hold. A relative drive C is read once, against the folder the launcher
// starts in, and the real classifier it starts in the program folder finds the station file
// there; a drive folder whose ".." follows a link is the one the kernel reaches; a launcher
// under a network mount's "smb-share:server=..." folder, off drive C, changes into its own
// folder, where its log stays when the program folder cannot be made.
TEST_F(ProgramaLanzador, UnaUnidadParaTodosYCarpetasQueWindowsNoHaria) {
  const fs::path raiz = entorno::Raiz();
  // A relative drive C.
  const fs::path inicio = entorno::CarpetaNueva("relativa");
  const fs::path unidad = inicio / "rel" / "c";
  const fs::path programa = unidad / "zarm" / "quarvel2";
  fs::create_directories(unidad / "Paquete");
  fs::copy_file(OMVENT8_BINARIO, unidad / "Paquete" / "OMVENT8");
  fs::create_directories(programa);
  for (int i = 1; i <= 10; ++i) {
    const std::string nombre = "pa" + std::to_string(i) + ".jpg";
    fs::copy_file(fs::path(QUARVEL_SUPPLIED) / nombre, programa / nombre);
  }
  std::ofstream(programa / "datos1.txt", std::ios::binary)
      << "Estacion,T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,P1,P2,P3,P4,P5,P6,P7,P8,P9,P10,P11,P12,Nombre\r\n"
         "76001,20.1,21.5,23.4,25.6,27.2,27.5,27.1,27,26.6,25.1,22.8,20.9,"
         "28,22,18,20,75,140,130,145,170,95,35,30,Colima\r\n";
  // The classifier, driven to press "&Calcular" at once; it records its pid to be ended.
  entorno::EscribirGuion(programa / "Pluvarc", "echo $$ > " + EntreComillas((raiz / "pluvarc.pid").string()) +
                                                   "\nexec " + EntreComillas(PLUVARC_CONDUCIDO) + "\n");
  Ejecucion relativa(unidad / "Paquete" / "OMVENT8", inicio, {"Quarvel", "zarm\\quarvel2", "\\Pluvarc"},
                     {{"QUARVEL_DRIVE_C", "rel/c"}});

  // A drive folder named through a link and "..": /a/enlace/../c is /b/c for the kernel.
  const fs::path a = raiz / "a";
  fs::create_directories(a / "c" / "pkg");
  fs::create_directories(raiz / "b" / "interior");
  fs::create_directories(raiz / "b" / "c");
  fs::create_directory_symlink(raiz / "b" / "interior", a / "enlace");
  fs::copy_file(OMVENT8_BINARIO, a / "c" / "pkg" / "OMVENT8");
  Ejecucion enlace(a / "c" / "pkg" / "OMVENT8", entorno::CarpetaNueva("enlace"), {"Quarvel", "no\\hay", "\\P"},
                   {{"QUARVEL_DRIVE_C", QString::fromStdString((a / "enlace" / ".." / "c").string())}});

  // A network mount's folder, off drive C.
  const fs::path compartida = raiz / "smb-share:server=nas,share=apps" / "pkg";
  fs::create_directories(compartida);
  fs::copy_file(OMVENT8_BINARIO, compartida / "OMVENT8");
  Ejecucion red(compartida / "OMVENT8", entorno::CarpetaNueva("red"), {"Quarvel", "no\\hay", "\\P"});

  // The classifier's run ends with the date line of the result file; it shows no box.
  const fs::path resultado = programa / "resul1.txt";
  for (int i = 0; i < 1000 && ReadFile(resultado).find("Fecha y Hora de proceso") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (const std::string pid = ReadFile(raiz / "pluvarc.pid"); !pid.empty()) ::kill(std::stoi(pid), SIGKILL);
  EXPECT_NE(ReadFile(resultado).find("76001"), std::string::npos) << ReadFile(resultado);
  EXPECT_FALSE(fs::exists(programa / "cajas.txt")) << ReadFile(programa / "cajas.txt");
  EXPECT_TRUE(fs::exists(programa / "clgr76001.jpg"));

  const std::string upperRaiz = ConvertirMayusculas(cp1252::FromUtf8(raiz.string()));
  std::string raizWindows = "Z:";
  for (const char c : upperRaiz) raizWindows += c == '/' ? '\\' : c;
  const struct {
    const char* caso;
    Ejecucion& ejecucion;
    fs::path registro;  // where the log must land
    std::string carpetaPropia;
  } casos[] = {
      {"relativa", relativa, programa, "C:\\PAQUETE\\"},
      {"enlace", enlace, a / "c" / "pkg", raizWindows + "\\A\\C\\PKG\\"},
      {"red", red, compartida, raizWindows + "\\SMB-SHARE:SERVER=NAS,SHARE=APPS\\PKG\\"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Resultado fin = caso.ejecucion.Esperar(40000);
    EXPECT_TRUE(fin.termino);
    EXPECT_EQ(fin.codigo, 0);
    const std::vector<std::string> lineas = pruebas::LinesOf(caso.registro / "err1.txt");
    EXPECT_EQ(lineas.size(), 8u);
    if (lineas.size() == 8) {
      EXPECT_EQ(lineas[5], caso.carpetaPropia);
    }
  }
}

}  // namespace
