// Printing of calendar dates through column formats (formatdata.h).
//
// Keys: 'Y' year, 'M' month, 'D' day, 'h' hour, 'm' minute, 's' seconds (real),
// and two zone texts: 'z' (empty in TT; the offset "+hh:mm" or "-hh:mm" at a
// UTC offset; the zone's name in local time) and 'Z' ("TT"; "UTC" followed by
// the offset; the zone's name). The date prints with one common sign that takes
// no column of a width: the year -500 through "%4dY" gives "-" then " 500"; the
// '+' flag of any element gives "+" to a date of non-negative fields.
// "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz " prints the ISO 8601 text
// (2024-03-15T07:05:08.50, the offset after the seconds at a UTC offset).
// A key outside these fails with the key message naming "GregorianDate",
// "GregorianDateUTCOffset", "GregorianDateLocalTime" or
// "JulianCalendarDateUTCOffset". Nothing is rounded here.
#pragma once

#include "format/formatdata.h"
#include "timescale/gregoriandate.h"
#include "timescale/juliandate.h"
#include "timescale/timescaletags.h"

#include <ostream>

namespace ambrix {

std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<TT>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<UTCOffset>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<GregorianDate<LocalTime>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<JulianCalendarDate<UTCOffset>>& data);

} // namespace ambrix
