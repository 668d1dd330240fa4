/*
 * Turns the text name of a star into a StarId and writes a star's position record as text.
 * Decoding picks the catalogue by its four-character prefix, then leaves the rest to the number
 * reader or to the WDSStar constructor. Output goes through helpers that split angles into
 * sexagesimal parts and convert small angles to arcseconds.
 */
#include "base/starposdata.h"

#include "base/exceptions.h"
#include "base/operatoroutputstream.h"
#include "units/anglereduction.h"
#include "units/anglexms.h"
#include "units/isfinite.h"

#include <cctype>
#include <cstdint>
#include <exception>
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
    // Clamped before the cast, because converting a double outside the range of int is undefined
    // behaviour.
    const int w = static_cast<int>(std::fmax(-intLimit - 1, std::fmin(intLimit, whole)));
    // The sign carries through each part: -1.5125 gives w = -1, f = -30.75, m = -30 and a last
    // part of -45.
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

// The leading decimal integer of text from position start, read as atoi
// reads it; false when it lies outside [0, 300000] (a value too large for
// 32 bits included).
bool readHipparcosNumber(const std::string& text, std::size_t start, std::int32_t& number)
{
    std::size_t i = start;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr long long largest = 300000;
    long long value = 0;
    // Reading stops at the first character that is not a digit, so "12abc" gives 12, and text with
    // no leading digits gives 0 and still succeeds.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Leaving here also prevents overflow: value is at most 300000 before the next digit, so
        // it never exceeds 3000009.
        if (value > largest)
            return false; // stays out of range whatever digits follow
    }
    // "-0" is accepted as 0, while "-5" is refused.
    if (negative && value != 0)
        return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

StarId StarPosData::decodeStar(const std::string& text)
{
    const char* const wrongPrefix = "id of a star should start with 'HIP-' or 'WDS-'";
    // A bare prefix such as "HIP-" is refused here too, so at least one character follows the
    // prefix below.
    if (text.size() <= 4)
        throw RuntimeError(wrongPrefix, RuntimeError::StarNotAvailable);
    if (text.compare(0, 4, "HIP-") == 0) {
        std::int32_t number = 0;
        if (!readHipparcosNumber(text, 4, number))
            throw RuntimeError("id of a star is not a valid Hipparcos number", RuntimeError::StarNotAvailable);
        return HIPStar{number};
    }
    if (text.compare(0, 4, "WDS-") == 0) {
        try {
            // The J stays in the text passed on: "WDS-J00057+4549" hands over "J00057+4549", one
            // of the two lengths the constructor accepts.
            return WDSStar(text.substr(4));
        } catch (const std::exception&) {
            // Replaces the constructor's message with one that shows the expected form including
            // the prefix, under the same error code.
            throw RuntimeError("id of a star is not a valid Washington Visual Double Star Catalog identifier "
                               "(WDS-JHHMMm+DDMM)",
                               RuntimeError::StarNotAvailable);
        }
    }
    throw RuntimeError(wrongPrefix, RuntimeError::StarNotAvailable);
}

std::ostream& operator<<(std::ostream& stream, const StarPosData& star)
{
    const double hours = 12 * star.rightAscension.data() / 3.141592653589793;
    const double degrees = reduceIntoCenteredRange(star.declination.data() * 57.29577951308232, 360.0);
    stream << "( " << "[ " << truncatedSexagesimal(hours) << " , " << "HMS" << " ] " << ")";
    stream << ", " << "( " << "[ " << truncatedSexagesimal(degrees) << " , " << "DMS180" << " ] " << ")";
    // An unset optional value is left out with no placeholder, so the number of groups in the
    // output varies from star to star.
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
