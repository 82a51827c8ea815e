# A whole run of 100 000 stations through the window, against the core alone.
add_executable(bench_corrida bench_corrida.cpp)
target_link_libraries(bench_corrida PRIVATE classifier_app Qt6::Test benchmark::benchmark quarvel_warnings)
