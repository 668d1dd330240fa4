# The geometry tests' engine support reads the authored DE405 constants kernel of the checkout.
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
