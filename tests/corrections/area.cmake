# The DE405 constants kernel authored in the repository.
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
