// Time-scale tags.
//
// TT (30), TDB (33), UT1 (27), TAI (29) and UTC (28) are static unit tags
// holding only their identifier (units/unittags.h). The two tags below carry
// data: UTCOffset (34) an offset from UTC in whole seconds, LocalTime (35) the
// handle of a time zone. Julian days exist in TT, TDB, UT1 and TAI only; the
// other scales exist as calendar dates.
#pragma once

#include "units/unittags.h"

#include <climits>
#include <string>

namespace ambrix {

// Civil time at a fixed offset from UTC. The offset is in whole seconds,
// positive when the civil time is ahead of UTC; INT_MAX means not set.
class UTCOffset : public Unit {
public:
    static constexpr short id = 34;

    constexpr UTCOffset() noexcept : Unit(id), offset_(INT_MAX) {}
    // hours * 3600 + minutes * 60; both carry the sign (UTC-05:30 is (-5, -30)).
    constexpr UTCOffset(int hours, int minutes) noexcept : Unit(id), offset_(hours * 3600 + minutes * 60) {}

    // The offset in seconds (INT_MAX when not set).
    constexpr int getOffset() const noexcept { return offset_; }
    constexpr bool isSet() const noexcept { return offset_ != INT_MAX; }

    // "+hh:mm" or "-hh:mm" (sign "+" for zero); whole minutes of |offset| only.
    std::string toString() const;

private:
    int offset_;
};

// True when the offsets in seconds differ (the identifiers are not compared).
constexpr bool operator!=(const UTCOffset& a, const UTCOffset& b) noexcept
{
    return a.getOffset() != b.getOffset();
}

// Rules of a time zone; this system has no time-zone database, so no such
// object is ever made and a handle is always null.
class TimeZoneRules;
using TimeZoneHandle = const TimeZoneRules*;

// Local civil time of a named time zone: the zone handle, not owned.
class LocalTime : public Unit {
public:
    static constexpr short id = 35;

    constexpr LocalTime() noexcept : Unit(id), zone_(nullptr) {}
    constexpr explicit LocalTime(TimeZoneHandle zone) noexcept : Unit(id), zone_(zone) {}

    constexpr TimeZoneHandle getTimeZone() const noexcept { return zone_; }

private:
    TimeZoneHandle zone_;
};

} // namespace ambrix
