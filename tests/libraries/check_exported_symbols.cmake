# Compares the symbols a shared library exports (nm -D, demangled, without
# their version) with the list of its public API, and names every difference.
#   cmake -DNM=nm -DLIBRARY=lib.so -DEXPECTED=list.txt -P check_exported_symbols.cmake
execute_process(COMMAND "${NM}" -D --defined-only -C "${LIBRARY}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line IN LISTS lines)
  # "<address> <type> <name>[@@VERSION]"; type A is the version node itself.
  if(line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.*)$" AND NOT CMAKE_MATCH_1 STREQUAL "A")
    string(REGEX REPLACE "@@?[A-Z0-9_]+$" "" name "${CMAKE_MATCH_2}")
    list(APPEND exported "${name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES exported)
list(SORT exported)
file(STRINGS "${EXPECTED}" expected REGEX "^[^#]")
list(SORT expected)

set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
if(extra OR missing)
  list(JOIN extra "\n  " extra_text)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "${LIBRARY} exports what its public API does not hold:\n  ${extra_text}\n"
                      "and lacks:\n  ${missing_text}")
endif()
list(LENGTH exported count)
message(STATUS "${LIBRARY}: ${count} symbols, the public API exactly")
