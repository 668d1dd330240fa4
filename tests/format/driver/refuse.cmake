# Runs the driver on ENGINE and REQUEST and expects a refusal: a non-zero exit
# status, nothing on standard output, and EXPECTED_ERROR within the message on
# standard error.
execute_process(COMMAND "${DRIVER}" "${ENGINE}" "${REQUEST}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "the driver accepted ${REQUEST}:\n${output}")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "the driver wrote on standard output:\n${output}")
endif()
string(FIND "${errors}" "${EXPECTED_ERROR}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the message does not hold '${EXPECTED_ERROR}':\n${errors}")
endif()
