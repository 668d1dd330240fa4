# The fixture writer of the library tests writes the small DE files used here
# (constants, time-scale blocks).
target_sources(${AREA_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/tests/tabulix/fixturewriter.cpp")
target_include_directories(${AREA_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/tests/tabulix")
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
