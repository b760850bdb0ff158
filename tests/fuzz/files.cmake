# The INI reader sees system.ini and tag files straight from game data.
velmora_fuzz_target(fuzz_ini SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_ini.cpp DEPENDS velmora_files
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/ini)
