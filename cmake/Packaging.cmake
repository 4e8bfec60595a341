# Installing and packaging the desktop program, laid out as the FHS and freedesktop.org expect:
#   bin/gearfall                                      the program
#   share/gearfall/                                   its pictures, fonts and sounds
#   share/applications/com.gearfall.siege.desktop     the menu entry
#   share/icons/hicolor/NxN/apps/gearfall.png         the icon, every size the generator draws
#   share/metainfo/com.gearfall.siege.metainfo.xml    AppStream metadata for software centres
#   share/man/man6/gearfall.6                         the manual page (games section)
# `cpack -G DEB` makes a .deb of the same tree, depending on the Debian runtime packages of the
# libraries the program links (found by dpkg-shlibdeps).

set(LINUX_FILES ${PROJECT_SOURCE_DIR}/host/desktop/linux)

install(TARGETS gearfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${GEARFALL_INSTALL_DATADIR})
install(FILES ${LINUX_FILES}/com.gearfall.siege.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LINUX_FILES}/com.gearfall.siege.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LINUX_FILES}/gearfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The hicolor folders are NxN/apps/, the generator writes NxN/ alone.
file(GLOB ICON_SIZES RELATIVE ${LINUX_FILES}/icons ${LINUX_FILES}/icons/*)
foreach(size IN LISTS ICON_SIZES)
  install(FILES ${LINUX_FILES}/icons/${size}/gearfall.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gearfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Gearfall Siege developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade defence game: a moon with a turning eye against waves of robots")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Gearfall Siege is a 2-D arcade defence game. A moon hangs over your base and fires falling\n"
    "stars, a laser ray or a meteor shower at the robots that come wave after wave, with a boss\n"
    "every fourth wave. Played with the mouse or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A player needs no debugging symbols: the program shrinks to a fraction of its build-tree size.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(GEARFALL_MAINTAINER "Gearfall Siege developers <gearfall@example.org>"
    CACHE STRING "Maintainer field of the .deb (name and e-mail address)")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GEARFALL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Mesa's drivers give the window its GPU renderer; without them SDL draws in software.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
