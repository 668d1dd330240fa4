/*
 * Rounds Gregorian and Julian calendar dates in UTC, at a fixed offset or in local time. The
 * public overloads pass roundCalendarDate a callback giving the length of a minute, because a
 * minute with a leap second does not have 60 seconds. That length comes from the TAI-UTC model,
 * which is asked in UTC and in the Gregorian calendar, so offset and Julian dates are converted
 * first. Local dates are rounded as dates at their current offset.
 */
#include "timescale/rounddate.h"

#include "base/exceptions.h"
#include "timescale/juliandayconversion.h"
#include "timescale/timemessage.h"

namespace ambrix {

namespace internal {

void throwInvalidRoundField(char field)
{
    // The cast to signed char gives the same code whether plain char is signed or not: byte 0xE9
    // is reported as -23 everywhere.
    throw std::range_error(std::string("Invalid round field : '") + field +
                           "' (ascii code : " + std::to_string(static_cast<int>(static_cast<signed char>(field))) + ")");
}

// The five arguments are ignored; they keep the signature in line with the other minute-length
// functions, which do depend on the date.
double uniformSecondLimit(int, int, int, int, int) { return 60.0; }

namespace {

double utcMinuteLength(const TAImUTCModel& model, int year, int month, int day, int hour, int minute)
{
    // The model answers through limit, which stays 0 if the call does not write it.
    double limit = 0;
    model.getSecondLimit(year, month, day, hour, minute, limit);
    return limit;
}

// The length of the minute at the offset: that of the same instant in UTC.
double offsetMinuteLength(const TAImUTCModel& model, const UTCOffset& offset, int year, int month, int day, int hour,
                          int minute)
{
    // Only the start of the minute is converted. For example 2017-01-01 00:59 at +01:00 is
    // 2016-12-31 23:59 UTC, a minute of 61 seconds, although the local date shows no year end.
    const auto utc = convertTimeScale(GregorianDate<UTCOffset>(year, month, day, hour, minute, 0.0, offset), UTC()).data();
    return utcMinuteLength(model, utc.year, utc.month, utc.day, utc.hour, utc.minute);
}

} // namespace

} // namespace internal

GregorianDate<UTC> round(const GregorianDate<UTC>& date, char leading, char field, int decimals,
                         const TAImUTCModel& model)
{
    return roundCalendarDate(date, leading, field, decimals, [&](int y, int m, int d, int h, int mi) {
        return internal::utcMinuteLength(model, y, m, d, h, mi);
    });
}

GregorianDate<UTCOffset> round(const GregorianDate<UTCOffset>& date, char leading, char field, int decimals,
                               const TAImUTCModel& model)
{
    // The callback receives bare calendar fields, so the offset has to be captured beside them.
    const UTCOffset offset = date.cunit<0>();
    return roundCalendarDate(date, leading, field, decimals, [&](int y, int m, int d, int h, int mi) {
        return internal::offsetMinuteLength(model, offset, y, m, d, h, mi);
    });
}

GregorianDate<LocalTime> round(const GregorianDate<LocalTime>& date, char leading, char field, int decimals,
                               const TAImUTCModel& model)
{
    // The offset in force before rounding serves for the rounding and is put back on the result
    // with the zone name; it is not looked up again for the rounded fields.
    const GregorianDate<UTCOffset> civil(date.data(), date.getUTCOffset());
    const GregorianDate<UTCOffset> rounded = round(civil, leading, field, decimals, model);
    return GregorianDate<LocalTime>(rounded.data(), date.cunit<0>(), date.getUTCOffset(), date.getTimeZoneName());
}

JulianCalendarDate<UTC> round(const JulianCalendarDate<UTC>& date, char leading, char field, int decimals,
                              const TAImUTCModel& model)
{
    return roundCalendarDate(date, leading, field, decimals, [&](int y, int m, int d, int h, int mi) {
        // Only the day changes name between the calendars, so hour and minute pass through. Noon
        // keeps the conversion away from a day boundary. Julian 2016-12-18 becomes Gregorian
        // 2016-12-31, whose 23:59 has the leap second.
        const auto g = JulianCalendarDate<UTC>(y, m, d, 12, 0, 0.0).toGregorianDate().data();
        return internal::utcMinuteLength(model, g.year, g.month, g.day, h, mi);
    });
}

JulianCalendarDate<UTCOffset> round(const JulianCalendarDate<UTCOffset>& date, char leading, char field, int decimals,
                                    const TAImUTCModel& model)
{
    const UTCOffset offset = date.cunit<0>();
    return roundCalendarDate(date, leading, field, decimals, [&](int y, int m, int d, int h, int mi) {
        // The day is checked before the day-number arithmetic, so a day outside its month ends in
        // OutOfRange instead of being converted.
        if (d < 1 || d > JulianCalendarDate<UTCOffset>::getDaysInMonth(y, m))
            throw OutOfRange(OutOfRange::Code::JulianCalendarDay,
                             internal::locatedText("src/timescale/juliandate", 218, ": bad day: ") + std::to_string(d));
        const auto midnight = JulianCalendarDate<UTCOffset>::convertJulianYMDToJulianDay({y, m, d});
        GregorianDate<TT> gregorian;
        // TT has no leap seconds, so this step is a pure change of calendar; the offset is applied
        // afterwards, in offsetMinuteLength.
        convertJulianDayToGregorianDate(JulianDay<double, TT>(midnight, TT()), gregorian);
        const auto g = gregorian.data();
        return internal::offsetMinuteLength(model, offset, g.year, g.month, g.day, h, mi);
    });
}

// The short forms fix the leading field to 'Y' and call the full overloads, so both give the same
// result for that field.
GregorianDate<UTC> round(const GregorianDate<UTC>& date, char field, int decimals, const TAImUTCModel& model)
{
    return round(date, 'Y', field, decimals, model);
}
GregorianDate<UTCOffset> round(const GregorianDate<UTCOffset>& date, char field, int decimals,
                               const TAImUTCModel& model)
{
    return round(date, 'Y', field, decimals, model);
}
GregorianDate<LocalTime> round(const GregorianDate<LocalTime>& date, char field, int decimals,
                               const TAImUTCModel& model)
{
    return round(date, 'Y', field, decimals, model);
}
JulianCalendarDate<UTC> round(const JulianCalendarDate<UTC>& date, char field, int decimals, const TAImUTCModel& model)
{
    return round(date, 'Y', field, decimals, model);
}
JulianCalendarDate<UTCOffset> round(const JulianCalendarDate<UTCOffset>& date, char field, int decimals,
                                    const TAImUTCModel& model)
{
    return round(date, 'Y', field, decimals, model);
}

} // namespace ambrix
