# Pictures come straight from game data: the PNG, JPEG and PSD decoders, each through the
# decoder registry.
foreach(format png jpg psd)
  string(TOUPPER ${format} upper)
  velmora_fuzz_target(fuzz_image_${format} SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_image.cpp DEPENDS velmora_image
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/image_${format})
  foreach(target fuzz_image_${format} fuzz_image_${format}_replay)
    if(TARGET ${target})
      target_compile_definitions(${target} PRIVATE FUZZ_IMAGE_${upper})
    endif()
  endforeach()
endforeach()
# MJA animations come straight from game data too: the frame list and every frame's pictures.
velmora_fuzz_target(fuzz_mja SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_mja.cpp DEPENDS velmora_image
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/mja)
