# Runs the driver on ENGINE and REQUEST, writes its output to OUTPUT and
# compares it byte for byte with EXPECTED; then parses it with Python's strict
# json module (NaN and the like refused). Without /usr/bin/python3 (or the
# interpreter given as PYTHON) the parse is left out and the test reported as
# skipped (the message below is its skip expression), or failed under CI=true.
if(NOT DEFINED PYTHON)
  set(PYTHON /usr/bin/python3)
endif()
execute_process(COMMAND "${DRIVER}" "${ENGINE}" "${REQUEST}"
                OUTPUT_FILE "${OUTPUT}" ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "driver failed (${status}): ${errors}")
endif()
file(READ "${OUTPUT}" actual HEX)
file(READ "${EXPECTED}" expected HEX)
if(NOT actual STREQUAL expected)
  file(READ "${OUTPUT}" text)
  message(FATAL_ERROR "document differs from ${EXPECTED}:\n${text}")
endif()
if(NOT EXISTS "${PYTHON}")
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "no ${PYTHON}: no strict JSON parse (CI=true: scripts/install-deps.sh installs it)")
  endif()
  message("document equal; strict JSON parse skipped: no ${PYTHON}")
else()
  execute_process(COMMAND "${PYTHON}" -c
      "import json,sys\ndef refuse(c): raise ValueError(c)\njson.load(open(sys.argv[1], encoding='utf-8'), parse_constant=refuse)"
      "${OUTPUT}" RESULT_VARIABLE parsed ERROR_VARIABLE perrors)
  if(NOT parsed EQUAL 0)
    message(FATAL_ERROR "not strict JSON: ${perrors}")
  endif()
endif()
