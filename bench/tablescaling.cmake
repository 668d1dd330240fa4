# The same data and Swiss Ephemeris comparison as bench_observertable.
include("${CMAKE_CURRENT_SOURCE_DIR}/observertable.cmake")
