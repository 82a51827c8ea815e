#include "classifier/app/crear_climograma.h"

#include <algorithm>
#include <cctype>

#include "classifier/core/lineas_resultado.h"
#include "platform/bmp.h"
#include "platform/end_signals.h"
#include "platform/jpeg.h"
#include "platform/random.h"
#include "platform/win_api.h"

namespace {

// The picture of a random draw r (0 to 99): none for 0, else pa1.jpg for 1 to 10, pa2.jpg
// for 11 to 20 ... pa10.jpg for 91 to 99.
std::string FondoDeSorteo(int r) { return "pa" + std::to_string((r + 9) / 10) + ".jpg"; }

bool EsJpeg(std::string_view nombre) {
  auto termina = [&](std::string_view ext) {
    return nombre.size() >= ext.size() &&
           std::equal(ext.begin(), ext.end(), nombre.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return termina(".jpg") || termina(".jpeg");
}

}  // namespace

void ConvertirAJpeg(std::string_view origen, std::string_view destino) {
  if (EsJpeg(origen)) {
    const plat::RgbPicture picture = plat::LoadJpegFile(origen);
    plat::SaveJpegFile(destino, {picture.rgb.data(), std::ptrdiff_t{picture.width} * 3, picture.width, picture.height,
                                 plat::PixelOrder::kRgb});
    return;
  }
  // A 24-bit bitmap is already the RGB copy the encoder takes: its rows go in as they are.
  plat::Bitmap24 bitmap;
  bitmap.LoadFromFile(origen);
  const std::uint8_t* top = bitmap.Height() > 0 ? bitmap.Row(0) : nullptr;
  plat::SaveJpegFile(destino, {top, -bitmap.Stride(), bitmap.Width(), bitmap.Height(), plat::PixelOrder::kBgr});
}

void CrearClimograma(TChart& CLIMO2, const core::Estacion& estacion, const std::string& FormulaClima,
                     plat::TextWriter& resul2) {
  TChartSeries& LineSeries1 = CLIMO2.LineSeries1();
  TChartSeries& BarSeries1 = CLIMO2.BarSeries1();
  LineSeries1.FillSampleValues(core::kMeses);
  BarSeries1.FillSampleValues(core::kMeses);
  for (int m = 1; m <= core::kMeses; ++m) {
    const int k = m - 1;
    LineSeries1.SetXValue(k, m);
    LineSeries1.SetYValue(k, estacion.Temperaturas[static_cast<std::size_t>(k)]);
    LineSeries1.SetLabel(k, std::to_string(m));
    BarSeries1.SetXValue(k, m);
    BarSeries1.SetYValue(k, estacion.Precipitaciones[static_cast<std::size_t>(k)]);
    BarSeries1.SetLabel(k, std::to_string(m));
  }

  const int r = plat::Random(100);
  try {
    if (r > 0) CLIMO2.LoadBackImage(FondoDeSorteo(r));
  } catch (const plat::EEndRequested&) {
    // The program is ending and the run stops after this station: its climogram is
    // finished over the picture the chart holds, as for a draw of 0.
  }

  CLIMO2.ClearTitle();
  CLIMO2.AddTitleLine(core::TituloClimograma1(estacion));
  CLIMO2.AddTitleLine(core::TituloClimograma2(FormulaClima));

  const std::string base = core::NombreBaseClimograma(estacion.NumeroEstacion);
  const std::string bmp = base + ".bmp";
  // The bitmap is only a step on the way to the JPEG: it goes whether or not the
  // conversion succeeds, so no station leaves one behind.
  try {
    CLIMO2.SaveToBitmapFile(bmp);
    ConvertirAJpeg(bmp, base + ".jpg");
  } catch (...) {
    plat::DeleteFileA(bmp);
    throw;
  }
  plat::DeleteFileA(bmp);
  resul2.WriteLine(core::LineaEnlaceClimograma(estacion.NumeroEstacion));
}
