# The photometric kernel and the peer script live in the checkout.
target_compile_definitions(${BENCH_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
