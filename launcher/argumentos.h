#pragma once
// The launcher's command line: ParamCount and ParamStr over the arguments the program
// was started with, as Windows-1252 texts.
#include <string>
#include <vector>

// The arguments of argv (without the program itself), read by the Windows rule for a
// command line with the shell's grouping kept: an element keeps its blanks, control
// characters (codes 1 to 31) separate arguments, double quotes are dropped (so a leading
// "" is skipped), and no argument is ever empty. UTF-8 becomes Windows-1252 (a character
// the code page lacks becomes '?').
std::vector<std::string> ArgumentosDeLinea(int argc, const char* const argv[]);

// Keeps the arguments for ParamCount and ParamStr; called once at the program start.
void EstablecerParametros(std::vector<std::string> argumentos);

int ParamCount();
// Argument i, 1 to ParamCount(); an empty text outside that range.
std::string ParamStr(int i);
