# The game's icon as PNG files, each made at build time from its one drawing,
# packaging/mudfangs.svg, by rsvg-convert (Debian's librsvg2-bin).
find_program(MUDFANGS_RSVG_CONVERT rsvg-convert REQUIRED)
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
  add_custom_command(OUTPUT ${out}
                     COMMAND ${MUDFANGS_RSVG_CONVERT} ${args} -o ${out} ${mudfangs_icon_svg}
                     DEPENDS ${mudfangs_icon_svg} VERBATIM)
endfunction()
