# The real programs ended by SIGTERM, SIGINT and SIGHUP: Pluvarc idle, and in a run
# through a small driver that clicks "&Calcular".
add_executable(pluvarc_conducido pluvarc_conducido.cpp)
target_link_libraries(pluvarc_conducido PRIVATE classifier_app Qt6::Test quarvel_warnings)
add_executable(senales_test senales_test.cpp)
target_link_libraries(senales_test PRIVATE core GTest::gtest_main quarvel_warnings)
target_compile_definitions(senales_test PRIVATE
  PLUVARC_BINARIO="$<TARGET_FILE:Pluvarc>"
  PLUVARC_CONDUCIDO="$<TARGET_FILE:pluvarc_conducido>"
  QUARVEL_SUPPLIED="${PROJECT_SOURCE_DIR}/classifier/supplied")
add_dependencies(senales_test Pluvarc pluvarc_conducido)
gtest_discover_tests(senales_test TEST_PREFIX "senales." PROPERTIES TIMEOUT 120)
