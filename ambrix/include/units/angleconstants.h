// The constants of the angle conversions, each one value of the working type T.
//
// pi is the value of T nearest to pi; every ratio is pi of type T divided by
// the integer (or the integer divided by pi of type T), rounded once to T. In
// double: pi/180 = 0.017453292519943295, 180/pi = 57.29577951308232,
// pi/10800 = 0.0002908882086657216, 10800/pi = 3437.7467707849396,
// pi/648000 = 4.84813681109536e-06, 648000/pi = 206264.80624709636. In long
// double (64-bit significand) pi/648000 is 0x515696cbfe3e7471p-80, one unit in
// the last place above the nearest value of the exact ratio: the conversions
// are bit-exact with these values, not with more precise ones.
#pragma once

namespace ambrix {

template <class T>
struct AngleConstants;

template <>
struct AngleConstants<double> {
    static constexpr double pi = 3.141592653589793;
    static constexpr double piOver180 = pi / 180;
    static constexpr double d180OverPi = 180 / pi;
    static constexpr double piOver10800 = pi / 10800;
    static constexpr double d10800OverPi = 10800 / pi;
    static constexpr double piOver648000 = pi / 648000;
    static constexpr double d648000OverPi = 648000 / pi;
};

template <>
struct AngleConstants<long double> {
    static constexpr long double pi = 3.14159265358979323846264338327950288L;
    static constexpr long double piOver180 = pi / 180;
    static constexpr long double d180OverPi = 180 / pi;
    static constexpr long double piOver10800 = pi / 10800;
    static constexpr long double d10800OverPi = 10800 / pi;
    static constexpr long double piOver648000 = pi / 648000;
    static constexpr long double d648000OverPi = 648000 / pi;
};

} // namespace ambrix
