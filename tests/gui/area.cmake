# The desktop application's tests: offscreen, with settings in a scratch
find_package(Qt5 REQUIRED COMPONENTS Test)
# directory, against the shipped tree beside the executable.
target_link_libraries(${AREA_TARGET} PRIVATE quelvar_gui Qt5::Test)
target_compile_definitions(${AREA_TARGET} PRIVATE QUELVAR_APP_DIR="${QUELVAR_APP_DIR}")
add_dependencies(${AREA_TARGET} quelvar_runtime)
