// Time-scale models for the generator's tests: the SOFA TAI-UTC model, the
// refusing time-zone model, and two doubles with known differences (TT - TDB
// as the main periodic term, UT1 - TT a constant).
#pragma once

#include "config/appliedmodel.h"
#include "config/modelbase.h"
#include "timescale/taimutcmodels.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ambrix::test {

// TT - TDB in seconds at a TDB Julian day: the 1.657 ms annual term.
inline double ttMinusTdbSeconds(double tdb)
{
    return -0.001657 * std::sin(6.24 + 0.017202 * (tdb - 2451545.0));
}

inline constexpr double fixedUT1MinusTT = -69.25;

class TestTTmTDB : public GeocentricTTmTDBModel {
public:
    ScalarQuantity<double, Second> compute(JulianDay<double, TDB> date) const override
    {
        return ScalarQuantity<double, Second>(ttMinusTdbSeconds(static_cast<double>(date)), Second());
    }
    ScalarQuantity<long double, Second> compute(JulianDay<long double, TDB> date) const override
    {
        return ScalarQuantity<long double, Second>(ttMinusTdbSeconds(static_cast<double>(static_cast<long double>(date))),
                                                   Second());
    }
};

class TestUT1mTT : public UT1mTTModel {
public:
    ScalarQuantity<double, Second> compute(JulianDay<double, TT>) const override { return {fixedUT1MinusTT, Second()}; }
    ScalarQuantity<long double, Second> compute(JulianDay<long double, TT>) const override
    {
        return {fixedUT1MinusTT, Second()};
    }
    ScalarQuantity<double, Second> compute(JulianDay<double, UT1>) const override { return {fixedUT1MinusTT, Second()}; }
    ScalarQuantity<long double, Second> compute(JulianDay<long double, UT1>) const override
    {
        return {fixedUT1MinusTT, Second()};
    }
};

inline Model taiUtc() { return Model(std::make_shared<TAImUTC_SOFA>()); }
inline Model timeZoneModel() { return Model(std::make_shared<TimeZone_IANA>()); }
inline Model ttMinusTdb() { return Model(std::make_shared<TestTTmTDB>()); }
inline Model ut1MinusTT() { return Model(std::make_shared<TestUT1mTT>()); }

inline AppliedModel appliedModels(const std::vector<Model>& models) { return AppliedModel(models); }

} // namespace ambrix::test
