# Swiss Ephemeris' swe_vis_limit_mag is the peer of the Schaefer criterion.
include("${CMAKE_CURRENT_SOURCE_DIR}/swisseph.cmake")
