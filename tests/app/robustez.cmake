# Hostile station files and failing disks, through whole runs of the window.
add_executable(robustez_test robustez_test.cpp)
target_link_libraries(robustez_test PRIVATE classifier_app Qt6::Test GTest::gtest quarvel_warnings)
# A second window in its own process, for the test of two windows on one folder.
add_executable(segunda_ventana segunda_ventana.cpp)
target_link_libraries(segunda_ventana PRIVATE classifier_app Qt6::Test quarvel_warnings)
add_dependencies(robustez_test segunda_ventana)
target_compile_definitions(robustez_test PRIVATE
  QUARVEL_SUPPLIED="${PROJECT_SOURCE_DIR}/classifier/supplied"
  QUARVEL_SEGUNDA_VENTANA="$<TARGET_FILE:segunda_ventana>")
gtest_discover_tests(robustez_test TEST_PREFIX "robustez."
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 120 DISCOVERY_TIMEOUT 30)
