# Video: an MJA layer decoded and shown each frame and plain libjpeg decoding the same frames,
# beside a copy of the frame; a second of a 1280 x 720 full-window movie against the clock.
find_package(JPEG REQUIRED)
velmora_benchmark(bench_video SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_video.cpp
  DEPENDS velmora_movie velmora_stage velmora_platform JPEG::JPEG)
target_compile_definitions(bench_video PRIVATE VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
