# The tests of the library's internal state and matrix operations see its sources;
# the reference tables of this area lie in reference/ beside this file (with the
# scripts that made them), the test-time jplephem reader in data/.
target_include_directories(${AREA_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/tabulix/src")
target_compile_definitions(${AREA_TARGET} PRIVATE TABULIX_TEST_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data"
                                                  TABULIX_TEST_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference")
