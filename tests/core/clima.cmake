# Station statistics and the decision tree.
add_executable(core_clima_tests
  clasificacion_test.cpp
  estadisticas_test.cpp
  estaciones_clima_test.cpp
)
target_link_libraries(core_clima_tests PRIVATE core GTest::gtest_main quarvel_warnings)
gtest_discover_tests(core_clima_tests)
