# What a Debian package of the program holds, and how CPack makes it: `cpack -G DEB` in a
# build folder writes hueplate_<version>_amd64.deb. Everything takes the version from project().
set(HUEPLATE_APP_ID "org.hueplate.Hueplate" CACHE STRING "AppStream id of the program")
set(HUEPLATE_HOMEPAGE "https://hueplate.org" CACHE STRING "The program's home page")
set(HUEPLATE_MAINTAINER_EMAIL "maintainers@hueplate.org" CACHE STRING "Package maintainer's address")

# The release's date is the time of the sources (SOURCE_DATE_EPOCH, which the Makefile takes
# from the last commit), so that two builds of one commit write the same files.
string(TIMESTAMP HUEPLATE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP HUEPLATE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The release notes are NEWS.md's section for this version: its items ("- " lines) go into
# the changelog and the AppStream release. An item may hold a ";", which is CMake's list
# separator: the file is read whole and each ";" stands in as a placeholder until the end.
file(READ NEWS.md news)
string(REPLACE ";" "@HUEPLATE_SEMICOLON@" news "${news}")
string(REPLACE "\n" ";" news_lines "${news}")
set(in_release FALSE)
set(news_items)
foreach(line IN LISTS news_lines)
  if(line MATCHES "^## (.*)$")
    set(in_release FALSE)
    if(CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
      set(in_release TRUE)
    endif()
  elseif(in_release AND line MATCHES "^- (.*)$")
    list(APPEND news_items "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT news_items)
  message(FATAL_ERROR "NEWS.md has no notes for ${PROJECT_VERSION}")
endif()
set(HUEPLATE_CHANGELOG_NOTES)
set(HUEPLATE_METAINFO_NOTES "        <ul>")
# A changelog line holds 80 characters at most: a longer item goes on in lines indented under
# its first word.
function(wrap_changelog_item item out)
  string(REPLACE " " ";" words "${item}")
  set(text "")
  set(line "  *")
  foreach(word IN LISTS words)
    string(REPLACE "@HUEPLATE_SEMICOLON@" ";" shown "${line} ${word}")
    string(LENGTH "${shown}" length)
    if(length GREATER 80 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
      string(APPEND text "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${out} "${text}${line}\n" PARENT_SCOPE)
endfunction()
foreach(item IN LISTS news_items)
  wrap_changelog_item("${item}" wrapped)
  string(APPEND HUEPLATE_CHANGELOG_NOTES "${wrapped}")
  string(REPLACE "&" "&amp;" item "${item}")
  string(REPLACE "<" "&lt;" item "${item}")
  string(APPEND HUEPLATE_METAINFO_NOTES "\n          <li>${item}</li>")
endforeach()
string(REPLACE "@HUEPLATE_SEMICOLON@" ";" HUEPLATE_CHANGELOG_NOTES "${HUEPLATE_CHANGELOG_NOTES}")
string(REPLACE "@HUEPLATE_SEMICOLON@" ";" HUEPLATE_METAINFO_NOTES "${HUEPLATE_METAINFO_NOTES}")
string(STRIP "${HUEPLATE_CHANGELOG_NOTES}" HUEPLATE_CHANGELOG_NOTES)
set(HUEPLATE_CHANGELOG_NOTES "  ${HUEPLATE_CHANGELOG_NOTES}")
string(APPEND HUEPLATE_METAINFO_NOTES "\n        </ul>")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS NEWS.md)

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
# The icon theme's sizes, as PNG, each the nearest design enlarged pixel for pixel (each pixel
# a square block): the 16 x 16 design for 16 and 48, the 32 x 32 one for the rest (software
# centres list a program only with an icon of 64 pixels or more).
add_executable(render_icon packaging/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui)
set(ICON_PNGS)
foreach(size 16 32 48 64 128 256)
  set(design 32)
  if(size EQUAL 16 OR size EQUAL 48)
    set(design 16)
  endif()
  set(png ${PACKAGING_DIR}/hueplate-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND render_icon ${CMAKE_CURRENT_SOURCE_DIR}/program/icons/hueplate-${design}.xpm ${png} ${size}
    DEPENDS render_icon program/icons/hueplate-${design}.xpm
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
# The face the design's captions are measured in (its metric-compatible one on Linux), and
# the native Wayland platform for Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
