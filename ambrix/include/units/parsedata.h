// Reading of angle texts by format name.
//
// ParseData::parseData(format, text, out) reads `text` in the named format
// (exact, case-sensitive name) and assigns the whole angle (value, variant
// alternative, unit identifier and name) to `out`. The 17 formats:
//   name         text read                        accepted          unit (id)
//   "Degree"     one number                       any               Deg (7)
//   "Deg360"     one number                       [0, 360]          Deg360 (8); 360 is stored as 0
//   "Deg180"     one number                       [-180, 180]       Deg180 (9); 180 is stored as -180
//   "Arcminute"  one number                       any               Arcmin (10)
//   "Arcsecond"  one number                       any               Arcsec (11)
//   "DMS360"     "d m s"                          d in [0, 360]     DMS360 (12), carried into [0, 360)
//   "DMS180"     "d m s"                          d in [-180, 180]  DMS180 (14)
//   "DM360"      "d m"                            d in [0, 360]     DM360 (13)
//   "DM180"      "d m"                            d in [-180, 180]  DM180 (15)
//   "HMS"        "h m s"                          any int h         HMS (16)
//   "HMS12"      "h m s"                          h in [-12, 12]    HMS12 (17)
//   "HMS24"      "h m s"                          h in [0, 24]      HMS24 (18)
//   "HM"         "h m"                            any int h         HM (19)
//   "HM12"       "h m"                            h in [-12, 12]    HM12 (20)
//   "HM24"       "h m"                            h in [0, 24]      HM24 (21)
//   "Hour"       one number                       any               Hour (24)
//   "Hour24"     one number                       [0, 24]           Hour24 (22); 24 stays 24
// Every format also has a typed parser returning the value with the static
// unit of its row (parseDegree ... parseHM24).
//
// One number: the whole text read by std::stod (leading white space skipped;
// signs, exponents, hexadecimal forms, "inf" and "nan" as it accepts them);
// nothing may follow the number, not even a blank. It is read in the global C
// numeric locale, which the program keeps at "C". The bounded formats refuse
// NaN and infinities like any other value out of their interval; a "Deg180"
// value already in [-180, 180) is kept as read (-0.1 stays -0.1).
//
// Sexagesimal texts: an optional sign, optional white space, digits; one white
// space; digits (minutes, an int); for three parts one more white space and the
// seconds (digits, an optional point, optional digits; no exponent, no sign).
// Minutes and seconds lie in [0, 60], both ends included; the leading field in
// [lower, upper]; an end is reached only with zero minutes and seconds; a minus
// sign is refused when lower is 0. The sign is given to every field ('-0 30 15'
// is (0, -30, -15)). The fields are stored as read, without carries (DMS180
// '10 60 00' keeps 60 minutes), except "DMS360", which is normalised. A leading
// field of -2147483648 is read through a 64-bit magnitude and accepted where
// the bounds allow it. Texts longer than maxSexagesimalTextLength characters
// are refused with the format's message before any regular expression runs.
//
// Failures (std::runtime_error unless noted; the caller's angle is unchanged):
//   unknown format:   "ParseData : Unkown type <format>"
//   not one number:   "The angle <text> should be a floating-point number";
//                     std::invalid_argument "stod" (no number), std::out_of_range "stod"
//   "Deg360":         "The angle <text> should be in a limited set [0, 360["
//   "Deg180":         "The angle <text> should be in a limited set [-180, 180["
//   "Hour24":         "The angle (<text>) should be in a limited set ([0, 24])"
//   three-part form:  "The angle <text> int,int,double <text> is not in a valid format"
//   two-part form:    "The angle <text> int,double is not in a valid format"
//   three-part range: "The angle (<text>) should be in a limited set ([<lower>, <upper>[, [0, 60[, [0, 60[)"
//   two-part range:   "The angle (<text>) should be in a limited set ([<lower>, <upper>[0, 60[)"
//   integer fields:   std::invalid_argument / std::out_of_range "stoi"; seconds or
//                     minutes beyond double: std::out_of_range "stod".
//
// The format table and the two compiled sexagesimal patterns are constants
// built during static initialisation, before main, and only read afterwards;
// the parsers keep no state, so any number of threads may parse at once.
#pragma once

#include "units/angle.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ambrix {

class ParseData {
public:
    // Longest sexagesimal text read; std::regex recurses once per character.
    static constexpr std::size_t maxSexagesimalTextLength = 256;

    // A three-part text as read: sign (+1 or -1), magnitude of the leading field,
    // minutes, seconds.
    struct IntIntDoubleReading {
        int sign;
        std::int64_t whole;
        int minutes;
        double seconds;
    };
    // Checked fields, all of the sign of the text.
    struct IntIntDoubleFields {
        int whole;
        int minutes;
        double seconds;
    };
    struct IntDoubleReading {
        int sign;
        std::int64_t whole;
        double minutes;
    };
    struct IntDoubleFields {
        int whole;
        double minutes;
    };

    static Angle<double>& parseData(const std::string& format, const std::string& text, Angle<double>& out);
    static Angle<double> parseDataAngle(const std::string& format, const std::string& text);

    // The whole text as one number; only <double, 0> exists.
    template <class T, int N>
    static T parseTFloat(const std::string& text);

    static ScalarQuantity<double, DegreeRaw<7>> parseDegree(const std::string& text);
    static ScalarQuantity<double, DegreeRaw<8>> parseDegree360(const std::string& text);
    static ScalarQuantity<double, DegreeRaw<9>> parseDegree180(const std::string& text);
    static ScalarQuantity<double, Arcminute> parseArcminute(const std::string& text);
    static ScalarQuantity<double, Arcsecond> parseArcsecond(const std::string& text);
    static ScalarQuantity<double, HourRaw<24>> parseHour(const std::string& text);
    static ScalarQuantity<double, HourRaw<22>> parseHour24(const std::string& text);
    static ScalarQuantity<double, DMS360> parseDMS360(const std::string& text);
    static ScalarQuantity<double, DMS180> parseDMS180(const std::string& text);
    static ScalarQuantity<double, HMSRaw<16>> parseHMS(const std::string& text);
    static ScalarQuantity<double, HMSRaw<17>> parseHMS12(const std::string& text);
    static ScalarQuantity<double, HMSRaw<18>> parseHMS24(const std::string& text);
    static ScalarQuantity<double, DM360> parseDM360(const std::string& text);
    static ScalarQuantity<double, DM180> parseDM180(const std::string& text);
    static ScalarQuantity<double, HMRaw<19>> parseHM(const std::string& text);
    static ScalarQuantity<double, HMRaw<20>> parseHM12(const std::string& text);
    static ScalarQuantity<double, HMRaw<21>> parseHM24(const std::string& text);

    // Capture groups 1 to n of every match of the ECMAScript pattern, match after
    // match, each with its spaces removed (a group that took no part gives "").
    // The pattern is compiled on every call. After an empty match the search goes
    // on from the next character, so a pattern matching the empty text cannot loop.
    // libstdc++ matches recursively: callers bound the length of the text.
    static std::vector<std::string> find(const std::string& text, const std::string& pattern);

    static IntIntDoubleReading parseIntIntDouble(const std::string& text);
    static IntIntDoubleFields parseIntIntDoubleWithCheck(const std::string& text, int lower, int upper);
    static IntDoubleReading parseIntDouble(const std::string& text);
    static IntDoubleFields parseIntDoubleWithCheck(const std::string& text, int lower, int upper);
};

template <>
double ParseData::parseTFloat<double, 0>(const std::string& text);

} // namespace ambrix
