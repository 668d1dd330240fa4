# Swiss Ephemeris is the comparison of this benchmark.
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
