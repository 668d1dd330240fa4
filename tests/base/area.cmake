# GSL is an independent reference for the ODE integrators (tests only; the
# engine never links it).
pkg_check_modules(GSL REQUIRED IMPORTED_TARGET gsl)
target_link_libraries(${AREA_TARGET} PRIVATE PkgConfig::GSL)
