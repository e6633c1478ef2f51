# qkwin_add_resources(<target> <script.rc>)
# Compiles the resource script with qkrc at build time and adds the generated C++ to
# <target>, which must link qkwin. Call it in the folder that defines <target>. The
# script is compiled again whenever it, a header it includes, or a picture it names
# changes (qkrc writes a depfile listing them).
#
# The script language taken: // and /* */ comments; #include "header" (read for
# #define, #undef, #ifdef/#ifndef/#else/#endif and #pragma lines only; <header> lines
# are skipped); `id MENU BEGIN ... END` (or { }) with POPUP "text" blocks, MENUITEM
# "text", id and MENUITEM SEPARATOR; `id BITMAP "file.bmp"` and `id ICON "file.ico"`,
# files relative to the script's folder. Ids are numbers or #defined names. Anything
# else (LANGUAGE, DIALOG, item options such as GRAYED, ...) stops the build with
# "file:line: reason".
function(qkwin_add_resources target script)
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(script_name ${script} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.d)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND qkrc ${script_path} -o ${generated} --depfile ${depfile}
    DEPENDS qkrc ${script_path}
    DEPFILE ${depfile}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
  # The generated code registers itself through the layer's internal resources.h.
  set_source_files_properties(${generated} TARGET_DIRECTORY ${target} PROPERTIES
    INCLUDE_DIRECTORIES "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src;${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include")
endfunction()
