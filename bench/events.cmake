# The authored DE405 constants kernel and the peer scripts live in the checkout.
target_compile_definitions(${BENCH_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
