# Cross-compiling for 64-bit Windows with Debian's mingw-w64 tools
# (g++-mingw-w64-x86-64, binutils-mingw-w64-x86-64):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The build then holds the editor alone, on the platform's own headers and libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QKF_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QKF_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${QKF_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${QKF_MINGW_PREFIX}-windres)

# Headers and libraries come from the cross environment only; programs the build
# runs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QKF_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
