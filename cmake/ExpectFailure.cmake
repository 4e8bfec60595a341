# Runs PROGRAM with the |-separated ARGS (through EMULATOR when cross-built) and fails unless it
# exits with STATUS and its standard error matches PATTERN.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${args}
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}, got ${status}; standard error: ${err}")
endif()
if(NOT err MATCHES "${PATTERN}")
  message(FATAL_ERROR "standard error does not match '${PATTERN}': ${err}")
endif()
