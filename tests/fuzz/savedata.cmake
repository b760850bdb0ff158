# Save files come from the player's disk: any bytes are loaded into a running engine.
velmora_fuzz_target(fuzz_savedata SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_savedata.cpp
  DEPENDS velmora_core velmora_platform CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/savedata)
