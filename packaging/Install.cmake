# The installed game and its Debian package: `cmake --install` lays out the program, the shipped
# configuration, a desktop entry and the game's own icon under the prefix, and `cpack` (./run
# package) wraps the same layout into a .deb. The program finds its configuration from its own
# place (src/app/ShippedData), so the layout below is fixed: bin/ and share/games/zelvora/ side by side.

# The build tree's copy of data/, next to the program, where ShippedData finds it before an
# install; copied again whenever a file of data/ changes.
file(GLOB shipped_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(build_data_copies)
foreach(f ${shipped_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/data/${name}
    DEPENDS ${f} VERBATIM)
  list(APPEND build_data_copies ${CMAKE_BINARY_DIR}/data/${name})
endforeach()
add_custom_target(zelvora_data DEPENDS ${build_data_copies})
add_dependencies(zelvora zelvora_data)

# The icon, drawn by the game itself at each of the theme's sizes. A sanitizer build's program
# draws it too; its leak report is not the icon's business.
set(ZELVORA_ICON_SIZES 48 64 128 256 512)
set(icon_files)
foreach(size ${ZELVORA_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zelvora.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:zelvora> --icon ${icon} --size ${size}
    DEPENDS zelvora
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zelvora_icons ALL DEPENDS ${icon_files})

install(TARGETS zelvora RUNTIME DESTINATION bin)
install(FILES ${shipped_files} DESTINATION share/games/zelvora)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zelvora.desktop DESTINATION share/applications)

# The .deb. The libraries' packages (libsdl2-2.0-0, libbox2d2, libsodium23, ...) and their
# versions come from dpkg-shlibdeps; the font is loaded through fontconfig at run time, so its
# package is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvora)
set(CPACK_PACKAGE_VENDOR "Zelvora")
set(CPACK_PACKAGE_CONTACT "Zelvora developers <zelvora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait physics merge puzzle")
set(CPACK_PACKAGE_DESCRIPTION "Drop numbered balls into a walled field; two equal balls that touch merge into the
next power of two, up to 2048. A ball that reaches the line at the top ends the run.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
