# The authored DE405 constants kernel lives in the checkout.
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The golden table document of Mars through the JSON table driver (built by
# the format area), with the engine configuration pointing at the shared data.
set(OBSERVER_GOLDEN_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tablegenerator/output/golden")
configure_file("${OBSERVER_GOLDEN_DIR}/engine.json.in" "${CMAKE_CURRENT_BINARY_DIR}/observer-golden-engine.json" @ONLY)
add_test(NAME jsontabledriver_observer_mars
         COMMAND ${CMAKE_COMMAND}
                 -DDRIVER=$<TARGET_FILE:jsontabledriver>
                 -DENGINE=${CMAKE_CURRENT_BINARY_DIR}/observer-golden-engine.json
                 -DREQUEST=${OBSERVER_GOLDEN_DIR}/request-mars.json
                 -DEXPECTED=${OBSERVER_GOLDEN_DIR}/expected-mars.json
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/jsontabledriver-observer-mars.json
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/format/driver/check.cmake)

# Tables the ephemeris has no answer for: refused with the library's message
# (the refusal tests of the format area).
add_jsontable_refusals("${CMAKE_CURRENT_BINARY_DIR}/observer-golden-engine.json"
                       "${CMAKE_CURRENT_SOURCE_DIR}/format/driver/refused"
                       "body-401|target=401" "mars-2100|Can't find the time")

# The DAF writer of the library tests writes the small SPK of two circular
# satellites used by the satellite-conjunction test.
target_sources(${AREA_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/tests/tabulix/dafwriter.cpp")
target_include_directories(${AREA_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/tests/tabulix")
