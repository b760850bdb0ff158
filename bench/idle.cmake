# The idle benchmark's programs (bench/idle runs them): the engine's window showing the
# reference scene, and a plain SDL program that presents once and waits, the floor.
add_executable(velmora-idle-scene ${CMAKE_CURRENT_LIST_DIR}/idle_scene.cpp)
target_link_libraries(velmora-idle-scene PRIVATE velmora_app velmora_reference_scene)
find_package(SDL2 REQUIRED)
add_executable(velmora-idle-floor ${CMAKE_CURRENT_LIST_DIR}/idle_floor.cpp)
target_link_libraries(velmora-idle-floor PRIVATE SDL2::SDL2)
set_target_properties(velmora-idle-scene velmora-idle-floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
