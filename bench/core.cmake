# Scenario blocks executed per second by the interpreter core.
velmora_benchmark(bench_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp DEPENDS velmora_core)
