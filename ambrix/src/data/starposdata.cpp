/*
 * Writes a star's position record as one line of text. Angles arrive in radians and are converted
 * here by fixed factors: right ascension to hours, declination to degrees, the motions and the
 * parallax to arcseconds. An optional group without a value is left out with no placeholder, so
 * the number of groups varies.
 */
#include "data/starposdata.h"

#include "base/operatoroutputstream.h"
#include "units/anglereduction.h"
#include "units/anglexms.h"
#include "units/isfinite.h"

#include <cmath>
#include <limits>

namespace ambrix {

namespace {

// Truncated sexagesimal parts of a decimal value, all of its sign.
AngleXMSRaw truncatedSexagesimal(double value)
{
    if (!isFinite(value))
        return AngleXMSRaw(0, 0, value); // integer fields set by the non-finite convention
    constexpr double intLimit = 2147483647.0;
    const double whole = std::trunc(value);
    // Converting a double outside the int range is undefined, so the whole part is clamped first.
    const int w = static_cast<int>(std::fmax(-intLimit - 1, std::fmin(intLimit, whole)));
    // For 5.5125 this gives 30.75, so the parts are 5, 30 and 45; -5.5125 gives -5, -30 and -45.
    const double f = (value - whole) * 60;
    const int m = static_cast<int>(std::trunc(f));
    return AngleXMSRaw(w, m, (f - m) * 60);
}

void writeArcsecGroup(std::ostream& stream, const ScalarQuantity<double, Radian>& angle)
{
    const ScalarQuantity<double, Arcsecond> arcsec(angle.data() * 206264.80624709636, Arcsecond());
    stream << ", " << "( ";
    operatorOutputStream(stream, arcsec);
    stream << ")";
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const StarPosData& star)
{
    const double hours = 12 * star.rightAscension.data() / 3.141592653589793;
    const double degrees = reduceIntoCenteredRange(star.declination.data() * 57.29577951308232, 360.0);
    stream << "( " << "[ " << truncatedSexagesimal(hours) << " , " << "HMS" << " ] " << ")";
    stream << ", " << "( " << "[ " << truncatedSexagesimal(degrees) << " , " << "DMS180" << " ] " << ")";
    if (star.properMotionRACosDec)
        writeArcsecGroup(stream, *star.properMotionRACosDec);
    if (star.properMotionRA)
        writeArcsecGroup(stream, *star.properMotionRA);
    writeArcsecGroup(stream, star.properMotionDec);
    if (star.parallax)
        writeArcsecGroup(stream, *star.parallax);
    return stream << ", " << star.magnitude << ", " << star.colorIndexBV << ", " << star.epoch;
}

} // namespace ambrix
