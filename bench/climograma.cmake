# One climogram against the JPEG encode of the same image alone.
add_executable(bench_climograma bench_climograma.cpp)
target_link_libraries(bench_climograma PRIVATE classifier_app benchmark::benchmark quarvel_warnings)
target_compile_definitions(bench_climograma PRIVATE
  QUARVEL_SUPPLIED_DIR="${PROJECT_SOURCE_DIR}/classifier/supplied")
