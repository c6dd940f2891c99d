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
