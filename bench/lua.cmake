# Calls into Lua and from Lua into the engine, next to the plain block rate.
velmora_benchmark(bench_lua SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lua.cpp DEPENDS velmora_lua)
