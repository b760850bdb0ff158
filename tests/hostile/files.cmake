# velmora-pack and velmora-lint on hostile files: symlinks and FIFOs in
# the way, archives that would be overwritten, cut entries, control characters, huge paths.
velmora_test(velmora_hostile_files_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PackCases.cpp ${CMAKE_CURRENT_LIST_DIR}/LintCases.cpp
  DEPENDS velmora_pack_writer)
target_compile_definitions(velmora_hostile_files_tests PRIVATE VELMORA_PACK_TOOL="$<TARGET_FILE:velmora-pack>"
  VELMORA_LINT_TOOL="$<TARGET_FILE:velmora-lint>")
add_dependencies(velmora_hostile_files_tests velmora-pack velmora-lint)
