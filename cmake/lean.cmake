# How the native game is compiled and linked, so that it costs about what a trivial C program
# does in resident memory and start-up (BENCHMARKS.md measures both). Included once, before any
# target; the sanitizer builds and the web build keep their own.
if(EMSCRIPTEN OR MUDFANGS_SANITIZE)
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
