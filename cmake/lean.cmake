# How the native game is compiled and linked, so that it costs about what a trivial C program
# does in resident memory and start-up (BENCHMARKS.md measures both). Included once, before any
# target; the sanitizer builds, the web build and the Windows edition keep their own.
if(EMSCRIPTEN OR WIN32 OR MUDFANGS_SANITIZE)
  return()
endif()

# Every function and datum in a section of its own, so that the link keeps only what is reached:
# the text of a static executable is paged in almost whole, so what it holds is what it costs.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
# Relative relocations packed (DT_RELR): the static PIE's own table of them, read whole at every
# start, shrinks from some 50 KB to under 1 KB.
add_link_options(-Wl,-z,pack-relative-relocs)
# The game's own terminate handler (src/platform/terminate_handler.cpp) in place of libstdc++'s,
# which would bring the C++ demangler along: asked for by name, it comes from the game library
# before the standard library's is looked for.
add_link_options(-Wl,--undefined=_ZN9__gnu_cxx27__verbose_terminate_handlerEv)

# Optimised for speed where the game spends its time between two keys (the console, the
# backends' output and input, the scene loop, the room frame and the check for a save), at -O2
# elsewhere, whose larger -O3 code would only be paged in, and for size where the game runs once a
# game or a battle (the menus, the character screens, the battles, the save's text, its reader's
# rules, the options, the store and the start). Not -Os everywhere else: a template or inline
# function that a hot file and an -Os file both emit is kept from whichever the link meets first.
# The properties are the top directory's, where the game library is made.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
  file(GLOB hot_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/console/*.cpp
       ${PROJECT_SOURCE_DIR}/src/game/*.cpp)
  foreach(file platform/terminal platform/plain platform/fd_io world/room_frame save/saved_game)
    list(APPEND hot_sources ${PROJECT_SOURCE_DIR}/src/${file}.cpp)
  endforeach()
  set_source_files_properties(${hot_sources} PROPERTIES COMPILE_OPTIONS -O3)
  file(GLOB cold_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/menus/*.cpp
       ${PROJECT_SOURCE_DIR}/src/character/*.cpp ${PROJECT_SOURCE_DIR}/src/combat/*.cpp)
  foreach(file save/save_text save/reachable platform/options platform/file_store start/start)
    list(APPEND cold_sources ${PROJECT_SOURCE_DIR}/src/${file}.cpp)
  endforeach()
  set_source_files_properties(${cold_sources} PROPERTIES COMPILE_OPTIONS -Os)
endif()
