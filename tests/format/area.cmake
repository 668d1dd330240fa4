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
