# Swiss Ephemeris is one of the peers of this benchmark; the other peer scripts live in the checkout.
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
