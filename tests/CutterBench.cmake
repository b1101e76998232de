# The drop cutter's speed (bench/cutter/run.sh).
add_executable(tornaline-cutter-bench ${CMAKE_SOURCE_DIR}/bench/cutter/CutterBench.cpp)
target_link_libraries(tornaline-cutter-bench PRIVATE tornaline_engine)
