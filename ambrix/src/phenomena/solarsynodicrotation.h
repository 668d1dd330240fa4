// The numbering of the Sun's synodic rotations by Carrington numbers
// (Ambrix::getSolarSynodicRotationCarrington, solarsynodicrotation.cpp).
//
// Rotation N starts near epoch + 27.2753 (N - 1) days, the epoch being
// JD 2398167.0 TT (1853 November 9, 12:00). The search accepts spans from the
// lower limit (epoch + 0.5 day, JD 2398167.5) to the upper limit (lower limit
// + 136376 days, JD 2534543.5), all TT.
#pragma once

#include "timescale/julianday.h"

namespace ambrix::carrington {

inline constexpr double kMeanSynodicPeriodDays = 27.2753;

// The epoch as a two-part TT Julian day: (2398167, 0.0).
JulianDay<double, TT> epoch();
JulianDay<double, TT> lowerLimit();
JulianDay<double, TT> upperLimit();

// The number of the rotation that starts at the date of a found start: with
// u = date + 2 days, trunc(((u whole - 2398167) + u fraction) / 27.2753 + 1).
// A date that is not a well-formed two-part day fails in ensureWellFormated.
int numberOf(JulianDay<double, TT> date);

} // namespace ambrix::carrington
