# Builds a file of the matching layer that includes only the layers below it, which must compile,
# and the same file including the toolkit, which must fail because the toolkit's headers cannot
# be found from there.
foreach(target allowed refused)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_check_${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${target}_result ${result})
  set(${target}_output "${output}")
endforeach()
if(NOT allowed_result EQUAL 0)
  message(FATAL_ERROR "a file that includes only the layers below it does not build:\n${allowed_output}")
endif()
if(refused_result EQUAL 0)
  message(FATAL_ERROR "a file of the matching layer that includes the toolkit was built")
endif()
if(NOT refused_output MATCHES "tui/screen.h")
  message(FATAL_ERROR "the refused build failed for another reason:\n${refused_output}")
endif()
message(STATUS "the matching layer cannot include the toolkit")
