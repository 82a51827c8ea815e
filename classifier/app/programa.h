#pragma once
// The classifier's program start: the application, the one window, the message loop.
#include <functional>

class TForm1;

// The whole program Pluvarc. It takes no arguments, and Qt sees none of them, so that no
// argument is taken as a Qt option. An end signal (SIGTERM, SIGINT, SIGHUP) closes the
// window as its close button would; a run in progress stops after its station first, or
// at once while it counts the station lines (no output touched).
// `alMostrar` runs once the window is shown (a test's driver clicks through it).
// Returns 0.
int ProgramaPluvarc(int argc, char* argv[], const std::function<void(TForm1&)>& alMostrar = {});
