// Whole-number quantities of the rows' dates, in TT, with no model: the Julian
// day number of the date's noon, the day of the week and the day of the year.
// Each takes all the rows' dates at once and returns one integer per date, in
// order; an empty list gives an empty result. The engine and the applied
// models are not used. Pure functions.
#pragma once

#include "timescale/julianday.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

namespace tablegenerator {

// round(element 0 + element 1), halves away from zero, for dates within 200 s
// of 12 h TT; the first date further from noon fails with std::runtime_error
//   "'type' :'JulianDayInteger' should be called at time 12h - Difference to 12h :<%f> seconds"
// (the signed difference in seconds), and no result is returned.
std::vector<int> computeJulianDayInteger(Ambrix&, const std::vector<JulianDay<double, TT>>& dates,
                                         const AppliedModel&);

// 0 Monday to 6 Sunday, of each date's TT calendar day (the time of day dropped).
std::vector<int> computeDayOfWeek(Ambrix&, const std::vector<JulianDay<double, TT>>& dates, const AppliedModel&);

// 1 for 1 January to 365 or 366, of each date's TT calendar day.
std::vector<int> computeDayOfYear(Ambrix&, const std::vector<JulianDay<double, TT>>& dates, const AppliedModel&);

} // namespace tablegenerator

} // namespace ambrix
