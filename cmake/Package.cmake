# The Debian packages (`cpack -G DEB` in the build folder), one a component:
#   qkfont_<version>_amd64.deb         the programs
#   libqkfont0_<version>_amd64.deb     the shared libraries
#   libqkfont-dev_<version>_amd64.deb  headers, static libraries, link names,
#                                      pkg-config files, CMake package, manual
# Library dependencies come from dpkg-shlibdeps; the desktop and MIME databases are
# refreshed by the file triggers of desktop-file-utils and shared-mime-info, and the
# library cache by the ldconfig trigger, so no package needs maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${QKF_DEB_COMPONENTS})
set(CPACK_PACKAGE_NAME qkfont)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "qkFont developers <dev@qkfont.example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QKF_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME qkfont)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation | fonts-dejavu-core")
# CPack puts the summary first and indents these lines as the long description.
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
"bitmap font editor and tools for the .qkf format
qkFont draws, converts and uses pixel fonts for games and small programs.
.
This package holds the pixel font editor qkfont, the command-line tool qkf
(check .qkf files, convert installed fonts, export to and import from BDF,
PNG sheets, BMFont and C headers, render text to PNG) and the SDL demo
qkfont_test.")

set(CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME libqkfont0)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
# The library cache is refreshed by dpkg's ldconfig trigger, as Debian asks.
# CPack also writes postinst and postrm scripts that call ldconfig whenever a
# package holds libraries; they are harmless beside the trigger, and the
# package's lintian overrides say so.
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_CONTROL_EXTRA ${QKF_PACKAGING_DIR}/debian/libqkfont0/triggers)
set(CPACK_COMPONENT_LIBRARIES_DESCRIPTION
"bitmap fonts in .qkf files for games - runtime libraries
qkFont draws, converts and uses pixel fonts for games and small programs.
.
This package holds the shared libraries: libqkfont (the font record, its
reader and writer of .qkf files, text measurement), libqkfont-sdl (printer,
window and sprite for SDL 1.2) and libqkfont-sdl2 (printer for SDL2
surfaces and renderers).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqkfont-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libqkfont0 (= ${PROJECT_VERSION}), libsdl2-dev, libsdl1.2-compat-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "pkgconf | pkg-config")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"bitmap fonts in .qkf files for games - development files
qkFont draws, converts and uses pixel fonts for games and small programs.
.
This package holds what programs build against the qkFont libraries with:
the C and C++ headers, the static libraries, the pkg-config files qkfont,
qkfont-sdl and qkfont-sdl2, the CMake package qkfont and the manual page
qkfont(3).")
include(CPack)
