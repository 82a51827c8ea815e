#pragma once
// The end signals: SIGTERM, SIGINT and SIGHUP end a program as the close of its window
// would, never in the middle of writing a line.

namespace plat {

// From now on SIGTERM, SIGINT and SIGHUP set the end flag and make the returned pipe end
// readable (a self-pipe, non-blocking); calling it again returns the same descriptor.
int CatchEndSignals();

// True once one of the end signals has arrived (async-signal-safe to set, cheap to read).
bool EndRequested() noexcept;

}  // namespace plat
