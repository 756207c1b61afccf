# COBOL programs for Windows, the runtime's own clients. The host's cobc (Debian's gnucobol3)
# translates the sources to C; the cross compiler compiles that C and links it statically
# against libcob and GMP, which tools/build-libcob.sh builds once per build folder from
# Debian's sources into <build>/cobol-toolchain.
#
#   wdx_cobol_program(<target> SOURCE <program.cob> [COPY_BOOKS <cpy> ...])
#       A Windows program from a COBOL main program and its copy books. CALL "wdx" is
#       resolved at run time: libcob looks for wdx.dll along COB_LIBRARY_PATH, then in the
#       working directory.
#   wdx_cobol_native_program(<target> SOURCE <program.cob> [COPY_BOOKS <cpy> ...])
#       The same program built for this machine with cobc -x, as <target>'s output
#       ${CMAKE_CURRENT_BINARY_DIR}/native/<target>.
#   wdx_cobol_test(<target> [WORKING_DIRECTORY <dir>] [ENVIRONMENT <VAR=value> ...]
#                  [PASS_REGULAR_EXPRESSION <regex>])
#       Runs the Windows program under Wine in the bench fixture.
#   wdx_cobol_compare_test(<name> NATIVE <native target> WINDOWS <windows target>)
#       Runs both builds and fails unless they print the same lines and both exit 0.

include_guard(GLOBAL)

find_program(WDX_COBC cobc)
if(NOT WDX_COBC)
  message(FATAL_ERROR "cobc not found: the COBOL samples need Debian's gnucobol3 (tools/testbench.sh install)")
endif()

set(WDX_COBOL_TOOLCHAIN_DIR ${CMAKE_BINARY_DIR}/cobol-toolchain)
set(WDX_COBOL_PREFIX ${WDX_COBOL_TOOLCHAIN_DIR}/prefix)
set(WDX_COBOL_LIBRARIES ${WDX_COBOL_PREFIX}/lib/libcob.a ${WDX_COBOL_PREFIX}/lib/libgmp.a)

# The script keeps its own record of what is built and returns at once when the libraries
# are in place, so it runs on every build: that rebuilds them when anything removed them.
add_custom_target(wdx_cobol_toolchain
  COMMAND ${CMAKE_SOURCE_DIR}/tools/build-libcob.sh ${CMAKE_BINARY_DIR}
  COMMENT "libcob and GMP for Windows from Debian's sources (tools/build-libcob.sh)"
  VERBATIM USES_TERMINAL)

# -I options for the folders of the copy books, and the copy books as absolute paths.
function(_wdx_cobol_copy_books out_includes out_files)
  set(includes)
  set(files)
  foreach(book IN LISTS ARGN)
    get_filename_component(book ${book} ABSOLUTE)
    get_filename_component(folder ${book} DIRECTORY)
    list(APPEND files ${book})
    list(APPEND includes -I ${folder})
  endforeach()
  list(REMOVE_DUPLICATES includes)
  set(${out_includes} ${includes} PARENT_SCOPE)
  set(${out_files} ${files} PARENT_SCOPE)
endfunction()

function(wdx_cobol_program target)
  cmake_parse_arguments(ARG "" "SOURCE" "COPY_BOOKS" ${ARGN})
  if(NOT ARG_SOURCE)
    message(FATAL_ERROR "wdx_cobol_program(${target}): no SOURCE")
  endif()
  _wdx_cobol_copy_books(includes books ${ARG_COPY_BOOKS})
  get_filename_component(source ${ARG_SOURCE} ABSOLUTE)
  get_filename_component(name ${source} NAME_WE)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}.cobol)
  set(c ${folder}/${name}.c)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(
    OUTPUT ${c}
    BYPRODUCTS ${c}.h ${c}.l.h
    COMMAND ${WDX_COBC} -C -x ${includes} -o ${c} ${source}
    DEPENDS ${source} ${books}
    WORKING_DIRECTORY ${folder}
    COMMENT "cobc -C ${name}.cob"
    VERBATIM)
  add_executable(${target} ${c})
  target_include_directories(${target} SYSTEM PRIVATE ${WDX_COBOL_PREFIX}/include)
  # libcob.h declares its functions dllimport on Windows; this libcob is a static library.
  target_compile_definitions(${target} PRIVATE COB_EXPIMP=extern)
  target_link_libraries(${target} PRIVATE ${WDX_COBOL_LIBRARIES})
  add_dependencies(${target} wdx_cobol_toolchain)
endfunction()

function(wdx_cobol_native_program target)
  cmake_parse_arguments(ARG "" "SOURCE" "COPY_BOOKS" ${ARGN})
  _wdx_cobol_copy_books(includes books ${ARG_COPY_BOOKS})
  get_filename_component(source ${ARG_SOURCE} ABSOLUTE)
  set(program ${CMAKE_CURRENT_BINARY_DIR}/native/${target})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/native)
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${WDX_COBC} -x ${includes} -o ${program} ${source}
    DEPENDS ${source} ${books}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/native
    COMMENT "cobc -x ${target} (native)"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${program})
  set_target_properties(${target} PROPERTIES WDX_NATIVE_PROGRAM ${program})
endfunction()

function(wdx_cobol_test target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;PASS_REGULAR_EXPRESSION" "ENVIRONMENT" ${ARGN})
  set(folder ${CMAKE_CURRENT_BINARY_DIR})
  if(ARG_WORKING_DIRECTORY)
    set(folder ${ARG_WORKING_DIRECTORY})
    file(MAKE_DIRECTORY ${folder})
  endif()
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${folder})
  set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine_bench DEPENDS testbench_printer TIMEOUT 120)
  if(ARG_ENVIRONMENT)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_PASS_REGULAR_EXPRESSION)
    set_tests_properties(${target} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_PASS_REGULAR_EXPRESSION}")
  endif()
endfunction()

function(wdx_cobol_compare_test name)
  cmake_parse_arguments(ARG "" "NATIVE;WINDOWS" "" ${ARGN})
  get_target_property(native ${ARG_NATIVE} WDX_NATIVE_PROGRAM)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
      -DNATIVE=${native}
      -DWINDOWS=$<TARGET_FILE:${ARG_WINDOWS}>
      -DWINE_RUN=${CMAKE_SOURCE_DIR}/tools/wine-run.sh
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.run
      -P ${CMAKE_SOURCE_DIR}/cmake/wdx_cobol_compare.cmake)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_bench DEPENDS testbench_printer TIMEOUT 120)
endfunction()

# The Windows form of a folder of this machine, as Wine's drive Z: shows it.
function(wdx_wine_path out path)
  string(REPLACE "/" "\\" windows "Z:${path}")
  set(${out} ${windows} PARENT_SCOPE)
endfunction()
