# Pack archives: index loading of a large archive, and entry opens against loose files.
velmora_benchmark(bench_pack
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_pack.cpp
  DEPENDS velmora_pack velmora_pack_writer)
