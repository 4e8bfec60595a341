# Runs PROGRAM (through EMULATOR when cross-built) with ARG and fails unless it exits with
# status 2 and prints its usage.
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" "${ARG}"
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}")
endif()
if(NOT err MATCHES "Usage:")
  message(FATAL_ERROR "no usage on standard error: ${err}")
endif()
