# Scenario parse throughput (MB/s) on a large generated scenario.
velmora_benchmark(bench_parse SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_parse.cpp DEPENDS velmora_script)
