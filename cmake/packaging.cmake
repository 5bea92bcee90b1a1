# What a Debian package of the program holds, and how CPack makes it: `cpack -G DEB` in a
# build folder writes hueplate_<version>_amd64.deb. Everything takes the version from project().
set(HUEPLATE_APP_ID "org.hueplate.Hueplate" CACHE STRING "AppStream id of the program")
set(HUEPLATE_HOMEPAGE "https://hueplate.org" CACHE STRING "The program's home page")
set(HUEPLATE_MAINTAINER_EMAIL "maintainers@hueplate.org" CACHE STRING "Package maintainer's address")

set(PACKAGING_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/hueplate.metainfo.xml ${PACKAGING_DIR}/${HUEPLATE_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/hueplate.1 ${PACKAGING_DIR}/hueplate.1 @ONLY)
configure_file(packaging/changelog ${PACKAGING_DIR}/changelog @ONLY)

# Debian keeps manual pages and changelogs compressed, reproducibly (no name, no time stamp).
foreach(page hueplate.1 changelog)
  add_custom_command(OUTPUT ${PACKAGING_DIR}/${page}.gz
    COMMAND gzip -9nkf ${PACKAGING_DIR}/${page}
    DEPENDS ${PACKAGING_DIR}/${page}
    COMMENT "Compressing ${page}")
endforeach()
# Software centres list a program only with an icon of 64 pixels or more: the 32 x 32 design
# enlarged pixel for pixel.
add_executable(render_icon packaging/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui)
set(ICON_PNGS)
foreach(size 64 128 256)
  set(png ${PACKAGING_DIR}/hueplate-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND render_icon ${CMAKE_CURRENT_SOURCE_DIR}/app/icons/hueplate-32.xpm ${png} ${size}
    DEPENDS render_icon app/icons/hueplate-32.xpm
    COMMENT "Rendering the ${size} x ${size} icon")
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME hueplate.png)
  list(APPEND ICON_PNGS ${png})
endforeach()
add_custom_target(packaging_files ALL
  DEPENDS ${PACKAGING_DIR}/hueplate.1.gz ${PACKAGING_DIR}/changelog.gz ${ICON_PNGS})

install(FILES ${PACKAGING_DIR}/${HUEPLATE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_DIR}/hueplate.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package is the upstream release itself (a native package): its changelog is changelog.gz.
install(FILES ${PACKAGING_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hueplate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hueplate authors")
set(CPACK_PACKAGE_CONTACT "The Hueplate authors <${HUEPLATE_MAINTAINER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "copy Starcraft scenario text colour codes to the clipboard")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Text in a Starcraft scenario (mission briefings, trigger text) changes\n"
  "colour at control characters 1 to 8, which a keyboard cannot type.\n"
  "Hueplate shows what each code looks like in either palette and copies\n"
  "the chosen code, so that it can be pasted where the colour should start.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HUEPLATE_HOMEPAGE})
# The libraries it needs, read from the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
