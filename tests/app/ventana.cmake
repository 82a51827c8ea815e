add_executable(ventana_test ventana_test.cpp)
target_link_libraries(ventana_test PRIVATE classifier_app Qt6::Test GTest::gtest quarvel_warnings)
gtest_discover_tests(ventana_test TEST_PREFIX "ventana."
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)
target_compile_definitions(ventana_test PRIVATE
  QUARVEL_SUPPLIED="${PROJECT_SOURCE_DIR}/classifier/supplied")
