# One climogram against the JPEG encode of the same image alone.
add_executable(bench_climograma bench_climograma.cpp)
target_link_libraries(bench_climograma PRIVATE classifier_app benchmark::benchmark quarvel_warnings)
target_compile_definitions(bench_climograma PRIVATE
  QUARVEL_SUPPLIED_DIR="${PROJECT_SOURCE_DIR}/classifier/supplied")

# What background pictures cost a run: peak memory and time per climogram, per kind of
# picture (supplied, a 16 000 x 16 000 photo, a forged header), against no picture.
add_executable(bench_fondos bench_fondos.cpp)
target_link_libraries(bench_fondos PRIVATE classifier_app benchmark::benchmark JPEG::JPEG quarvel_warnings)
target_compile_definitions(bench_fondos PRIVATE
  QUARVEL_SUPPLIED_DIR="${PROJECT_SOURCE_DIR}/classifier/supplied")
