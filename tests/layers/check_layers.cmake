# Builds a file of the matching layer that includes only the layers below it, which must compile,
# and the same file including the toolkit, which must fail because the toolkit's headers cannot
# be found from there; and a file of the shell's own layer (start-up, the batch driver) that
# includes the toolkit, which must fail too.
foreach(target allowed refused shell_refused)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_check_${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${target}_result ${result})
  set(${target}_output "${output}")
endforeach()
if(NOT allowed_result EQUAL 0)
  message(FATAL_ERROR "a file that includes only the layers below it does not build:\n${allowed_output}")
endif()
foreach(target refused shell_refused)
  if(${target}_result EQUAL 0)
    message(FATAL_ERROR "a file that includes the toolkit was built (layer_check_${target})")
  endif()
  if(NOT ${target}_output MATCHES "tui/screen.h")
    message(FATAL_ERROR "the refused build failed for another reason:\n${${target}_output}")
  endif()
endforeach()
message(STATUS "the matching layer and the shell's own layer cannot include the toolkit")
