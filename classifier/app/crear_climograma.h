#pragma once
// The station's climogram: drawn in the chart, saved as "clgr<number>.jpg" in the working
// folder and linked from the climogram page.
#include <string>

#include "estacion.h"
#include "tchart.h"
#include "text_file.h"

// Fills CLIMO2 with the station, chooses its background picture at random, saves the
// chart as a bitmap, converts it to JPEG, deletes the bitmap and writes the link line to
// resul2. Raises plat::EFOpenError, plat::EFCreateError, plat::EJpegError or
// plat::EInOutError.
void CrearClimograma(TChart& CLIMO2, const Estacion& estacion, const std::string& FormulaClima,
                     plat::TextWriter& resul2);
