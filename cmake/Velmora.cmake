# Helpers shared by the subsystem folders.

# velmora_library(NAME SOURCES... [DEPENDS libs...]): one static library per subsystem.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# velmora_module(NAME FILE SOURCES... LINKS libs...): a module loaded at run time, built into bin/
# as FILE.so. It calls the engine only through virtual functions, so it links nothing of the
# engine, and it exports its entry point alone; the engine finds it by the definitions
# PREFIX_MODULE_NAME and PREFIX_MODULE_PATH that velmora_module_user gives a library.
function(velmora_module name file)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${file}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  if(VELMORA_SANITIZE)
    # The dynamic type check needs the engine's type information, which the module cannot see.
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# velmora_module_user(LIBRARY MODULE PREFIX): LIBRARY loads MODULE; it is built first.
function(velmora_module_user library module prefix)
  target_compile_definitions(${library} PRIVATE ${prefix}_MODULE_NAME="$<TARGET_FILE_NAME:${module}>"
    ${prefix}_MODULE_PATH="$<TARGET_FILE:${module}>")
  add_dependencies(${library} ${module})
endfunction()

# velmora_test(NAME SOURCES... DEPENDS libs... [LABELS labels...]): one GoogleTest executable,
# registered with CTest. Tests that open real windows carry the label "display".
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  # Tests find fixtures in the source tree and built programs in the build tree.
  target_compile_definitions(${name} PRIVATE VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_LABELS)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# velmora_fuzz_target(NAME SOURCE file DEPENDS libs... [CORPUS dir]): a libFuzzer target. In a
# fuzzing build (VELMORA_FUZZ, clang) it is a real fuzzer; in the test build the same entry point
# is linked with a replay driver that runs every file of the seed corpus, as a CTest test, so the
# seeds and every past finding stay regression tests.
function(velmora_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "DEPENDS" ${ARGN})
  if(VELMORA_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(VELMORA_TESTS)
    add_executable(${name}_replay ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPENDS})
    if(ARG_CORPUS)
      add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_CORPUS})
    endif()
  endif()
endfunction()

# velmora_benchmark(NAME SOURCES... DEPENDS libs...): a Google Benchmark program under bench/.
function(velmora_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
