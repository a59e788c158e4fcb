# Installation (program, man page, desktop entry) and the Debian package built by CPack.
include(GNUInstallDirs)
# The man page carries the project's version.
configure_file(${CMAKE_SOURCE_DIR}/packaging/uranus-finder.1.in ${CMAKE_BINARY_DIR}/uranus-finder.1
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/uranus-finder.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/uranus-finder.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME uranus-finder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finder chart for the five major satellites of Uranus")
set(CPACK_PACKAGE_CONTACT "uranus-finder developers <uranus-finder@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The shared libraries the program links (libpng, zlib, libstdc++, ...) become the package's
# dependencies; SDL2, loaded when a window opens, is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12)")
include(CPack)

# The package test builds the .deb, installs it (as root with apt-get, otherwise unpacks it) and
# runs the installed program. Only the normal build runs it: the sanitizer build's program is not
# one to ship.
if(NOT URANUS_SANITIZE)
  add_test(NAME debian_package
           COMMAND ${CMAKE_SOURCE_DIR}/packaging/test_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(debian_package PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
endif()
