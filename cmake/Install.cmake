# Installing the desktop game (cmake --install, GNU directory layout) and the
# Debian package made from it (cpack -G DEB, scripts/package). The content goes
# under <datadir>/tessarinth, where the executable finds it from its own bin/.
include(GNUInstallDirs)

set(TESS_APP_ID com.plovtek.tessarinth)
set(TESS_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/tessarinth)
file(RELATIVE_PATH TESS_DATA_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TESS_DATA_SUBDIR})
target_compile_definitions(desktop PRIVATE TESS_DATA_FROM_BIN="${TESS_DATA_FROM_BIN}")

install(TARGETS tessarinth tessarinth-match RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY res sound txt fonts DESTINATION ${TESS_DATA_SUBDIR})

# The version is the project's (top CMakeLists.txt); these files take it from there.
# The date of the release this version stands for (the metainfo lists it).
set(TESS_RELEASE_DATE 2027-01-02)
set(TESS_LINUX ${CMAKE_SOURCE_DIR}/platform/linux)
configure_file(${TESS_LINUX}/${TESS_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/linux/${TESS_APP_ID}.metainfo.xml @ONLY)
configure_file(${TESS_LINUX}/tessarinth.6.in ${CMAKE_BINARY_DIR}/linux/tessarinth.6 @ONLY)
install(FILES ${TESS_LINUX}/${TESS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/linux/${TESS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/linux/tessarinth.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(DIRECTORY ${TESS_LINUX}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME tessarinth)
set(CPACK_PACKAGE_VENDOR "Plovtek")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hexagonal block puzzle")
set(CPACK_PACKAGE_DESCRIPTION "Drag pieces from the tray onto a hexagonal board; every full line in any of the
three hex directions clears. 500 stages with score, hp block, ice and colour
missions, an endless mode and turn-based two-player matches.")
set(CPACK_PACKAGE_CONTACT "Tessarinth developers <tessarinth@plovtek.com>")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time (engine/LateLibrary: the mixer, text layout and HTTP;
# SDL's GL), and the fonts fontconfig finds: no linked library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libpangocairo-1.0-0, libcurl4, ca-certificates, libgl1, libegl1, fonts-noto-core, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-noto-cjk, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
