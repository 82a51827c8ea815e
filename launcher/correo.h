#pragma once
// The contact link at the foot of the launcher's window.
#include <string>
#include <string_view>

// The contact address, shown by LCorreo and written to by the link.
inline constexpr std::string_view kDireccionContacto = "soporte@quarvel.mx";

// "mailto:" + the address + "?SUBJECT=" + the fixed subject + the program's name. The
// subject stays readable; only "%", "&", "#", "?" and control characters are
// percent-encoded, so a name such as "A&B" stays in the subject instead of starting a
// new header field, and a character beyond ASCII is percent-encoded as its UTF-8 bytes
// ("ñ" is "%C3%B1").
std::string EnlaceCorreo(std::string_view nombrePrograma);
