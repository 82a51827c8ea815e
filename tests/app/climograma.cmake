# The climogram: chart, BMP export, JPEG image, background pictures.
add_executable(climograma_tests climograma_test.cpp)
target_link_libraries(climograma_tests PRIVATE classifier_app GTest::gtest quarvel_warnings)
target_compile_definitions(climograma_tests PRIVATE
  QUARVEL_SUPPLIED_DIR="${PROJECT_SOURCE_DIR}/classifier/supplied")
gtest_discover_tests(climograma_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 60)
target_include_directories(climograma_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform)  # jpeg_maker.h
