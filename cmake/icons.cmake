# The game's icon as PNG files, each made at build time from its one drawing,
# packaging/mudfangs.svg, by rsvg-convert (Debian's librsvg2-bin). Only the targets that ship an
# icon (the install, the package, the web edition) need it, so the game itself builds without it.
find_program(MUDFANGS_RSVG_CONVERT rsvg-convert)
if(MUDFANGS_RSVG_CONVERT)
  set(mudfangs_rsvg_command ${MUDFANGS_RSVG_CONVERT})
else()
  set(mudfangs_rsvg_command ${CMAKE_COMMAND} -E false)
endif()
set(mudfangs_icon_svg ${PROJECT_SOURCE_DIR}/packaging/mudfangs.svg)

# mudfangs_icon_png(OUT SIZE [MASKABLE]): a SIZE by SIZE PNG at OUT, for a custom target to depend
# on. MASKABLE draws it in the middle 60% on black, inside the safe zone that a launcher's mask
# (circle, squircle) never cuts.
function(mudfangs_icon_png out size)
  cmake_parse_arguments(PARSE_ARGV 2 arg "MASKABLE" "" "")
  if(arg_MASKABLE)
    math(EXPR inner "${size} * 6 / 10")
    math(EXPR margin "(${size} - ${inner}) / 2")
    set(args -w ${inner} -h ${inner} --page-width ${size} --page-height ${size}
             --left ${margin} --top ${margin} --background-color black)
  else()
    set(args -w ${size} -h ${size})
  endif()
  if(NOT MUDFANGS_RSVG_CONVERT)
    set(missing COMMAND ${CMAKE_COMMAND} -E echo
                "The icons need rsvg-convert: apt-get install librsvg2-bin")
  endif()
  add_custom_command(OUTPUT ${out} ${missing}
                     COMMAND ${mudfangs_rsvg_command} ${args} -o ${out} ${mudfangs_icon_svg}
                     DEPENDS ${mudfangs_icon_svg} VERBATIM)
endfunction()
