# One frame of a full-screen rule transition with each renderer, beside a copy of the frame.
velmora_benchmark(bench_transition SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_transition.cpp
  DEPENDS velmora_reference_scene velmora_stage velmora_platform)
