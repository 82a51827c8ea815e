#pragma once
// The end signals: SIGTERM, SIGINT and SIGHUP end a program as the close of its window
// would, never in the middle of writing a line.
#include <exception>

namespace plat {

// From now on SIGTERM, SIGINT and SIGHUP set the end flag and make the returned pipe end
// readable (a self-pipe, non-blocking); calling it again returns the same descriptor.
int CatchEndSignals();

// True once one of the end signals has arrived (async-signal-safe to set, cheap to read).
bool EndRequested() noexcept;

// What stops work that an end signal cuts short (a counting pass, a picture's decode)
// before it has changed anything. It is no error: nobody is shown it, and the program
// ends as its window's close would.
class EEndRequested : public std::exception {
 public:
  const char* what() const noexcept override;
};

// Throws EEndRequested once an end signal has arrived.
void StopIfEndRequested();

}  // namespace plat
