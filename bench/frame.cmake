# Frame time of the reference scene with each renderer.
velmora_benchmark(bench_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_frame.cpp
  DEPENDS velmora_reference_scene velmora_stage velmora_platform)
