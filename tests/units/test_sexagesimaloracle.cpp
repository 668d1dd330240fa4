// Properties of the sexagesimal conversions over random values: every angle
// source into every sexagesimal target, and every duration pair, against an
// independent oracle (the value's meaning written out in 113-bit __float128
// arithmetic with the true pi); the fields' ranges and common sign; round trips
// into the sexagesimal units and back within a few units in the last place.
#include "units/angle.h"
#include "units/elapsedtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using E = Unit::eUnit;
using Q = __float128;
// pi as the sum of two doubles (about 107 bits), exact in __float128.
const Q piQ = Q(3.141592653589793) + Q(1.2246467991473532e-16);

// Written out so that the comparison stays in __float128 and needs no library overload for it.
Q absQ(Q x) { return x < 0 ? -x : x; }

// The 19 angle units used as sources. The final count in checkEveryAngleSource names 19 as a
// number, so a unit added here needs that number changed as well.
const E angleUnits[] = {E::Rad,   E::Deg,   E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::DMS360,
                        E::DMS180, E::HMS,  E::HMS24,  E::HMS12,  E::HM,     E::HM12,   E::HM24,
                        E::DM360, E::DM180, E::Hour,   E::Hour24, E::Second};

// Units whose values are held as AngleXMSRaw, alternative 2 of the value variant.
bool isThreePart(E u) { return u == E::DMS360 || u == E::DMS180 || u == E::HMS || u == E::HMS24 || u == E::HMS12; }
// Units whose values are held as AngleXMRaw, alternative 1. A unit in neither group is read as a
// plain number, alternative 0.
bool isTwoPart(E u) { return u == E::DM360 || u == E::DM180 || u == E::HM || u == E::HM12 || u == E::HM24; }
// Sexagesimal units whose whole part counts hours, at 15 degrees each. Hour and Hour24 are left
// out because exactDegrees scales them in its switch.
bool countsHours(E u)
{
    return u == E::HMS || u == E::HMS24 || u == E::HMS12 || u == E::HM || u == E::HM12 || u == E::HM24;
}

// The targets with their measure and range.
struct Target {
    E unit;
    Q unitDegrees; // 1 for degrees, 15 for hours
    Q period;      // 0: no range
    // Lowest value of the half-open range [lower, lower + period); it is not looked at when the
    // period is 0.
    Q lower;
};
const Target sexagesimalTargets[] = {
    {E::DMS360, 1, 360, 0},  {E::DMS180, 1, 360, -180}, {E::HMS, 15, 0, 0},   {E::HMS12, 15, 24, -12},
    {E::HMS24, 15, 24, 0},   {E::DM360, 1, 360, 0},     {E::DM180, 1, 360, -180}, {E::HM, 15, 0, 0},
    {E::HM12, 15, 24, -12},  {E::HM24, 15, 24, 0},
};

template <class T>
Q exactDegrees(E source, const typename Angle<T>::value_type& v)
{
    if (isThreePart(source)) {
        const auto& x = std::get<AngleXMSRaw>(v);
        const Q units = Q(x.whole) + Q(x.minutes) / 60 + Q(x.seconds) / 3600;
        return countsHours(source) ? units * 15 : units;
    }
    if (isTwoPart(source)) {
        const auto& x = std::get<AngleXMRaw>(v);
        const Q units = Q(x.whole) + Q(x.minutes) / 60;
        return countsHours(source) ? units * 15 : units;
    }
    // A double or long double widens to __float128 without loss, so the only roundings in the
    // oracle are those of the 113-bit arithmetic and of piQ.
    const Q x = std::get<0>(v);
    switch (source) {
    case E::Rad: return x * 180 / piQ;
    case E::Arcmin: return x / 60;
    case E::Arcsec: return x / 3600;
    case E::Hour: case E::Hour24: return x * 15;
    // A day of 86400 seconds spans 360 degrees, so 240 seconds make one degree.
    case E::Second: return x / 240;
    default: return x;
    }
}

// Draws one value in the form the unit needs. Magnitudes run well past a full turn, so the targets
// with a range have to reduce, often by more than one period.
template <class T>
typename Angle<T>::value_type randomAngle(E unit, std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> unit01(0, 1);
    // One sign is drawn for the whole value and applied to each field, because the fields of a
    // sexagesimal value share their sign.
    const int sign = unit01(rng) < 0.5 ? -1 : 1;
    if (isThreePart(unit)) {
        // The casts truncate, so the whole part is 0 to 499 and the minutes 0 to 59. A whole part
        // of 0 leaves the sign to the lower fields alone.
        const int w = static_cast<int>(unit01(rng) * 500);
        const int m = static_cast<int>(unit01(rng) * 60);
        return AngleXMSRaw(sign * w, sign * m, sign * unit01(rng) * 60);
    }
    if (isTwoPart(unit))
        return AngleXMRaw(sign * static_cast<int>(unit01(rng) * 500), sign * unit01(rng) * 60);
    // Half of the plain values are spread evenly over the exponents from 1e-6 to 1e6, so that tiny
    // and huge inputs are as frequent as middling ones; the other half are uniform below 1000.
    T x;
    if (unit01(rng) < 0.5)
        x = static_cast<T>(std::pow(10.0L, -6 + 12 * static_cast<long double>(unit01(rng))));
    else
        x = static_cast<T>(unit01(rng)) * 1000;
    // The alternative is chosen by position, so no conversion between the variant's types can
    // decide which one is filled.
    return typename Angle<T>::value_type(std::in_place_index<0>, sign * x);
}

// Zero agrees with both signs: 0 and -5 pass, 3 and -5 do not.
bool oppositeSigns(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// Common form of two-part and three-part values, so that the checks need not know the variant. The
// last field holds seconds when threePart is set and minutes otherwise.
struct Fields {
    int whole;
    int minutes; // 0 for two-part values
    double last;
    bool threePart;
};

// Expects a sexagesimal value: with a plain number in the variant, std::get<1> throws
// std::bad_variant_access.
template <class T>
Fields fieldsOfT(const typename Angle<T>::value_type& v)
{
    if (v.index() == 2) {
        const auto& x = std::get<2>(v);
        return {x.whole, x.minutes, x.seconds, true};
    }
    const auto& x = std::get<1>(v);
    return {x.whole, 0, x.minutes, false};
}

// The fields' value in the target measure, checked for range and sign; returns
// an empty message when they are sound.
std::string checkFields(const Fields& f, const Target& t, bool longDouble, bool sameUnit)
{
    if (oppositeSigns(f.whole, f.minutes) || oppositeSigns(f.whole, f.last) || oppositeSigns(f.minutes, f.last))
        return "fields of opposite signs";
    // A source equal to its target is only held to the sign rule, since the random whole part goes
    // up to 499 and need not fit the target's range.
    if (sameUnit)
        return {};
    const double lastLimit = 60;
    // The last field is a double even when the angle is long double, so a long double just below
    // 60 may round up to exactly 60. That is accepted there, while in double the limit is strict.
    if (std::fabs(f.minutes) >= 60 || std::fabs(f.last) > lastLimit || (!longDouble && std::fabs(f.last) == 60))
        return "minutes or last field out of [0, 60)";
    if (t.period != 0) {
        const Q value = Q(f.whole) + (f.threePart ? Q(f.minutes) / 60 + Q(f.last) / 3600 : Q(f.last) / 60);
        // The lower end belongs to the range and the upper end does not: for DMS180, -180 passes
        // and 180 fails.
        if (value < t.lower || value >= t.lower + t.period)
            return "value out of the target's range";
    }
    return {};
}

template <class T>
void checkEveryAngleSource(int samplesPerPair)
{
    // The fixed seed repeats the same sequence of random numbers on each run.
    std::mt19937_64 rng(424242);
    const Q eps = std::numeric_limits<T>::epsilon();
    // Sexagesimal sources keep their last field in double, so their error is measured in double
    // units for both choices of T.
    const Q epsDouble = std::numeric_limits<double>::epsilon();
    int checked = 0;
    for (const E source : angleUnits) {
        for (const Target& target : sexagesimalTargets) {
            int failures = 0;
            for (int i = 0; i < samplesPerPair; ++i) {
                const auto value = randomAngle<T>(source, rng);
                const Angle<T> result = Angle<T>(value, UnitAngle(source)).convertTo(target.unit);
                const Fields f = fieldsOfT<T>(result.getValue());
                const bool sameUnit = source == target.unit;
                const std::string problem = checkFields(f, target, std::is_same_v<T, long double>, sameUnit);
                const Q got = Q(f.whole) + (f.threePart ? Q(f.minutes) / 60 + Q(f.last) / 3600 : Q(f.last) / 60);
                const Q exact = exactDegrees<T>(source, value) / target.unitDegrees;
                Q diff = got - exact;
                // the working type of the decimal value, then a double last field
                const bool plain = value.index() == 0;
                // The first part grows with the value and the period, because the reduction
                // subtracts turns from an already rounded number. The second covers the rounding
                // of the last field, whose full span of 60 is 1/60 of a unit for seconds and a
                // whole unit for minutes.
                Q tolerance = 8 * (plain ? eps : epsDouble) * (absQ(exact) + target.period) +
                              8 * epsDouble * (f.threePart ? Q(60) / 3600 : Q(60) / 60);
                if (target.period != 0 && !sameUnit) {
                    // The oracle is not reduced, so whole periods are removed from the difference.
                    // The cast truncates toward zero, and the half of matching sign turns that
                    // into rounding to nearest: for an exact 725 and fields worth 5, -720 / 360 -
                    // 0.5 = -2.5 becomes -2 turns, and the difference ends at 0.
                    const auto turns = static_cast<long long>(diff / target.period + (diff > 0 ? Q(0.5) : Q(-0.5)));
                    diff -= turns * target.period;
                }
                // The negated comparison also fails on NaN. The counter rises only for a failing
                // sample, which limits the output to three messages for each pair of units.
                if ((!problem.empty() || !(absQ(diff) <= tolerance)) && failures++ < 3)
                    ADD_FAILURE() << Unit::getUnitFromId(source) << " -> " << Unit::getUnitFromId(target.unit)
                                  << ": fields [ " << f.whole << ", " << f.minutes << ", " << f.last << " ] "
                                  << problem << ", oracle " << static_cast<long double>(exact)
                                  << ", difference " << static_cast<double>(diff);
                ++checked;
            }
        }
    }
    // Shows that the loops covered the full tables, which a run without failures alone would not.
    EXPECT_EQ(checked, 19 * 10 * samplesPerPair);
}

TEST(SexagesimalOracle, EveryAngleSourceIntoEverySexagesimalTargetDouble) { checkEveryAngleSource<double>(200); }
TEST(SexagesimalOracle, EveryAngleSourceIntoEverySexagesimalTargetLongDouble)
{
    checkEveryAngleSource<long double>(200);
}

// x into a sexagesimal unit and back into the decimal unit of the same range:
// the direct conversion within a few units in the last place.
template <class T>
void checkRoundTrips()
{
    struct Trip {
        E from, through, back;
        T period; // of the back unit, 0: none
    };
    // Each trip ends in the plain unit with the same range as the unit it passes through;
    // otherwise the two results could differ by more than whole periods explain.
    const Trip trips[] = {
        {E::Deg, E::DMS360, E::Deg360, 360}, {E::Deg, E::DMS180, E::Deg180, 360}, {E::Deg, E::DM360, E::Deg360, 360},
        {E::Deg, E::DM180, E::Deg180, 360},  {E::Hour, E::HMS, E::Hour, 0},       {E::Hour, E::HM, E::Hour, 0},
        {E::Hour, E::HMS24, E::Hour24, 24},  {E::Hour, E::HM24, E::Hour24, 24},   {E::Rad, E::DMS360, E::Deg360, 360},
    };
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> spread(-1000, 1000);
    const T eps = std::numeric_limits<T>::epsilon();
    for (const Trip& trip : trips) {
        int failures = 0;
        for (int i = 0; i < 2000; ++i) {
            // Uniform within 1000 of zero; each fourth sample is then scaled down to within 0.001.
            T x = static_cast<T>(spread(rng));
            if (i % 4 == 0)
                x = x * static_cast<T>(1e-6); // small values, with negative fractions
            const Angle<T> start(x, UnitAngle(trip.from));
            // The long way, through the fields, is set against the direct conversion from the same
            // start. Both come from the tested code, so this shows agreement, while the oracle
            // above shows correctness.
            const T back = std::get<0>(start.convertTo(trip.through).convertTo(trip.back).getValue());
            const T direct = std::get<0>(start.convertTo(trip.back).getValue());
            T diff = back - direct;
            if (trip.period != 0)
                diff = std::remainder(diff, trip.period); // 359.99... against 0
            // A few units in the last place of the range and of the source's
            // magnitude (the decimal formula rounds before the reduction), plus
            // half a unit of the last field, which is a double also in long double.
            const T magnitude = std::fabs(x) * (trip.from == E::Rad ? 60 : 1);
            // The last field's error carried over to the back unit: a field below 60 seconds is
            // less than 1/60 of it, one below 60 minutes less than the whole.
            const T lastField = std::numeric_limits<double>::epsilon() *
                                (isThreePart(trip.through) ? T(60) / 3600 : T(60) / 60);
            // The factor 60 for radians rounds up the 57.3 degrees in one radian: 10 radians count
            // as 600, so that trip allows 4 * eps * (360 + 600) plus the last field's share.
            const T tolerance = 4 * eps * (trip.period + magnitude) + lastField;
            if (!(std::fabs(diff) <= tolerance) && failures++ < 3)
                ADD_FAILURE() << Unit::getUnitFromId(trip.from) << " " << static_cast<double>(x) << " through "
                              << Unit::getUnitFromId(trip.through) << ": " << static_cast<double>(back) << " vs "
                              << static_cast<double>(direct);
        }
    }
}

TEST(SexagesimalRoundTrip, IntoSexagesimalAndBackDouble) { checkRoundTrips<double>(); }
TEST(SexagesimalRoundTrip, IntoSexagesimalAndBackLongDouble) { checkRoundTrips<long double>(); }

// Durations: every pair of the six units, in seconds.
TEST(DurationOracle, EveryPair)
{
    const E units[] = {E::HMS, E::HM, E::Day, E::Hour, E::Minute, E::Second};
    // Only the plain units need a factor here; Second takes the default of 1.
    auto secondsPer = [](E u) -> Q {
        switch (u) {
        case E::Day: return 86400;
        case E::Hour: return 3600;
        case E::Minute: return 60;
        default: return 1;
        }
    };
    // Serves for both the input and the result, so the two are compared in seconds: an HMS value
    // of 1, 30, 15 is 3600 + 1800 + 15 = 5415.
    auto exactSeconds = [&](E u, const ElapsedTime<double>::value_type& v) -> Q {
        if (u == E::HMS) {
            const auto& x = std::get<2>(v);
            return Q(x.whole) * 3600 + Q(x.minutes) * 60 + Q(x.seconds);
        }
        if (u == E::HM) {
            const auto& x = std::get<1>(v);
            return Q(x.whole) * 3600 + Q(x.minutes) * 60;
        }
        return Q(std::get<0>(v)) * secondsPer(u);
    };
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit01(0, 1);
    const Q eps = std::numeric_limits<double>::epsilon();
    int checked = 0;
    for (const E from : units) {
        for (const E to : units) {
            int failures = 0;
            for (int i = 0; i < 500; ++i) {
                const int sign = unit01(rng) < 0.5 ? -1 : 1;
                ElapsedTime<double>::value_type v;
                // For a plain unit the division by secondsPer cancels its size, so the samples
                // span the same durations whatever the unit, from 0.06 to 6 million seconds.
                if (from == E::HMS)
                    v = AngleXMSRaw(sign * static_cast<int>(unit01(rng) * 1000),
                                    sign * static_cast<int>(unit01(rng) * 60), sign * unit01(rng) * 60);
                else if (from == E::HM)
                    v = AngleXMRaw(sign * static_cast<int>(unit01(rng) * 1000), sign * unit01(rng) * 60);
                else
                    v = sign * std::pow(10.0, -3 + 8 * unit01(rng)) / static_cast<double>(secondsPer(from)) * 60;
                const ElapsedTime<double> result = ElapsedTime<double>(v, UnitElapsedTime(from)).convertTo(to);
                const Q exact = exactSeconds(from, v);
                const Q got = exactSeconds(to, result.getValue());
                bool sound = true;
                if (to == E::HMS) {
                    const auto& x = std::get<2>(result.getValue());
                    // Durations are double throughout, so a last field of exactly 60 is refused
                    // here.
                    sound = !oppositeSigns(x.whole, x.minutes) && !oppositeSigns(x.whole, x.seconds) &&
                            !oppositeSigns(x.minutes, x.seconds) && std::abs(x.minutes) < 60 &&
                            std::fabs(x.seconds) < 60;
                } else if (to == E::HM) {
                    const auto& x = std::get<1>(result.getValue());
                    sound = !oppositeSigns(x.whole, x.minutes) && std::fabs(x.minutes) < 60;
                }
                // Without a change of unit the fields are not judged, but the value must still
                // match below.
                if (from == to)
                    sound = true;
                // The added 60 seconds keep the tolerance from vanishing for short durations; it
                // never drops below about 1e-13 seconds.
                const Q tolerance = 8 * eps * (absQ(exact) + 60);
                if ((!sound || !(absQ(got - exact) <= tolerance)) && failures++ < 3)
                    ADD_FAILURE() << Unit::getUnitFromId(from) << " -> " << Unit::getUnitFromId(to) << ": got "
                                  << static_cast<double>(got) << " s, oracle " << static_cast<double>(exact)
                                  << (sound ? "" : " (fields out of range or of opposite signs)");
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 36 * 500);
}

} // namespace
} // namespace ambrix
