// Texts of TT dates exactly as the date column of a table shows them.
//
// For a date unit of the date column ("YMD", "YMDh", "YMDhm", "YMDhms",
// "GregorianDate", "Iso8601", "JulianCalendarDate", "JD", "HM", "HMS"), a
// format and a time scale, each date is made into the date column's cell
// (OutputDate, rounding on), rounded to the precision the format prints and
// printed through the format: "%4dY %2dM %2dD %2dh %2dm %5.2fs " shows
// 2020-12-31 23:59:59.996 TT as 2021, 1, 1, 0, 0 and 0.00; the unit "HMS"
// with "%2dh %2dm %5.2fs" shows it as 24, 0 and 0.00 (the hour is the coarsest
// field printed, so the day is not carried). The one-date form gives the text
// the list form gives for that date ("JD" in "UTC" refused by both).
//
// Failures pass through unchanged: the date column's ("Format for the Date
// could only be : ...", "Julian Date may not be expressed in UTC (leap-second
// problem) ", the models'), the format's, the rounding's (a finest field of
// year or month; a UTC-family date without a TAI-UTC model) and the printers'.
// Nothing survives a call.
#pragma once

#include "config/appliedmodel.h"
#include "timescale/julianday.h"

#include <string>
#include <vector>

namespace ambrix {

std::vector<std::string> roundToString(const std::string& format, const std::string& dateUnit,
                                       const std::string& timescale, const std::vector<JulianDay<double, TT>>& dates,
                                       const AppliedModel& models);
std::string roundToString(const std::string& format, const std::string& dateUnit, const std::string& timescale,
                          JulianDay<double, TT> date, const AppliedModel& models);

} // namespace ambrix
