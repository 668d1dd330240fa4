// Printing of the date value of a result cell (Date<double>, fourteen forms)
// through a column format, by the form it holds:
//   Julian days in TDB, TT, UT1   every element of list 0 prints the sum of the
//                                 day number and the day fraction, key 'T'
//                                 (unit name "JD" in key refusals), after the
//                                 first element's prefix
//   Gregorian dates in TDB, TT,   the calendar-date printer (formatdatadate.h),
//   UTC, UT1                      unit name "GregorianDate"
//   Julian-calendar dates in TDB, the same, unit name "JulianCalendarDate"
//   TT, UTC, UT1
//   at a UTC offset, local time   the printers of formatdatadate.h
// The calendar keys are 'Y' 'M' 'D' 'h' 'm' 's', 'z' (empty) and 'Z' (the
// scale's name: "TDB", "TT", "UTC", "UT1"). Nothing is rounded here.
// A date variant without a value: std::bad_variant_access.
#pragma once

#include "format/formatdatadate.h"
#include "timescale/date.h"

#include <ostream>

namespace ambrix {

std::ostream& operator<<(std::ostream& stream, const FormatData<Date<double>>& data);

} // namespace ambrix
