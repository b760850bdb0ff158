# Prerendered font files come straight from game data: the index and every glyph entry.
velmora_fuzz_target(fuzz_rft SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_rft.cpp DEPENDS velmora_text
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/rft)
