#pragma once
// The launcher's log: its fixed lines and its file "err1.txt" (Windows-1252 texts).
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"

inline constexpr std::string_view kLineaAviso = "Registro de la instalación de Quarvel 2.0.0.1"_w;
inline constexpr std::string_view kLineaMensajes = "Mensajes importantes de la Instalación"_w;
inline constexpr std::string_view kLineaTerminado = "PROCESO DE INSTALACION TERMINADO";

std::string LineaInstalacion(std::string_view nombrePrograma);  // line 3
std::string LineaParametros(std::string_view carpetaDestino,
                            std::string_view comandoInicio);                // line 4
std::string LineaFechaHora(std::string_view fecha, std::string_view hora);  // line 5
std::string LineaPuedeIniciar(std::string_view nombrePrograma);             // line 8

// Writes the lines to "err1.txt" in the current folder, each ended by CR LF, replacing
// the file. A file that cannot be created (a folder or a pipe of that name, a folder that
// takes no file) raises EFCreateError ("Cannot create file err1.txt"); a failed write
// raises the text file's input/output error.
void GuardarRegistro(const std::vector<std::string>& lineas);
