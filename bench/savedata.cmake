# Save and load of a large game beside plain file writes and reads of the same size.
velmora_benchmark(bench_savedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_savedata.cpp
  DEPENDS velmora_core velmora_platform)
