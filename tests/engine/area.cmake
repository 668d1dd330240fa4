# Starlink's PAL (palRefro, the Hohenkerk-Sinclair ray trace) is an independent
# reference for the ray-integrating refraction models (tests only; the engine
# never links it). Without it those comparisons are skipped with a message.
find_path(AMBRIX_PAL_INCLUDE_DIR star/pal.h)
find_library(AMBRIX_PAL_LIBRARY starlink_pal)
if(AMBRIX_PAL_INCLUDE_DIR AND AMBRIX_PAL_LIBRARY)
  target_include_directories(${AREA_TARGET} PRIVATE "${AMBRIX_PAL_INCLUDE_DIR}")
  target_link_libraries(${AREA_TARGET} PRIVATE "${AMBRIX_PAL_LIBRARY}")
  target_compile_definitions(${AREA_TARGET} PRIVATE AMBRIX_HAVE_PAL=1)
else()
  message(STATUS "libstarlink-pal-dev not found: the refraction comparisons with palRefro are skipped")
endif()
