#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace plat {

namespace {

volatile std::sig_atomic_t g_finPedido = 0;
int g_tuberia[2] = {-1, -1};

// Only async-signal-safe work: a flag and one byte into the pipe. A full pipe already
// wakes its reader, so a failed write loses nothing.
void AlRecibir(int) {
  const int errnoGuardado = errno;
  g_finPedido = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t escrito = ::write(g_tuberia[1], &byte, 1);
  errno = errnoGuardado;
}

}  // namespace

int CatchEndSignals() {
  if (g_tuberia[0] >= 0) return g_tuberia[0];
  if (::pipe2(g_tuberia, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction accion {};
  accion.sa_handler = AlRecibir;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;  // reads and writes of the files go on undisturbed
  for (int senal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(senal, &accion, nullptr);
  return g_tuberia[0];
}

bool EndRequested() noexcept { return g_finPedido != 0; }

const char* EEndRequested::what() const noexcept { return "End requested"; }

void StopIfEndRequested() {
  if (EndRequested()) throw EEndRequested();
}

}  // namespace plat
