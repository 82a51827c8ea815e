#pragma once
// The launcher's own folder, found in its own full path.
#include <string>
#include <string_view>

// The text with "a" to "z" made capitals; every other byte (accented letters included)
// stays as it is.
std::string ConvertirMayusculas(std::string_view texto);

// The launcher's own folder from the full path of its program file: the path upper-cased,
// cut before the character that precedes the first "OMVENT8", with "\" appended when the
// cut does not end with one. When "OMVENT8" is missing or stands before the third
// character the cut would be empty, so the folder of the program file is taken instead.
std::string CarpetaDeInstalador(std::string_view rutaPrograma);
