# Compositor cost: one full-screen layer blended with each routine of the blend family, beside a
# plain copy of the same frame.
velmora_benchmark(bench_blend SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_blend.cpp DEPENDS velmora_graphics)
