# What programs outside the tree build against: the shared libraries (the runtime
# package), and the headers, static libraries, link names, pkg-config files, CMake
# package and manual page (the development package).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QKF_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qkfont)

install(TARGETS qkf_fontcore_shared qkf_sdlkit_shared qkf_sdl2kit_shared
  EXPORT qkfontTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries
          NAMELINK_COMPONENT development)
install(TARGETS qkf_fontcore qkf_sdlkit qkf_sdl2kit
  EXPORT qkfontTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY ${QKF_PUBLIC_INCLUDE_DIR}/qkfont ${QKF_GENERATED_INCLUDE_DIR}/qkfont
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
  FILES_MATCHING PATTERN "*.h")

install(EXPORT qkfontTargets NAMESPACE qkfont:: DESTINATION ${QKF_CMAKE_PACKAGE_DIR}
        COMPONENT development)
configure_package_config_file(${QKF_PACKAGING_DIR}/cmake/qkfontConfig.cmake.in
  ${PROJECT_BINARY_DIR}/packaging/qkfontConfig.cmake
  INSTALL_DESTINATION ${QKF_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/qkfontConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/qkfontConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/qkfontConfigVersion.cmake
        DESTINATION ${QKF_CMAKE_PACKAGE_DIR} COMPONENT development)

# pkg-config files find the prefix from their own place, so an unpacked package
# works wherever it lies.
file(RELATIVE_PATH QKF_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" QKF_PC_PREFIX "${QKF_PC_PREFIX}")
foreach(pc qkfont qkfont-sdl qkfont-sdl2)
  configure_file(${QKF_PACKAGING_DIR}/pkgconfig/${pc}.pc.in
                 ${PROJECT_BINARY_DIR}/packaging/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${pc}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endforeach()

# Each package carries the copyright and the changelog in its own folder.
foreach(component package IN ZIP_LISTS QKF_DEB_COMPONENTS QKF_DEB_PACKAGES)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                ${QKF_PACKAGING_DIR}/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${QKF_PACKAGING_DIR}/debian/libqkfont0/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME libqkfont0
        COMPONENT libraries)
set(page ${PROJECT_BINARY_DIR}/packaging/qkfont.3.gz)
add_custom_command(OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${QKF_GZIP} -9n -c ${QKF_PACKAGING_DIR}/man/qkfont.3 > ${page}
  DEPENDS ${QKF_PACKAGING_DIR}/man/qkfont.3 VERBATIM)
add_custom_target(qkf_library_manual ALL DEPENDS ${page})
install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
