# The independent C reader of the comparison: jpl_pleph of Debian's libpluto-jpl-eph-dev.
target_include_directories(${BENCH_TARGET} PRIVATE /usr/include/pluto)
target_link_libraries(${BENCH_TARGET} PRIVATE /usr/lib/libjpl.a m)
