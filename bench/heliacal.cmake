# Swiss Ephemeris swe_heliacal_ut is the peer of this benchmark.
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
