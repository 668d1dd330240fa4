// The time-zone model family ("TimeScale-TimeZone"): local civil time of named zones.
#pragma once

#include "config/modelbase.h"
#include "timescale/gregoriandate.h"
#include "timescale/julianday.h"

#include <string>

namespace ambrix {

class TimeZoneModel : public ModelBase {
public:
    // TAI Julian day to the local date of the zone held by the result's tag.
    virtual void compute(JulianDay<double, TAI> tai, GregorianDate<LocalTime>& local) const = 0;
    // The handle of a zone by name (the handle a LocalTime tag holds).
    virtual TimeZoneHandle parseTimeZone(const std::string& name) const = 0;
    // Local fields of the named zone as a local-time date with its offset in force.
    virtual GregorianDate<LocalTime> parseLocalTime(GregorianCalendarDateRaw date, const std::string& name) const = 0;
    virtual bool isTimeZoneSupported(const std::string& name) const = 0;
};

// "TimeScale-TimeZone-IANA". This system has no time-zone database: every
// operation that needs zone rules throws std::runtime_error
// "Time zone or local calendar dates are not available", and no zone is
// supported. No data, no configuration keys.
class TimeZone_IANA : public TimeZoneModel {
public:
    void compute(JulianDay<double, TAI> tai, GregorianDate<LocalTime>& local) const override;
    TimeZoneHandle parseTimeZone(const std::string& name) const override;
    GregorianDate<LocalTime> parseLocalTime(GregorianCalendarDateRaw date, const std::string& name) const override;
    // True when parseTimeZone gives a handle other than null; false when it
    // gives null or throws. Never throws.
    bool isTimeZoneSupported(const std::string& name) const override;

    [[noreturn]] static void throwExceptionNoCppChrono();
};

} // namespace ambrix
