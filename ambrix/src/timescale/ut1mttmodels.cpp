#include "timescale/ut1mttmodels.h"

#include "config/configreader.h"
#include "config/configwriter.h"

#include <erfa.h>

#include <cmath>
#include <limits>

namespace ambrix {

namespace {

template <class T>
ScalarQuantity<T, Second> notANumber()
{
    return internal::seconds<T>(std::numeric_limits<T>::quiet_NaN());
}

template <class T, class TS>
bool hasNaNPart(const JulianDay<T, TS>& date)
{
    return std::isnan(date.date1()) || std::isnan(date.date2());
}

} // namespace

// --- UT1 = UTC -------------------------------------------------------------

template <class T>
ScalarQuantity<T, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<T, TT>& date) const
{
    if (hasNaNPart(date))
        return notANumber<T>();
    double tai1 = 0, tai2 = 0, utc1 = 0, utc2 = 0;
    // Status +1 (dubious year) is accepted; a refused date has no UTC.
    if (eraTttai(static_cast<double>(date.date1()), static_cast<double>(date.date2()), &tai1, &tai2) < 0 ||
        eraTaiutc(tai1, tai2, &utc1, &utc2) < 0)
        return notANumber<T>();
    return internal::seconds<T>(((static_cast<T>(utc1) - date.date1()) + (static_cast<T>(utc2) - date.date2())) *
                                T(86400));
}

template <class T>
ScalarQuantity<T, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<T, UT1>& date) const
{
    if (hasNaNPart(date))
        return notANumber<T>();
    double tai1 = 0, tai2 = 0;
    if (eraUtctai(static_cast<double>(date.date1()), static_cast<double>(date.date2()), &tai1, &tai2) < 0)
        return notANumber<T>();
    const JulianDay<T, TAI> tai(makeJulianDayRaw(static_cast<T>(tai1), static_cast<T>(tai2)), TAI());
    // TT - TAI = 32.184 s; in double the shift is 0.00037249999999999995 day.
    const JulianDay<T, TAI> tt = tai + internal::seconds<T>(static_cast<T>(32.184L));
    return internal::seconds<T>(((date.date1() - tt.date1()) + (date.date2() - tt.date2())) * T(86400));
}

template ScalarQuantity<double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<double, TT>&) const;
template ScalarQuantity<long double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<long double, TT>&) const;
template ScalarQuantity<double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<double, UT1>&) const;
template ScalarQuantity<long double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<long double, UT1>&) const;

std::uint64_t UT1mTT_noUT1mUTC::memoId() const
{
    static const std::uint64_t id = nextEvaluationMemoId();
    return id;
}

// --- Fixed difference --------------------------------------------------------

void UT1mTT_FixedDifference::loadConfig(ConfigReader& reader)
{
    double difference = 0;
    reader.get("UT1mTT", difference);
    difference_ = internal::seconds(difference);
    memoId_ = nextEvaluationMemoId();
}

void UT1mTT_FixedDifference::saveConfig(ConfigWriter& writer) const
{
    writer.set("UT1mTT", difference_.data());
}

} // namespace ambrix
