# `make package`: a Debian package of the installed files, its dependencies
# computed from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibscr)
set(CPACK_PACKAGE_VENDOR "QuibSCR developers")
set(CPACK_PACKAGE_CONTACT "${QUIB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert pictures into ZX Spectrum screens")
set(CPACK_PACKAGE_DESCRIPTION "\
QuibSCR turns ${QUIB_FORMATS_SPOKEN} pictures into ZX Spectrum screen files
(.scr, 6912 bytes): each picture is drawn on a 256 x 192 screen, reduced to
the Spectrum's palette with two colours and a bright flag for each 8 x 8
cell, and written ready for a loading screen or a demo. A GIF of two images
becomes a screen with FLASH cells.

Pictures are dropped on its window, picked, or named on the command line;
without a display a batch runs in the console.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUIB_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
