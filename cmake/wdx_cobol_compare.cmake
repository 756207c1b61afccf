# Runs a COBOL program built for this machine and the same program built for Windows (under
# Wine) and fails unless both exit 0 and print the same lines.
#   cmake -DNATIVE=<program> -DWINDOWS=<program.exe> -DWINE_RUN=<tools/wine-run.sh>
#         -DBUILD_DIR=<build folder> -DWORK_DIR=<folder for the outputs> -P wdx_cobol_compare.cmake
foreach(variable NATIVE WINDOWS WINE_RUN BUILD_DIR WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "wdx_cobol_compare: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NATIVE} OUTPUT_VARIABLE native_output ERROR_VARIABLE native_errors
  RESULT_VARIABLE native_result)
# The Windows output goes to files, not pipes: Wine's services may inherit the handles of a
# program and outlive it, and a pipe would then never reach its end.
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${WINE_RUN} ${BUILD_DIR} ${WINDOWS}
  OUTPUT_FILE ${WORK_DIR}/windows.out ERROR_FILE ${WORK_DIR}/windows.err
  RESULT_VARIABLE windows_result)
file(READ ${WORK_DIR}/windows.out windows_output)
file(READ ${WORK_DIR}/windows.err windows_errors)
# Windows ends its lines with carriage return and line feed.
string(REPLACE "\r\n" "\n" windows_output "${windows_output}")

message("native (exit ${native_result}):\n${native_output}${native_errors}")
message("windows (exit ${windows_result}):\n${windows_output}${windows_errors}")

if(NOT native_result EQUAL 0 OR NOT windows_result EQUAL 0)
  message(FATAL_ERROR "wdx_cobol_compare: a program did not exit 0")
endif()
if(native_output STREQUAL "")
  message(FATAL_ERROR "wdx_cobol_compare: the native program printed nothing")
endif()
if(NOT native_output STREQUAL windows_output)
  string(REPLACE "\n" ";" native_lines "${native_output}")
  string(REPLACE "\n" ";" windows_lines "${windows_output}")
  list(LENGTH native_lines native_count)
  list(LENGTH windows_lines windows_count)
  set(count ${native_count})
  if(windows_count GREATER count)
    set(count ${windows_count})
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    set(native_line "")
    set(windows_line "")
    if(i LESS native_count)
      list(GET native_lines ${i} native_line)
    endif()
    if(i LESS windows_count)
      list(GET windows_lines ${i} windows_line)
    endif()
    if(NOT native_line STREQUAL windows_line)
      message("line ${i}: native  \"${native_line}\"\n        windows \"${windows_line}\"")
    endif()
  endforeach()
  message(FATAL_ERROR "wdx_cobol_compare: the outputs differ")
endif()
message("wdx_cobol_compare: the outputs are the same")
