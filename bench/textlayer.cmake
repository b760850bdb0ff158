# A full-screen message window laid out and drawn while typing and while still, beside a frame
# copy.
velmora_benchmark(bench_textlayer SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_textlayer.cpp
  DEPENDS velmora_message_scene velmora_stage velmora_platform)
