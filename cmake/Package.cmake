# The Debian package (`cpack -G DEB` in the build folder): qkfont_<version>_amd64.deb.
# Library dependencies come from dpkg-shlibdeps; the desktop and MIME databases are
# refreshed by the file triggers of desktop-file-utils and shared-mime-info, so the
# package needs no maintainer scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qkfont)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "qkFont developers <dev@qkfont.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bitmap font editor and tools for the .qkf format")
# CPack puts the summary first and indents these lines as the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"qkFont draws, converts and uses pixel fonts for games and small programs.
.
This package holds the pixel font editor qkfont, the command-line tool qkf
(check .qkf files, convert installed fonts, export to and import from BDF,
PNG sheets, BMFont and C headers, render text to PNG) and the SDL demo
qkfont_test.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QKF_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
