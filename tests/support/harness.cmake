# The outside harness: the built game on a pseudo-terminal read back through libvterm, and the
# autopilot that plays it. Included by every part of the build that plays the real executable.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET GLOBAL vterm)

add_library(mudfangs_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_session.cpp
            ${CMAKE_CURRENT_LIST_DIR}/autopilot.cpp ${CMAKE_CURRENT_LIST_DIR}/proc.cpp)
target_include_directories(mudfangs_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(mudfangs_harness PRIVATE MUDFANGS_EXE="$<TARGET_FILE:mudfangs>")
target_link_libraries(mudfangs_harness PUBLIC mudfangs_game PkgConfig::VTERM util)
add_dependencies(mudfangs_harness mudfangs)
