# Sound decoders read WAVE and Ogg Vorbis files straight from game data.
velmora_fuzz_target(fuzz_wave SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_wave.cpp DEPENDS velmora_sound
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/wave)
velmora_fuzz_target(fuzz_vorbis SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_vorbis.cpp DEPENDS velmora_sound
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/vorbis)
