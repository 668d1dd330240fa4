// The catalogue position of one star. Angles in radians, proper motions in
// radians per Julian year, magnitudes in mag (NaN when the catalogue gives
// none), epoch as a Julian year (2000 is JD 2451545 TT).
//
// Text form: "( [ " + right ascension as sexagesimal hours (12 ra / pi, not
// reduced) + " , HMS ] )", ", ( [ " + declination as sexagesimal degrees
// (brought into [-180, 180)) + " , DMS180 ] )", then for properMotionRACosDec
// and properMotionRA when present, properMotionDec always and parallax when
// present ", ( [ " + arcseconds in "%23.16E" + " , Arcsec ] )", then
// ", " + magnitude + ", " + colorIndexBV + ", " + epoch in the stream's format.
// The sexagesimal fields are truncated toward zero and carry the value's sign;
// a NaN gives 2147483647 in both integer fields.
#pragma once

#include "units/quantity.h"
#include "units/unittags.h"

#include <limits>
#include <optional>
#include <ostream>

namespace ambrix {

struct StarPosData {
    ScalarQuantity<double, Radian> rightAscension;
    ScalarQuantity<double, Radian> declination;
    std::optional<ScalarQuantity<double, Radian>> properMotionRACosDec; // rad / Julian year, times cos(dec)
    std::optional<ScalarQuantity<double, Radian>> properMotionRA;       // rad / Julian year; takes precedence
    ScalarQuantity<double, Radian> properMotionDec;                     // rad / Julian year
    std::optional<ScalarQuantity<double, Radian>> parallax;
    double magnitude = std::numeric_limits<double>::quiet_NaN();
    double colorIndexBV = std::numeric_limits<double>::quiet_NaN();
    double epoch = 2000.0;
};

std::ostream& operator<<(std::ostream& stream, const StarPosData& star);

} // namespace ambrix
