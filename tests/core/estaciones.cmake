# Station lines, result lines and pages, and the sample station file.
add_executable(core_estaciones_tests
  linea_estacion_test.cpp
  lineas_resultado_test.cpp
  datos_muestra_test.cpp
)
target_link_libraries(core_estaciones_tests PRIVATE core GTest::gtest_main quarvel_warnings)
target_compile_definitions(core_estaciones_tests PRIVATE
  QUARVEL_DATOS_MUESTRA="${PROJECT_SOURCE_DIR}/samples/datos1.txt")
gtest_discover_tests(core_estaciones_tests)
