# CalcularEstacion per station against summing the same stations' monthly values.
add_executable(bench_clasificacion bench_clasificacion.cpp)
target_link_libraries(bench_clasificacion PRIVATE core benchmark::benchmark quarvel_warnings)
