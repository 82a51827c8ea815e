// Pluvarc: the classifier program. One window; the process ends with exit code 0 when
// the window is closed.
#include "classifier/app/programa.h"

int main(int argc, char* argv[]) { return ProgramaPluvarc(argc, argv); }
