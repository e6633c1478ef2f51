# Where `cmake --install` and the Debian package put the programs and their files,
# in the places a Debian user looks for them.
include(GNUInstallDirs)

# The Debian packages, one a component: the programs, the shared libraries and
# what programs build against them with.
set(QKF_DEB_COMPONENTS programs libraries development)
set(QKF_DEB_PACKAGES qkfont libqkfont0 libqkfont-dev)
# Everything below without a component of its own belongs to the programs.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

set(QKF_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS qkfont qkf qkfont_test RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/demo/data/arial.qkf ${PROJECT_SOURCE_DIR}/demo/data/logo1.bmp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/qkfont/demo)

install(FILES ${QKF_PACKAGING_DIR}/qkfont.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QKF_PACKAGING_DIR}/qkfont-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME qkfont.xml)
foreach(size 32 48 128)
  install(FILES ${QKF_PACKAGING_DIR}/icons/qkfont-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME qkfont.png)
  # The file type shows the program's icon in file managers.
  install(FILES ${QKF_PACKAGING_DIR}/icons/qkfont-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
          RENAME application-x-qkfont.png)
endforeach()

# Manual pages and the changelog go compressed, as Debian's policy asks;
# -n keeps the archives the same from build to build.
find_program(QKF_GZIP gzip REQUIRED)
set(compressed)
foreach(page qkf qkfont qkfont_test)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${QKF_GZIP} -9n -c ${QKF_PACKAGING_DIR}/man/${page}.1 > ${out}
    DEPENDS ${QKF_PACKAGING_DIR}/man/${page}.1 VERBATIM)
  list(APPEND compressed ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
  COMMAND ${QKF_GZIP} -9n -c ${QKF_PACKAGING_DIR}/debian/changelog > ${changelog}
  DEPENDS ${QKF_PACKAGING_DIR}/debian/changelog VERBATIM)
add_custom_target(qkf_packaging_files ALL DEPENDS ${compressed} ${changelog})
