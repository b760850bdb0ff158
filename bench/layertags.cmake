# Layer tags run by the interpreter next to its plain block rate.
velmora_benchmark(bench_layertags SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_layertags.cpp
  DEPENDS velmora_core velmora_platform)
