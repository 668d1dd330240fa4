# The desktop application's tests: offscreen, with settings in a scratch
find_package(Qt5 REQUIRED COMPONENTS Test)
# directory, against the shipped tree beside the executable.
target_link_libraries(${AREA_TARGET} PRIVATE quelvar_gui Qt5::Test)
target_compile_definitions(${AREA_TARGET} PRIVATE QUELVAR_APP_DIR="${QUELVAR_APP_DIR}")
add_dependencies(${AREA_TARGET} quelvar_runtime)

# Translation files of the tests' own languages, compiled from fixtures/.
set(QUELVAR_QM_FIXTURE_DIR "${CMAKE_CURRENT_BINARY_DIR}/gui_qm_fixtures")
set(QUELVAR_QM_FIXTURES "")
foreach(language de xx)
  set(ts "${CMAKE_CURRENT_LIST_DIR}/fixtures/quelvar_${language}.ts")
  set(qm "${QUELVAR_QM_FIXTURE_DIR}/quelvar_${language}.qm")
  add_custom_command(OUTPUT "${qm}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${QUELVAR_QM_FIXTURE_DIR}"
    COMMAND ${QUELVAR_LRELEASE} -silent "${ts}" -qm "${qm}"
    DEPENDS "${ts}")
  list(APPEND QUELVAR_QM_FIXTURES "${qm}")
endforeach()
add_custom_target(${AREA_TARGET}_qm DEPENDS ${QUELVAR_QM_FIXTURES})
add_dependencies(${AREA_TARGET} ${AREA_TARGET}_qm)
target_compile_definitions(${AREA_TARGET} PRIVATE QUELVAR_QM_FIXTURE_DIR="${QUELVAR_QM_FIXTURE_DIR}")

# The reference files of the engine's tests that the shipped tables are checked against.
target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
