# The libraries other programs build against come in two forms made from one set
# of objects: a static library, which the tree's own programs and tests link, and
# a shared one with a SONAME that exports only what the public headers mark with
# QKF_API. Both carry the same file name, lib<output>.a and lib<output>.so.
set(QKF_SOVERSION 0)

# qkf_add_public_library(<static target> <shared target> <output name> <sources...>)
# A linker version script <output name>.map beside the sources lists what the
# shared library exports, so nothing else (not even an instantiated template of
# the standard library) becomes part of its interface.
# The objects are built position-independent and with hidden symbols; the caller
# gives them (through <static target>_objects) their include folders and the
# libraries whose headers they use.
function(qkf_add_public_library static shared output)
  add_library(${static}_objects OBJECT ${ARGN})
  set_target_properties(${static}_objects PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  add_library(${static} STATIC $<TARGET_OBJECTS:${static}_objects>)
  set_target_properties(${static} PROPERTIES OUTPUT_NAME ${output})
  if(NOT WIN32)
    add_library(${shared} SHARED $<TARGET_OBJECTS:${static}_objects>)
    set_target_properties(${shared} PROPERTIES
      OUTPUT_NAME ${output}
      VERSION ${PROJECT_VERSION}.0
      SOVERSION ${QKF_SOVERSION})
    # A library that leaves a symbol undefined fails here, not in a user's link.
    # The version script lists what it exports.
    set(map ${CMAKE_CURRENT_SOURCE_DIR}/${output}.map)
    target_link_options(${shared} PRIVATE -Wl,--version-script=${map})
    # Sanitizer runtimes come with the executables, so instrumented libraries
    # leave their symbols undefined.
    if(NOT QKF_SANITIZE AND NOT QKF_FUZZ)
      target_link_options(${shared} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${shared} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# The public headers' folder, found as <qkfont/...> by programs that install us
# and as "..." by the tree's own sources.
set(QKF_PUBLIC_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/include)
# Headers made by the build (the version), installed beside the others.
set(QKF_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
