# Links ${BENCH_TARGET} with Swiss Ephemeris (Debian libswe-dev), a speed peer, when it is
# installed; the benchmark then defines AMBRIX_HAVE_SWE and runs its comparison.
find_path(AMBRIX_SWE_INCLUDE_DIR swephexp.h)
find_library(AMBRIX_SWE_LIBRARY swe)
if(AMBRIX_SWE_INCLUDE_DIR AND AMBRIX_SWE_LIBRARY)
  target_include_directories(${BENCH_TARGET} PRIVATE "${AMBRIX_SWE_INCLUDE_DIR}")
  target_link_libraries(${BENCH_TARGET} PRIVATE "${AMBRIX_SWE_LIBRARY}")
  target_compile_definitions(${BENCH_TARGET} PRIVATE AMBRIX_HAVE_SWE=1)
else()
  message(STATUS "libswe-dev not found: ${BENCH_TARGET} runs without the Swiss Ephemeris comparison")
endif()
