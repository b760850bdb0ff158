# Fuzz targets of the pack archive index reader and of the serializer's reading side.
velmora_fuzz_target(fuzz_pack_index
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_pack_index.cpp
  DEPENDS velmora_pack
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/pack_index)
velmora_fuzz_target(fuzz_serializer
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_serializer.cpp
  DEPENDS velmora_serializer
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/serializer)
