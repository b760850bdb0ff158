# Expression evaluations per second, over the kinds of expressions scenarios write.
velmora_benchmark(bench_expression SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_expression.cpp DEPENDS velmora_variables)
