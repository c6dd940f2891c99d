# The POSIX part's two choices, made for every target that compiles the game's own sources (src/):
# which wait for input or a signal it uses, and which feature macros it builds with.
#
# ppoll(), where the system has it, lets signals in for exactly the time of the wait; elsewhere
# (macOS) the wait is poll() with a pipe the signal handlers write to. MUDFANGS_POSIX_ONLY builds
# as macOS and the BSDs would: the poll() wait forced, and strict POSIX feature macros instead of
# the _GNU_SOURCE g++ defines by itself, so that Linux builds and tests that path too. The tests'
# own harness keeps Linux's pty and process calls either way.
option(MUDFANGS_POSIX_ONLY "Build the game's sources with strict POSIX feature macros and poll()" OFF)

if(NOT EMSCRIPTEN AND NOT WIN32 AND NOT MUDFANGS_POSIX_ONLY)
  include(CheckCXXSymbolExists)
  check_cxx_symbol_exists(ppoll poll.h MUDFANGS_HAVE_PPOLL)
endif()

# Every target of this directory and those below it, for the deferred call below.
function(mudfangs_targets_below directory out)
  get_property(found DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    mudfangs_targets_below(${subdirectory} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(mudfangs_posix_part)
  mudfangs_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(own FALSE)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      string(FIND "${source}" "${PROJECT_SOURCE_DIR}/src/" at)
      if(at EQUAL 0)
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    if(MUDFANGS_HAVE_PPOLL)
      target_compile_definitions(${target} PRIVATE MUDFANGS_HAVE_PPOLL)
    endif()
    if(MUDFANGS_POSIX_ONLY)
      target_compile_options(${target} PRIVATE -U_GNU_SOURCE -D_POSIX_C_SOURCE=200809L
                                               -D_XOPEN_SOURCE=700)
    endif()
  endforeach()
  # What proves the fallback: the game, static or dynamic, never links ppoll.
  if(MUDFANGS_POSIX_ONLY AND MUDFANGS_TESTS AND TARGET mudfangs AND TARGET mudfangs_dynamic)
    add_test(NAME PosixBuild.TheGameNeverCallsPpoll
             COMMAND ${CMAKE_COMMAND} "-DGAMES=$<TARGET_FILE:mudfangs>;$<TARGET_FILE:mudfangs_dynamic>"
                     -P ${PROJECT_SOURCE_DIR}/cmake/no_ppoll.cmake)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL mudfangs_posix_part)
