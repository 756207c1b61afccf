# Windows tests run under Wine; the bench (Xvfb display, persistent wineserver, Wine prefix)
# is a ctest fixture, so `ctest --preset windows` prepares and tears it down itself.
if(WDX_WINDOWS AND CMAKE_CROSSCOMPILING)
  add_test(NAME testbench_start COMMAND ${CMAKE_SOURCE_DIR}/tools/testbench.sh start ${CMAKE_BINARY_DIR})
  add_test(NAME testbench_stop COMMAND ${CMAKE_SOURCE_DIR}/tools/testbench.sh stop ${CMAKE_BINARY_DIR})
  set_tests_properties(testbench_start PROPERTIES FIXTURES_SETUP wine_bench)
  set_tests_properties(testbench_stop PROPERTIES FIXTURES_CLEANUP wine_bench)
  # The bench's printer starts only for the tests that print; testbench_stop stops it. Every
  # other Windows test waits for it when it is part of the run (DEPENDS does not pull it in):
  # a Wine program started while Wine takes in the printer waits for that to end.
  add_test(NAME testbench_printer COMMAND ${CMAKE_SOURCE_DIR}/tools/testbench.sh printer ${CMAKE_BINARY_DIR})
  set_tests_properties(testbench_printer PROPERTIES FIXTURES_SETUP wine_printer FIXTURES_REQUIRED wine_bench)
endif()

# wdx_add_test(<target> [PRINTER]): registers a test executable with ctest; under cross
# compilation it runs through the Wine emulator inside the bench fixture. A PRINTER test prints
# on the bench's printer, one at a time, and the pages it names are checked as PDF after it.
function(wdx_add_test target)
  cmake_parse_arguments(ARG "PRINTER" "" "" ${ARGN})
  if(ARG_PRINTER AND WDX_WINDOWS AND CMAKE_CROSSCOMPILING)
    add_test(NAME ${target}
             COMMAND ${CMAKE_SOURCE_DIR}/tools/check-printed-pages.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "wine_bench;wine_printer" RESOURCE_LOCK printer)
    return()
  endif()
  add_test(NAME ${target} COMMAND ${target})
  if(WDX_WINDOWS AND CMAKE_CROSSCOMPILING)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine_bench DEPENDS testbench_printer)
  endif()
endfunction()

# wdx_test_executable(<target> SOURCES ... LIBRARIES ... [PRINTER]): a GoogleTest program.
function(wdx_test_executable target)
  cmake_parse_arguments(ARG "PRINTER" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${WDX_WARNINGS}>)
  if(ARG_PRINTER)
    wdx_add_test(${target} PRINTER)
  else()
    wdx_add_test(${target})
  endif()
endfunction()
