# Glyph rendering into the atlas with outline and shadow beside plain FreeType rendering of the
# same glyphs, and fetching them again from the glyph cache.
velmora_benchmark(bench_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_text.cpp
  DEPENDS velmora_text velmora_graphics)
