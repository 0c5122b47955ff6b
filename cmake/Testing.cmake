# lx3d_add_gtest(NAME SOURCES... [LIBS libs...] [OFFSCREEN] [DISPLAY] [LABELS labels...])
#   OFFSCREEN: real Qt widgets on the offscreen platform.
#   DISPLAY:   shows windows: runs on an X server of its own (LX3D_OWN_DISPLAY).
# COMMAND ${LX3D_OWN_DISPLAY} program args...: runs the program on an Xvfb server of its own.
set(LX3D_OWN_DISPLAY ${CMAKE_CURRENT_LIST_DIR}/../tests/support/own_display.sh)

function(lx3d_add_gtest name)
  cmake_parse_arguments(T "OFFSCREEN;DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  # lx3downprogramfolder (tests/support): the program works in a folder of its own, so that
  # tests ctest runs side by side never share a file (its QSettings too: XDG_CONFIG_HOME is there).
  target_link_libraries(${name} PRIVATE ${T_LIBS} lx3downprogramfolder GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE LX3D_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             LX3D_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_DISPLAY)
    # On an X server of its own: on a shared one, windows of tests beside it take its focus.
    add_test(NAME ${name} COMMAND ${LX3D_OWN_DISPLAY} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
          # intercept_tls_get_addr=0: the leak check at exit then skips the threads' dynamic TLS,
          # whose list (in this sanitizer runtime) can keep an entry with bogus bounds after
          # modules were unloaded; reading it crashed the check now and then ("Tracer caught
          # signal 11") after every test had passed.
          "ASAN_OPTIONS=detect_leaks=1:detect_odr_violation=0:intercept_tls_get_addr=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(T_OFFSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    list(APPEND T_LABELS offscreen)
  endif()
  if(T_DISPLAY)
    list(APPEND T_LABELS display)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 300)
endfunction()

# lx3d_add_bench(NAME SOURCES... LIBS libs...)
function(lx3d_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
