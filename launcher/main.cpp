// OMVENT8: the installation launcher.
#include "launcher/omvent8.h"

int main(int argc, char* argv[]) { return ProgramaOMVENT8(argc, argv); }
