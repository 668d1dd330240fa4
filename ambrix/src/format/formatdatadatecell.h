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

namespace internal::formatdata {
// The date through one element list.
void printDateList(std::ostream& stream, const std::vector<FormatFlag>& flags, const Date<double>& value);
} // namespace internal::formatdata

std::ostream& operator<<(std::ostream& stream, const FormatData<Date<double>>& data);

// The calendar forms of uniform scales and UTC (the others: formatdatadate.h).
std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<TDB>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<UTC>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<UT1>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<TDB>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<TT>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<UTC>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<UT1>>& data);

} // namespace ambrix
