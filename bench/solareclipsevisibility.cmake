# Swiss Ephemeris is one of the peers of this benchmark; the Astronomy Engine script lives beside it.
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
