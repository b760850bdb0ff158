# One frame of 1,000 running tweens beside a plain loop writing 1,000 ints.
velmora_benchmark(bench_tween SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tween.cpp DEPENDS velmora_display)
