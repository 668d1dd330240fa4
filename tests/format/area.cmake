# The JSON table driver (a tool for tests and developers, not installed) and
# its whole-road checks: each case's document equal byte for byte to the
# expected file, and accepted by Python's strict json module when present.
add_executable(jsontabledriver "${AMBRIX_TEST_SUPPORT_DIR}/jsontabledriver.cpp")
target_link_libraries(jsontabledriver PRIVATE ambrix tabulix)
add_dependencies(${AREA_TARGET} jsontabledriver)

set(JSONTABLE_DRIVER_DIR "${CMAKE_CURRENT_SOURCE_DIR}/format/driver")
foreach(case calendar midnight)
  add_test(NAME jsontabledriver_${case}
           COMMAND ${CMAKE_COMMAND}
                   -DDRIVER=$<TARGET_FILE:jsontabledriver>
                   -DENGINE=${JSONTABLE_DRIVER_DIR}/engine.json
                   -DREQUEST=${JSONTABLE_DRIVER_DIR}/request-${case}.json
                   -DEXPECTED=${JSONTABLE_DRIVER_DIR}/expected-${case}.json
                   -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/jsontabledriver-${case}.json
                   -P ${JSONTABLE_DRIVER_DIR}/check.cmake)
  set_tests_properties(jsontabledriver_${case} PROPERTIES SKIP_REGULAR_EXPRESSION "strict JSON parse skipped")
endforeach()

# The GeoJSON features checked once with Python live in the checkout.
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")

# Requests the driver refuses ("<request file name without .json>|<part of the
# message>" pairs): a non-zero exit, nothing on standard output.
function(add_jsontable_refusals engine requests)
  foreach(refusal IN LISTS ARGN)
    string(REPLACE "|" ";" fields "${refusal}")
    list(GET fields 0 case)
    list(GET fields 1 expected)
    add_test(NAME jsontabledriver_refuses_${case}
             COMMAND ${CMAKE_COMMAND}
                     -DDRIVER=$<TARGET_FILE:jsontabledriver>
                     -DENGINE=${engine}
                     -DREQUEST=${requests}/${case}.json
                     "-DEXPECTED_ERROR=${expected}"
                     -P ${JSONTABLE_DRIVER_DIR}/refuse.cmake)
  endforeach()
endfunction()

# Read strictly.
add_jsontable_refusals("${JSONTABLE_DRIVER_DIR}/engine.json" "${JSONTABLE_DRIVER_DIR}/refused"
                       "duplicate-member|Duplicate key: 'step'"
                       "trailing-text|Extra non-whitespace after JSON value."
                       "second-document|Extra non-whitespace after JSON value."
                       "array-root|the document is not a JSON object")
