# The climogram: chart, BMP export, JPEG image; and the platform's bitmap and JPEG files.
add_executable(climograma_tests climograma_test.cpp codecs_test.cpp)
target_link_libraries(climograma_tests PRIVATE classifier_app GTest::gtest quarvel_warnings)
target_compile_definitions(climograma_tests PRIVATE
  QUARVEL_SUPPLIED_DIR="${PROJECT_SOURCE_DIR}/classifier/supplied")
gtest_discover_tests(climograma_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 60)
