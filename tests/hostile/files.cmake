# velmora-pack, velmora-lint and velmora-new on hostile files: symlinks and FIFOs in the way,
# archives that would be overwritten, cut entries, control characters, huge paths, folders
# that already hold a game.
velmora_test(velmora_hostile_files_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PackCases.cpp ${CMAKE_CURRENT_LIST_DIR}/LintCases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NewCases.cpp
  DEPENDS velmora_pack_writer)
target_compile_definitions(velmora_hostile_files_tests PRIVATE VELMORA_PACK_TOOL="$<TARGET_FILE:velmora-pack>"
  VELMORA_LINT_TOOL="$<TARGET_FILE:velmora-lint>" VELMORA_NEW_TOOL="$<TARGET_FILE:velmora-new>")
add_dependencies(velmora_hostile_files_tests velmora-pack velmora-lint velmora-new velmora)
