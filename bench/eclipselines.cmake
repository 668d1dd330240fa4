# The ground-line search is an internal header of the engine; Swiss Ephemeris is its speed peer.
target_include_directories(${BENCH_TARGET} PRIVATE "${CMAKE_SOURCE_DIR}/ambrix/src")
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
