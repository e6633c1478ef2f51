# qkf_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir [SECONDS n] [ARGS libFuzzer options ...])
# Builds a libFuzzer target and registers it as a CTest test labelled "fuzz" that
# runs for QKF_FUZZ_SECONDS (or SECONDS, when that is shorter: targets whose inputs are
# small and quick take less of the CI's time), starting from the committed seed corpus.
# New inputs go to a scratch folder in the build tree, so the source tree stays untouched.
set(QKF_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz target runs under CTest")

function(qkf_add_fuzzer name)
  cmake_parse_arguments(FUZZ "" "CORPUS;SECONDS" "SOURCES;LIBS;ARGS" ${ARGN})
  set(seconds ${QKF_FUZZ_SECONDS})
  if(FUZZ_SECONDS AND FUZZ_SECONDS LESS seconds)
    set(seconds ${FUZZ_SECONDS})
  endif()
  add_executable(${name} ${FUZZ_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBS})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${seconds} -rss_limit_mb=2048
                   -malloc_limit_mb=512 -timeout=10 ${FUZZ_ARGS} ${scratch} ${FUZZ_CORPUS})
  math(EXPR limit "${seconds} * 2 + 60")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()
