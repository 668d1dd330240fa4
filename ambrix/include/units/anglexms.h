// Three-part sexagesimal values: whole degrees or hours, minutes, seconds.
//
// AngleXMSRaw does not know whether it holds degrees or hours: the unit tag
// paired with it (DMS360, DMS180, HMSRaw<e>) or the run-time unit of an Angle
// says so. Sign rule: the three fields are never of opposite strict signs (a
// zero goes with either sign, {0, -30, 0.0} is minus half a unit). Minutes and
// seconds are not bounded at construction; normalizeAngleXMSRaw brings them
// into (-60, 60). Non-finite seconds: whole and minutes are INT_MAX for
// +infinity and NaN, INT_MIN for -infinity. The not-set value is
// {INT_MAX, INT_MAX, quiet NaN}.
#pragma once

#include "units/quantity.h"

#include <cstring>
#include <ostream>
#include <tuple>

namespace ambrix {

class AngleXMSRaw {
public:
    int whole = 0;   // degrees or hours
    int minutes = 0;
    double seconds = 0.0;

    AngleXMSRaw() = default;
    // User-provided copies of the 16 bytes. With trivial copies GCC 12.2 at -O2
    // miscompiles the copy of a std::variant<long double, AngleXMRaw,
    // AngleXMSRaw> (the storage of Angle<long double>): scalar replacement of
    // aggregates moves the union through its long double member and drops the
    // bytes past the 80-bit value, which hold the seconds here. (A field-wise
    // copy draws false -Wmaybe-uninitialized warnings in sanitizer builds.)
    AngleXMSRaw(const AngleXMSRaw& other) noexcept { std::memcpy(this, &other, sizeof(AngleXMSRaw)); }
    AngleXMSRaw& operator=(const AngleXMSRaw& other) noexcept
    {
        std::memcpy(this, &other, sizeof(AngleXMSRaw));
        return *this;
    }
    // Throws std::runtime_error "the three components of Angle?MS should be of
    // the same sign: [ w, m, s ]" (s with six decimals) for finite seconds of
    // mixed signs; non-finite seconds set the integer fields, with no test.
    AngleXMSRaw(int whole, int minutes, double seconds);

    // {INT_MAX, INT_MAX, quiet NaN 0x7FF8000000000000}.
    static AngleXMSRaw notSet() noexcept;

private:
    struct Unchecked {};
    AngleXMSRaw(Unchecked, int w, int m, double s) noexcept : whole(w), minutes(m), seconds(s) {}
    friend AngleXMSRaw normalizeAngleXMSRaw(int, int, double, std::tuple<int, int>);
};

// == compares the three fields (the seconds as doubles: NaN never equal, -0 == 0);
// < and > are lexicographic on (whole, minutes, seconds); <= is == or <, >= is == or >.
bool operator==(const AngleXMSRaw& a, const AngleXMSRaw& b);
bool operator!=(const AngleXMSRaw& a, const AngleXMSRaw& b);
bool operator<(const AngleXMSRaw& a, const AngleXMSRaw& b);
bool operator<=(const AngleXMSRaw& a, const AngleXMSRaw& b);
bool operator>(const AngleXMSRaw& a, const AngleXMSRaw& b);
bool operator>=(const AngleXMSRaw& a, const AngleXMSRaw& b);

// "[ whole, minutes, seconds ]", the seconds with the stream's settings.
std::ostream& operator<<(std::ostream& stream, const AngleXMSRaw& value);

// True when the seconds are finite.
bool isFinite(const AngleXMSRaw& value);

// The same signed value whole + minutes/60 + seconds/3600 with seconds carried
// into minutes (floor division by 60) and minutes into whole (truncating
// division), moved by whole turns hi - lo into [lo, hi) (lo included, a value of
// exactly hi becomes lo) and given one sign. The range (INT_MIN, INT_MAX) means
// no wrap. The width is computed in 64 bits. Non-finite seconds give
// {INT_MAX, INT_MAX, s} for +infinity and NaN, {INT_MIN, INT_MIN, s} for -infinity.
AngleXMSRaw normalizeAngleXMSRaw(int whole, int minutes, double seconds, std::tuple<int, int> range);

// Factories: the value as the constructor builds it (no normalisation, no range
// check) with its tag. makeAngleHMS24 first throws std::runtime_error "the three
// components of AngleHMS24 should be positive : [ w, m, s ]" for a negative field.
ScalarQuantity<AngleXMSRaw, HMSRaw<16>> makeAngleHMS(int whole, int minutes, double seconds);
ScalarQuantity<AngleXMSRaw, DMS360> makeAngleDMS360(int whole, int minutes, double seconds);
ScalarQuantity<AngleXMSRaw, DMS180> makeAngleDMS180(int whole, int minutes, double seconds);
ScalarQuantity<AngleXMSRaw, HMSRaw<17>> makeAngleHMS12(int whole, int minutes, double seconds);
ScalarQuantity<AngleXMSRaw, HMSRaw<18>> makeAngleHMS24(int whole, int minutes, double seconds);

// Between the two degree forms: normalizeAngleXMSRaw into [-180, 180) or [0, 360).
void convertUnit(AngleXMSRaw& out, DMS180&, const AngleXMSRaw& in, const DMS360&);
void convertUnit(AngleXMSRaw& out, DMS360&, const AngleXMSRaw& in, const DMS180&);

// (whole * 60 + minutes) * 60 + seconds: {1, 2, 3.5} gives 3723.5.
double convertToSecondOfHour(const ScalarQuantity<AngleXMSRaw, HMSRaw<18>>& value);

} // namespace ambrix
