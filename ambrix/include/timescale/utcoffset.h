// Civil time at a fixed offset from UTC: minute normalisation, the
// conversions between UTC and UTC-offset calendar dates and the comparison of
// offset dates as instants.
//
// The conversions shift the minute field by the offset in whole minutes and
// normalise with the calendar's own day steps; the second is never touched, so
// a second inside a leap second (60 to below 61) survives.
#pragma once

#include "timescale/gregoriandate.h"
#include "timescale/juliandate.h"

#include <climits>
#include <type_traits>

namespace ambrix {

// Brings the minute into 0 to 59 by carrying whole hours, then the hour into
// 0 to 23 by whole days with the calendar's getPreviousDay and getNextDay (only
// the stepped year, month and day are taken). Second and tag unchanged. An
// unset date (INT_MAX hour or minute) is returned as it is. Fails only as the
// days-in-month function of a day step does.
template <class D>
D normalizeMinuteCalendarDate(D date)
{
    auto& d = std::get<0>(date.values());
    if (d.hour == INT_MAX || d.minute == INT_MAX)
        return date;
    long long minute = d.minute;
    long long hour = d.hour;
    long long carry = minute / 60;
    minute -= carry * 60;
    if (minute < 0) {
        minute += 60;
        --carry;
    }
    hour += carry;
    d.minute = static_cast<int>(minute);
    while (hour < 0) {
        hour += 24;
        const auto previous = date.getPreviousDay().data();
        d.year = previous.year;
        d.month = previous.month;
        d.day = previous.day;
    }
    while (hour > 23) {
        hour -= 24;
        const auto next = date.getNextDay().data();
        d.year = next.year;
        d.month = next.month;
        d.day = next.day;
    }
    d.hour = static_cast<int>(hour);
    return date;
}

namespace internal {

template <class Target, class Source, class Tag>
Target shiftMinutes(const Source& date, const Tag& tag, int minutes, bool normalise)
{
    auto raw = date.data();
    Target shifted(raw, tag);
    if (!normalise)
        return shifted;
    std::get<0>(shifted.values()).minute = raw.minute + minutes;
    return normalizeMinuteCalendarDate(shifted);
}

} // namespace internal

// UTC-offset date to UTC: minute - offset / 60 (truncated toward zero),
// normalised; with a zero offset the fields are copied.
inline GregorianDate<UTC> convertTimeScale(const GregorianDate<UTCOffset>& date, const UTC& tag)
{
    const int offset = date.cunit<0>().getOffset();
    return internal::shiftMinutes<GregorianDate<UTC>>(date, tag, offset / -60, offset != 0);
}
inline JulianCalendarDate<UTC> convertTimeScale(const JulianCalendarDate<UTCOffset>& date, const UTC& tag)
{
    const int offset = date.cunit<0>().getOffset();
    return internal::shiftMinutes<JulianCalendarDate<UTC>>(date, tag, offset / -60, offset != 0);
}

// UTC date to the given offset: minute + offset / 60 (truncated toward zero),
// normalised; with a zero offset the fields are copied.
inline GregorianDate<UTCOffset> convertTimeScale(const GregorianDate<UTC>& date, const UTCOffset& offset)
{
    return internal::shiftMinutes<GregorianDate<UTCOffset>>(date, offset, offset.getOffset() / 60,
                                                            offset.getOffset() != 0);
}
inline JulianCalendarDate<UTCOffset> convertTimeScale(const JulianCalendarDate<UTC>& date, const UTCOffset& offset)
{
    return internal::shiftMinutes<JulianCalendarDate<UTCOffset>>(date, offset, offset.getOffset() / 60,
                                                                 offset.getOffset() != 0);
}

// Offset dates compare as instants: both are converted to UTC first.
inline bool operator==(const GregorianDate<UTCOffset>& a, const GregorianDate<UTCOffset>& b)
{
    return convertTimeScale(a, UTC()) == convertTimeScale(b, UTC());
}
inline bool operator<(const GregorianDate<UTCOffset>& a, const GregorianDate<UTCOffset>& b)
{
    return convertTimeScale(a, UTC()) < convertTimeScale(b, UTC());
}
inline bool operator<=(const GregorianDate<UTCOffset>& a, const GregorianDate<UTCOffset>& b)
{
    return a < b || a == b;
}
inline bool operator==(const JulianCalendarDate<UTCOffset>& a, const JulianCalendarDate<UTCOffset>& b)
{
    return convertTimeScale(a, UTC()) == convertTimeScale(b, UTC());
}
inline bool operator<(const JulianCalendarDate<UTCOffset>& a, const JulianCalendarDate<UTCOffset>& b)
{
    return convertTimeScale(a, UTC()) < convertTimeScale(b, UTC());
}
inline bool operator<=(const JulianCalendarDate<UTCOffset>& a, const JulianCalendarDate<UTCOffset>& b)
{
    return a < b || a == b;
}

} // namespace ambrix
