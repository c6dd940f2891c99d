# Installs the game where a system keeps its games, with its manual page, and packs a .deb.
include(GNUInstallDirs)

# Debian and the FHS keep games in <prefix>/games, beside bin; GNUInstallDirs has no name for it.
set(MUDFANGS_INSTALL_GAMESDIR "games" CACHE STRING "Where the game goes, under the prefix")

install(TARGETS mudfangs RUNTIME DESTINATION ${MUDFANGS_INSTALL_GAMESDIR})
# lintian takes the static position-independent executable for a shared library.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME mudfangs)

# Manual pages and the changelog ship compressed, as man-db expects and Debian requires; -n
# leaves the time out, so the same sources give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(mudfangs_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(mudfangs_manpage ${CMAKE_CURRENT_BINARY_DIR}/mudfangs.6.gz)
set(mudfangs_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
mudfangs_gzip(${PROJECT_SOURCE_DIR}/doc/mudfangs.6 ${mudfangs_manpage})
mudfangs_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${mudfangs_changelog})
add_custom_target(mudfangs_compressed_docs ALL DEPENDS ${mudfangs_manpage} ${mudfangs_changelog})
install(FILES ${mudfangs_manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${mudfangs_changelog} ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Where bash-completion looks for a command's completion when it is first completed.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/mudfangs.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME mudfangs)

# Desktop menus and software centres: the desktop entry, its AppStream metainfo and the icon in
# the hicolor theme, as an SVG and as PNGs at the sizes desktops look for first.
set(mudfangs_app_id invalid.fenlight.mudfangs)
set(mudfangs_icon_sizes 16 22 24 32 48 64 128 256 512)
include(${PROJECT_SOURCE_DIR}/cmake/icons.cmake)
# The PNGs are made when the game is installed (and so packaged), not by every build of it.
install(CODE "execute_process(COMMAND [[${CMAKE_COMMAND}]] --build [[${CMAKE_BINARY_DIR}]]
                                      --target mudfangs_desktop_icons COMMAND_ERROR_IS_FATAL ANY)")
set(mudfangs_icon_pngs)
foreach(size IN LISTS mudfangs_icon_sizes)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/mudfangs.png)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size})
  mudfangs_icon_png(${png} ${size})
  list(APPEND mudfangs_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(mudfangs_desktop_icons DEPENDS ${mudfangs_icon_pngs})
install(FILES ${mudfangs_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${mudfangs_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The entry starts the game by its full path, so that it works where the games folder is not on
# PATH; only the install knows that path (--prefix, the .deb's /usr), so the entry is written then.
set(mudfangs_desktop ${CMAKE_CURRENT_BINARY_DIR}/${mudfangs_app_id}.desktop)
install(CODE "set(mudfangs_desktop_in [[${PROJECT_SOURCE_DIR}/packaging/${mudfangs_app_id}.desktop.in]])
  set(mudfangs_desktop [[${mudfangs_desktop}]])
  set(MUDFANGS_EXEC [[${MUDFANGS_INSTALL_GAMESDIR}/$<TARGET_FILE_NAME:mudfangs>]])")
install(CODE [[
  cmake_path(ABSOLUTE_PATH MUDFANGS_EXEC BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  # Exec splits at spaces and reserves some characters: such a path goes in double quotes, with
  # ", `, $ and \ escaped, and then every \ doubled again as in any string of the entry.
  string(REPLACE "%" "%%" MUDFANGS_EXEC "${MUDFANGS_EXEC}")
  if(MUDFANGS_EXEC MATCHES "[^-+./0-9A-Z_a-z%]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" MUDFANGS_EXEC "${MUDFANGS_EXEC}")
    string(REPLACE "\\" "\\\\" MUDFANGS_EXEC "${MUDFANGS_EXEC}")
    set(MUDFANGS_EXEC "\"${MUDFANGS_EXEC}\"")
  endif()
  configure_file("${mudfangs_desktop_in}" "${mudfangs_desktop}" @ONLY)]])
install(FILES ${mudfangs_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "mudfangs")
set(CPACK_PACKAGE_VENDOR "Fenlight Inc.")
set(CPACK_PACKAGE_CONTACT "Fenlight Inc. <games@fenlight.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour text adventure: Sir Snaggletooth escapes Mudfangs")
set(CPACK_PACKAGE_DESCRIPTION [[Sir Snaggletooth, an alligator noble betrayed by his old friend
Draconis, must escape the dungeon beneath a buried castle: explore
twenty-one rooms, open the way with a key, a mallet, a fire scroll and a
word puzzle, fight what lives down there, grow stronger and climb back to
the surface. Plays on a colour terminal of 80 columns by 25 rows, or as
plain lines for screen readers, pipes and files.]])
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Whatever shared libraries the executable needs (none while it is linked statically).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
