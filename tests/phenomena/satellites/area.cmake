# The engine of the Galilean test reads the authored DE405 constants kernel of the checkout.
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
