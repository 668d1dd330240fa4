// "TimeScale-TAImUTC-SOFA": TAI-UTC from the leap-second table of the SOFA
// routines (ERFA's eraDat, with the drifting offsets used before 1972).
//
// No data, no configuration keys. UTC dates go to TAI through Dtf2d and Utctai,
// TAI Julian days to UTC dates through Taiutc and D2dtf ("UTC", 9 decimals of
// the second, so a second inside a positive leap second runs from 60 to
// 60.999999999). SOFA's "dubious year" status (+1: before 1960, or years well
// after the table's release) is accepted everywhere.
//
// Failures are std::logic_error, texts after "include/timescale/taimutcmodels (<line>)":
//   UTC to TAI, Dtf2d status:  -1 line 97 ": bad year (Dtf2d): " + year,
//     -2 line 100 ": bad month (Dtf2d): ", -3 line 104 ": bad day (Dtf2d): ",
//     -4 line 108 ": bad hour (Dtf2d): ", -5 line 111 ": bad minute (Dtf2d): ",
//     -6 line 115 ": bad second (Dtf2d): " + second (six decimals),
//     2 or 3 line 93 ": time is after end of day (Dtf2d): " + second (six decimals),
//     any other line 119 ": unknown output status (Dtf2d): " + status;
//   TAI to UTC: Taiutc -1 line 39 ": bad date (Taiutc): ", D2dtf -1 line 57
//     ": bad date (D2dtf): ", each + the sum of the two TAI parts ("%f");
//     another D2dtf status line 61 ": unknown output status (D2dtf): " + status.
// A negative status in the minute length or the start-of-day form throws
// "Internal error (TAImUTC_SOFA::<operation>): kelvo::<call> returns " + status.
#pragma once

#include "timescale/taimutcmodel.h"
#include "timescale/timemessage.h"

#include <erfa.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace internal {
[[noreturn]] void throwDtf2dError(int status, const GregorianCalendarDateRaw& date);
[[noreturn]] void throwTaiToUtcError(int line, const char* text, const std::string& value);
[[noreturn]] void throwSofaStatus(const char* operation, const char* call, int status);
} // namespace internal

class TAImUTC_SOFA : public TAImUTCModelChild<TAImUTC_SOFA> {
public:
    // UTC date to TAI Julian day: Dtf2d("UTC") then Utctai, normalised in T.
    // The second must lie below the length of its minute (61 in the 23:59
    // minute before a positive leap second).
    template <class T>
    void computeModel(const GregorianDate<UTC>& date, JulianDay<T, TAI>& result) const
    {
        const GregorianCalendarDateRaw& d = date.cvalue<0>();
        double u1 = 0;
        double u2 = 0;
        const int status = eraDtf2d("UTC", d.year, d.month, d.day, d.hour, d.minute, d.second, &u1, &u2);
        if (status != 0 && status != 1)
            internal::throwDtf2dError(status, d);
        double t1 = 0;
        double t2 = 0;
        eraUtctai(u1, u2, &t1, &t2);
        result = JulianDay<T, TAI>(makeJulianDayRaw(static_cast<T>(t1), static_cast<T>(t2)), TAI());
    }

    // TAI Julian day to UTC date; a non-finite fraction gives the unset date.
    template <class T>
    void computeModel(const JulianDay<T, TAI>& tai, GregorianDate<UTC>& result) const
    {
        if (!tai.isFinite()) {
            result = GregorianDate<UTC>();
            return;
        }
        double u1 = 0;
        double u2 = 0;
        if (eraTaiutc(static_cast<double>(tai.date1()), static_cast<double>(tai.date2()), &u1, &u2) == -1)
            internal::throwTaiToUtcError(39, ": bad date (Taiutc): ", internal::fixedSix(tai.date1() + tai.date2()));
        int year = 0;
        int month = 0;
        int day = 0;
        int hmsf[4] = {0, 0, 0, 0};
        const int status = eraD2dtf("UTC", 9, u1, u2, &year, &month, &day, hmsf);
        if (status == -1)
            internal::throwTaiToUtcError(57, ": bad date (D2dtf): ", internal::fixedSix(tai.date1() + tai.date2()));
        if (status != 0 && status != 1)
            internal::throwTaiToUtcError(61, ": unknown output status (D2dtf): ", std::to_string(status));
        const T second = static_cast<T>(hmsf[2]) + static_cast<T>(hmsf[3]) * T(1e-9);
        result = GregorianDate<UTC>(year, month, day, hmsf[0], hmsf[1], static_cast<double>(second), UTC());
    }

    // A UTC date at 00:00:00 (second at most 2^-52) to its TT Julian day
    // (TAI + 32.184 s) and that day's TAI-UTC in seconds.
    void computeModel(const GregorianDate<UTC>& date, JulianDay<double, TT>& tt,
                      ScalarQuantity<double, Second>& taiMinusUtc) const;

    // Length in seconds of the UTC minute: 60 but in the 23:59 minute of a day
    // at whose end TAI-UTC changes, where it is 60 + dat(next 0 h) - (2 dat(12 h)
    // - dat(0 h)): 61 for a positive leap second, fractional before 1972.
    template <class T>
    T getSecondLimitModel(int year, int month, int day, int hour, int minute) const
    {
        if (hour != 23 || minute != 59)
            return T(60);
        const std::array<double, 3> dat = datAroundEndOfDay(year, month, day);
        return T(60) + static_cast<T>(dat[2]) - (T(2) * static_cast<T>(dat[1]) - static_cast<T>(dat[0]));
    }

private:
    // TAI-UTC at 0 h and 12 h of the day and at 0 h of the next day.
    static std::array<double, 3> datAroundEndOfDay(int year, int month, int day);
};

} // namespace ambrix
