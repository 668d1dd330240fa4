# The authored DE405 constants kernel lives in the checkout; Swiss Ephemeris
# (Debian libswe-dev), when present, gives the comparison figures.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SWE QUIET IMPORTED_TARGET swe)
endif()
if(SWE_FOUND)
  target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::SWE)
  target_compile_definitions(${BENCH_TARGET} PRIVATE AMBRIX_HAVE_SWE=1)
else()
  message(STATUS "Swiss Ephemeris (libswe-dev) not found: bench_observertable runs without its comparison")
endif()
