# Swiss Ephemeris is one of the peers of this benchmark; the Astronomy Engine script lives in the checkout.
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
# The solar-eclipse result types are in the library's private headers for now (as for the tests).
target_include_directories(${BENCH_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/ambrix/src")
