// Two-part sexagesimal values: whole degrees or hours and decimal minutes.
//
// The two-part sibling of AngleXMSRaw (anglexms.h): whole and minutes are never
// of opposite strict signs; non-finite minutes set whole to INT_MAX (+infinity,
// NaN) or INT_MIN (-infinity); the not-set value is {INT_MAX, quiet NaN}.
#pragma once

#include "units/quantity.h"

#include <cstring>
#include <ostream>
#include <tuple>

namespace ambrix {

class AngleXMRaw {
public:
    int whole = 0;   // degrees or hours
    double minutes = 0.0;

    AngleXMRaw() = default;
    // User-provided copies of the 16 bytes: see AngleXMSRaw (anglexms.h) for
    // the GCC 12.2 miscompilation of the long double variant they avoid.
    AngleXMRaw(const AngleXMRaw& other) noexcept { std::memcpy(this, &other, sizeof(AngleXMRaw)); }
    AngleXMRaw& operator=(const AngleXMRaw& other) noexcept
    {
        std::memcpy(this, &other, sizeof(AngleXMRaw));
        return *this;
    }
    // Throws std::runtime_error "the two components of AngleDM should be of the
    // same sign: [ w, m ]" (m with six decimals) for finite minutes of the
    // other sign; non-finite minutes set whole, with no test.
    AngleXMRaw(int whole, double minutes);

    // {INT_MAX, quiet NaN 0x7FF8000000000000}.
    static AngleXMRaw notSet() noexcept;

private:
    struct Unchecked {};
    AngleXMRaw(Unchecked, int w, double m) noexcept : whole(w), minutes(m) {}
    friend AngleXMRaw normalizeAngleXMRaw(int, double, std::tuple<int, int>);
};

bool operator==(const AngleXMRaw& a, const AngleXMRaw& b);
bool operator!=(const AngleXMRaw& a, const AngleXMRaw& b);
bool operator<(const AngleXMRaw& a, const AngleXMRaw& b);
bool operator<=(const AngleXMRaw& a, const AngleXMRaw& b);
bool operator>(const AngleXMRaw& a, const AngleXMRaw& b);
bool operator>=(const AngleXMRaw& a, const AngleXMRaw& b);

// "[ whole, minutes ]", the minutes with the stream's settings.
std::ostream& operator<<(std::ostream& stream, const AngleXMRaw& value);

// True when the minutes are finite.
bool isFinite(const AngleXMRaw& value);

// The same signed value whole + minutes/60 with the minutes carried (floor
// division by 60), moved by whole turns into [lo, hi) and given one sign; the
// range (INT_MIN, INT_MAX) means no wrap. Non-finite minutes give {INT_MAX, m}
// for +infinity and NaN, {INT_MIN, m} for -infinity.
AngleXMRaw normalizeAngleXMRaw(int whole, double minutes, std::tuple<int, int> range);

// Factories: the value as the constructor builds it with its tag. makeAngleHM24
// first throws std::runtime_error "the two components of AngleHM24 should be
// positive : [ w, m ]" for a negative field.
ScalarQuantity<AngleXMRaw, DM360> makeAngleDM360(int whole, double minutes);
ScalarQuantity<AngleXMRaw, DM180> makeAngleDM180(int whole, double minutes);
ScalarQuantity<AngleXMRaw, HMRaw<19>> makeAngleHM(int whole, double minutes);
ScalarQuantity<AngleXMRaw, HMRaw<20>> makeAngleHM12(int whole, double minutes);
ScalarQuantity<AngleXMRaw, HMRaw<21>> makeAngleHM24(int whole, double minutes);

// Between the two degree forms: normalizeAngleXMRaw into [0, 360) or [-180, 180).
void convertUnit(AngleXMRaw& out, DM360&, const AngleXMRaw& in, const DM180&);
void convertUnit(AngleXMRaw& out, DM180&, const AngleXMRaw& in, const DM360&);

} // namespace ambrix
