# Scenario scripts come straight from game data: the text parser and the ASB reader.
velmora_fuzz_target(fuzz_script_text SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_script_text.cpp DEPENDS velmora_script
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/script_text)
velmora_fuzz_target(fuzz_script_asb SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_script_asb.cpp DEPENDS velmora_script
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/script_asb)
