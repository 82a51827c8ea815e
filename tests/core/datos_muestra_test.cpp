// The sample station file shipped with the product reads cleanly: Windows-1252, CR LF,
// every station line converts without a fallback, and no station would stop a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "classifier/core/linea_estacion.h"
#include "platform/cp1252.h"
#include "tests/comun/archivos.h"

namespace {

TEST(DatosMuestra, EveryStationReadsWithoutFallbacks) {
  ASSERT_TRUE(std::filesystem::is_regular_file(QUARVEL_DATOS_MUESTRA)) << QUARVEL_DATOS_MUESTRA;
  const std::vector<std::string> lineas = pruebas::LinesOf(QUARVEL_DATOS_MUESTRA);

  const std::string_view acentos = "áéíóúñÁÉÍÓÚÑ°"_w;
  std::set<std::int32_t> numeros;
  int estaciones = 0;
  for (std::size_t i = 1; i < lineas.size(); ++i) {  // line 1 is the header
    const std::string& linea = lineas[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + linea.substr(0, 40));
    EXPECT_EQ(linea.find_first_of("\r\n\x1a"), std::string::npos);
    for (const char c : linea) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        EXPECT_NE(acentos.find(c), std::string_view::npos) << "not Windows-1252";
      }
    }
    if (!core::EsLineaEstacion(linea)) continue;
    ++estaciones;

    core::Estacion e;
    core::LeerLineaEstacion(linea, e);
    EXPECT_NE(e.NumeroEstacion, core::kNumeroInvalido);
    EXPECT_TRUE(numeros.insert(e.NumeroEstacion).second) << "number used twice: " << e.NumeroEstacion;
    EXPECT_FALSE(e.NombreEstacion.empty());
    double sumaT = 0, sumaP = 0;
    for (int m = 0; m < core::kMeses; ++m) {
      EXPECT_NE(e.Temperaturas[m], core::kValorInvalido);
      EXPECT_NE(e.Precipitaciones[m], core::kValorInvalido);
      EXPECT_GE(e.Precipitaciones[m], 0.0);
      sumaT += e.Temperaturas[m];
      sumaP += e.Precipitaciones[m];
    }
    // A mean of 0 °C or a dry year would stop the run with an arithmetic error.
    EXPECT_GT(std::abs(sumaT), 1.0);
    EXPECT_GT(sumaP, 0.0);
  }
  EXPECT_GE(estaciones, 30);
}

}  // namespace
