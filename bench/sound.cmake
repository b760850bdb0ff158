# Sound: mixing 32 streams against real time, and Ogg Vorbis decoding against plain libvorbisfile.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
velmora_benchmark(bench_sound SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sound.cpp
  DEPENDS velmora_sound PkgConfig::VORBISENC)
