// Gregorian calendar date with its time of day, in one time scale.
//
// GregorianDate<TS> (TS one of TT, TDB, UT1, UTC, TAI, UTCOffset) is a plain
// value: the raw fields and the time-scale tag, stored exactly as given (a
// minute of 75 stays 75). The fields are checked when the date is converted to
// a Julian day (juliandayconversion.h) and, in UTC, by the TAI-UTC model.
// GregorianDate<LocalTime> also holds the UTC offset in force and the zone's name.
//
// Calendar: proleptic Gregorian, astronomical year numbering; the month lengths
// and the leap-year rule are SOFA Cal2jd's, which knows no year before -4799.
// Failures of getDaysInMonth (texts after "src/timescale/gregoriandate (<line>)"):
//   month outside 1 to 12: std::out_of_range, line 49, ": bad month (getDaysInMonth) :" + month
//   February before -4799: std::logic_error, line 65, ": bad year (Cal2jd): " + year
//   another Cal2jd status: std::logic_error, line 71, ": unknown output status (Cal2jd): " + status
#pragma once

#include "timescale/calendardateraw.h"
#include "timescale/timescaletags.h"
#include "units/quantity.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ambrix {

namespace internal {
int gregorianDaysInMonth(int year, int month);
} // namespace internal

// The Julian day number of the Gregorian day: the two parts of its 12:00:00 TT
// Julian day summed and rounded, halves away from zero (2000-01-01 gives
// 2451545). Fails as that conversion does (OutOfRange codes 0 to 2).
int makeJulianDayTTFromGregorianDate(int year, int month, int day);

template <class TS>
class GregorianDate : public Quantity<std::tuple<GregorianCalendarDateRaw>, QuantityUnit<TS>> {
    using Base = Quantity<std::tuple<GregorianCalendarDateRaw>, QuantityUnit<TS>>;

public:
    // The unset date (INT_MAX fields, NaN second) with a default tag.
    GregorianDate() = default;
    GregorianDate(const GregorianCalendarDateRaw& date, const TS& tag)
        : Base(std::tuple<GregorianCalendarDateRaw>(date), QuantityUnit<TS>(tag))
    {
    }
    GregorianDate(int year, int month, int day, int hour, int minute, double second, const TS& tag = TS())
        : GregorianDate(GregorianCalendarDateRaw{year, month, day, hour, minute, second}, tag)
    {
    }

    GregorianCalendarDateRaw data() const { return this->template cvalue<0>(); }

    // 00:00:00 of the neighbouring day; the tag (an offset included) is kept.
    GregorianDate getNextDay() const
    {
        return GregorianDate(internal::CalendarDateHelper<GregorianCalendarDateRaw>::getNextDay(data(), &getDaysInMonth),
                             this->template cunit<0>());
    }
    GregorianDate getPreviousDay() const
    {
        return GregorianDate(
            internal::CalendarDateHelper<GregorianCalendarDateRaw>::getPreviousDay(data(), &getDaysInMonth),
            this->template cunit<0>());
    }

    // 0 Monday to 6 Sunday; hour, minute, second and scale play no part.
    int getDayOfWeek() const
    {
        const auto& d = this->template cvalue<0>();
        int r = (makeJulianDayTTFromGregorianDate(d.year, d.month, d.day) - 2451540) % 7;
        return r < 0 ? r + 7 : r;
    }
    // 1 for 1 January.
    int getDayOfYear() const
    {
        const auto& d = this->template cvalue<0>();
        return makeJulianDayTTFromGregorianDate(d.year, d.month, d.day) -
               makeJulianDayTTFromGregorianDate(d.year, 1, 1) + 1;
    }

    static int getDaysInMonth(int year, int month) { return internal::gregorianDaysInMonth(year, month); }
    static int getDaysInYear(int year)
    {
        return internal::CalendarDateHelper<GregorianCalendarDateRaw>::getDaysInYear(year, &getDaysInMonth);
    }
};

// Local civil time of a time zone: the fields, the zone tag, the UTC offset in
// force at that date and the zone's name (owned).
template <>
class GregorianDate<LocalTime> : public Quantity<std::tuple<GregorianCalendarDateRaw>, QuantityUnit<LocalTime>> {
    using Base = Quantity<std::tuple<GregorianCalendarDateRaw>, QuantityUnit<LocalTime>>;

public:
    GregorianDate() = default;
    // The offset not set, the name empty; the first argument is not used.
    GregorianDate(void*, const GregorianCalendarDateRaw& date, const LocalTime& zone)
        : Base(std::tuple<GregorianCalendarDateRaw>(date), QuantityUnit<LocalTime>(zone))
    {
    }
    GregorianDate(const GregorianCalendarDateRaw& date, const LocalTime& zone, const UTCOffset& offset, std::string name)
        : Base(std::tuple<GregorianCalendarDateRaw>(date), QuantityUnit<LocalTime>(zone)), offset_(offset),
          name_(std::move(name))
    {
    }

    GregorianCalendarDateRaw data() const { return cvalue<0>(); }
    const UTCOffset& getUTCOffset() const { return offset_; }
    const std::string& getTimeZoneName() const { return name_; }

    // 00:00:00 of the neighbouring day, same zone, offset (not recomputed) and name.
    GregorianDate getNextDay() const
    {
        return GregorianDate(internal::CalendarDateHelper<GregorianCalendarDateRaw>::getNextDay(data(), &getDaysInMonth),
                             cunit<0>(), offset_, name_);
    }
    GregorianDate getPreviousDay() const
    {
        return GregorianDate(
            internal::CalendarDateHelper<GregorianCalendarDateRaw>::getPreviousDay(data(), &getDaysInMonth),
            cunit<0>(), offset_, name_);
    }

    static int getDaysInMonth(int year, int month) { return internal::gregorianDaysInMonth(year, month); }
    static int getDaysInYear(int year)
    {
        return internal::CalendarDateHelper<GregorianCalendarDateRaw>::getDaysInYear(year, &getDaysInMonth);
    }

private:
    UTCOffset offset_;
    std::string name_;
};

// Field comparisons of two dates of one scale (UTC-offset dates: utcoffset.h).
template <class TS>
    requires(!std::is_same_v<TS, UTCOffset> && !std::is_same_v<TS, LocalTime>)
bool operator==(const GregorianDate<TS>& a, const GregorianDate<TS>& b)
{
    return internal::CalendarDateHelper<GregorianCalendarDateRaw>::cmpeq(a.template cvalue<0>(), b.template cvalue<0>());
}

template <class TS>
    requires(!std::is_same_v<TS, UTCOffset> && !std::is_same_v<TS, LocalTime>)
bool operator<(const GregorianDate<TS>& a, const GregorianDate<TS>& b)
{
    return internal::CalendarDateHelper<GregorianCalendarDateRaw>::cmplt(a.template cvalue<0>(), b.template cvalue<0>());
}

template <class TS>
    requires(!std::is_same_v<TS, UTCOffset> && !std::is_same_v<TS, LocalTime>)
bool operator<=(const GregorianDate<TS>& a, const GregorianDate<TS>& b)
{
    return a < b || a == b;
}

} // namespace ambrix
