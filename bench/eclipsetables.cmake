# Swiss Ephemeris is one of the peers of this benchmark (Astronomy Engine runs from bench/peers/).
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
