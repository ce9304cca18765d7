# CPack: a Debian package on Linux (scripts/package), a ZIP of the program folder on Windows.
set(CPACK_PACKAGE_NAME hangar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "dizez")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plug-in manager and package installer for a tank game")
set(CPACK_PACKAGE_DESCRIPTION
  "hangar shows plug-in catalogues, downloads packages, lists the installed plug-ins and removes\n\
them with every file; modsetup installs one package into the game folder; modctl does the same\n\
from the command line.")
set(HANGAR_PACKAGE_MAINTAINER "hangar developers <hangar@localhost>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${HANGAR_PACKAGE_MAINTAINER})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# The package is made from what the build has: cpack does not build everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME hangar-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What the programs need that no link line names: the Chinese font, Qt's platform and SVG
  # plug-ins and its Chinese texts, and the desktop tools that open files and register types.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libqt6svg6, qt6-qpa-plugins, \
qt6-translations-l10n, shared-mime-info, xdg-utils")
  # The memory optimiser that hangar carries is a Windows program.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
