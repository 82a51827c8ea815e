#pragma once
// The station's climogram: drawn in the chart, saved as "clgr<number>.jpg" in the working
// folder and linked from the climogram page.
#include <string>
#include <string_view>

#include "classifier/app/tchart.h"
#include "classifier/core/estacion.h"
#include "platform/text_file.h"

// Fills CLIMO2 with the station, chooses its background picture at random, saves the
// chart as a bitmap, converts it to JPEG, deletes the bitmap and writes the link line to
// resul2. Raises plat::EFOpenError, plat::EFCreateError, plat::EJpegError or
// plat::EInOutError. The bitmap is deleted also when the conversion fails.
void CrearClimograma(TChart& CLIMO2, const core::Estacion& estacion, const std::string& FormulaClima,
                     plat::TextWriter& resul2);

// Writes the picture of the file `origen` (a bitmap, or a JPEG when the name ends in
// ".jpg" or ".jpeg") as a JPEG file `destino` (Windows names, relative ones in the working
// folder). Raises plat::EFOpenError(origen) when the source cannot be read,
// plat::EInvalidGraphic for a damaged bitmap, plat::EFCreateError(destino) and
// plat::EJpegError.
void ConvertirAJpeg(std::string_view origen, std::string_view destino);
