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
//
// decodeStar: the star text of a request, "HIP-" + a Hipparcos number (read
// as atoi reads it: leading blanks, a sign, digits; none give 0) from 0 to
// 300000, or "WDS-" + a double-star identifier (10 characters, or "J" and 10).
// Case-sensitive; failures are RuntimeError of kind 2: "id of a star should
// start with 'HIP-' or 'WDS-'" (also for texts of at most 4 characters), "id
// of a star is not a valid Hipparcos number" (also for numbers beyond 32
// bits), "id of a star is not a valid Washington Visual Double Star Catalog
// identifier (WDS-JHHMMm+DDMM)".
#pragma once

#include "base/starid.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <limits>
#include <optional>
#include <ostream>
#include <string>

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

    static StarId decodeStar(const std::string& text);
};

std::ostream& operator<<(std::ostream& stream, const StarPosData& star);

} // namespace ambrix
