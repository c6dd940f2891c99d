# The Windows console edition: the game's layers, the Windows part of platform/ among them (see
# CMakeLists.txt), linked statically so that mudfangs.exe imports only system DLLs, then zipped
# with its README and licence. Included by the top-level list when cross-compiling (the windows
# preset).
enable_language(RC)

# The Windows part of platform/ takes what it needs of the system.
target_link_libraries(mudfangs_platform PUBLIC shell32 ole32 uuid)

# The icon, drawn once in packaging/mudfangs.svg, at the sizes Explorer and the taskbar use.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_pngs)
set(icon_arguments)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/mudfangs-${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
                     COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                             ${PROJECT_SOURCE_DIR}/packaging/mudfangs.svg
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/mudfangs.svg VERBATIM)
  # The largest kept as PNG, as Windows reads it: a quarter of a megabyte less than a bitmap.
  if(size EQUAL 256)
    list(APPEND icon_arguments -r)
  endif()
  list(APPEND icon_arguments ${png})
  list(APPEND icon_pngs ${png})
endforeach()
set(icon ${CMAKE_CURRENT_BINARY_DIR}/mudfangs.ico)
add_custom_command(OUTPUT ${icon} COMMAND ${ICOTOOL} -c -o ${icon} ${icon_arguments}
                   DEPENDS ${icon_pngs} VERBATIM)

# The version resource and the icon, from the project's one version.
configure_file(${PROJECT_SOURCE_DIR}/packaging/mudfangs.rc.in ${CMAKE_CURRENT_BINARY_DIR}/mudfangs.rc
               @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/mudfangs.rc PROPERTIES
                            OBJECT_DEPENDS ${icon})

add_executable(mudfangs ${PROJECT_SOURCE_DIR}/src/platform/windows/main.cpp
                        ${CMAKE_CURRENT_BINARY_DIR}/mudfangs.rc)
target_link_libraries(mudfangs PRIVATE mudfangs_game)
# No DLL of the compiler's (libstdc++, libgcc, winpthread) to ship beside it; stripped, and
# without a link time, so that the same sources give the same .exe.
target_link_options(mudfangs PRIVATE -static -s -Wl,--no-insert-timestamp)

# The zip: the game, how to play it on Windows (CRLF, for Notepad of old) and the licence.
set(zip_name mudfangs-${PROJECT_VERSION}-windows-x86_64.zip)
set(zip_dir ${CMAKE_CURRENT_BINARY_DIR}/zip)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${zip_name}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir} ${CMAKE_CURRENT_BINARY_DIR}/${zip_name}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:mudfangs> ${zip_dir}/mudfangs.exe
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/README-windows.txt
          -DOUT=${zip_dir}/README.txt -DVERSION=${PROJECT_VERSION} -P
          ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${zip_dir}/LICENSE.txt -P
          ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_dir} zip -q -X -D ../${zip_name} mudfangs.exe README.txt
          LICENSE.txt
  DEPENDS mudfangs ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
  VERBATIM)
add_custom_target(mudfangs_zip ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${zip_name})
