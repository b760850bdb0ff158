# Picture decoding through the engine's decoders beside plain libpng and libjpeg-turbo decoding
# the same files into a buffer, cache hits of the surface manager, and the peak memory of a decode.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
velmora_benchmark(bench_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_image.cpp
  DEPENDS velmora_image velmora_graphics PNG::PNG JPEG::JPEG)
