// The TAI-UTC model family ("TimeScale-TAImUTC"), the engine's source of leap seconds.
//
// A model turns TAI Julian days into UTC calendar dates and back (a UTC date
// may lie inside a leap second: second 60 to below 61), gives a UTC midnight as
// a TT Julian day with that day's TAI-UTC, and tells how many seconds a UTC
// minute lasts. A model class Impl derives from TAImUTCModelChild<Impl>, which
// implements every operation of the family from Impl's own routines:
//   computeModel(JulianDay<T, TAI>, GregorianDate<UTC>&)             T double, long double
//   computeModel(GregorianDate<UTC> const&, JulianDay<T, TAI>&)      T double, long double
//   computeModel(GregorianDate<UTC> const&, JulianDay<double, TT>&, ScalarQuantity<double, Second>&)
//   getSecondLimitModel<T>(year, month, day, hour, minute) -> T      T double, long double
// Every operation is const; models are shared between threads.
#pragma once

#include "config/modelbase.h"
#include "timescale/gregoriandate.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

namespace ambrix {

class TAImUTCModel : public ModelBase {
public:
    // TAI Julian day to UTC calendar date.
    virtual void compute(JulianDay<double, TAI> tai, GregorianDate<UTC>& utc) const = 0;
    virtual void compute(JulianDay<long double, TAI> tai, GregorianDate<UTC>& utc) const = 0;
    // UTC calendar date to TAI Julian day.
    virtual void compute(const GregorianDate<UTC>& utc, JulianDay<double, TAI>& tai) const = 0;
    virtual void compute(const GregorianDate<UTC>& utc, JulianDay<long double, TAI>& tai) const = 0;
    // A UTC date at 00:00:00 to its TT Julian day and that day's TAI-UTC.
    virtual void compute(const GregorianDate<UTC>& utc, JulianDay<double, TT>& tt,
                         ScalarQuantity<double, Second>& taiMinusUtc) const = 0;
    // Length in seconds of the UTC minute that begins at year-month-day hour:minute.
    virtual void getSecondLimit(int year, int month, int day, int hour, int minute, double& limit) const = 0;
    virtual void getSecondLimit(int year, int month, int day, int hour, int minute, long double& limit) const = 0;
};

template <class Impl>
class TAImUTCModelChild : public TAImUTCModel {
public:
    void compute(JulianDay<double, TAI> tai, GregorianDate<UTC>& utc) const override { impl().computeModel(tai, utc); }
    void compute(JulianDay<long double, TAI> tai, GregorianDate<UTC>& utc) const override
    {
        impl().computeModel(tai, utc);
    }
    void compute(const GregorianDate<UTC>& utc, JulianDay<double, TAI>& tai) const override
    {
        impl().computeModel(utc, tai);
    }
    void compute(const GregorianDate<UTC>& utc, JulianDay<long double, TAI>& tai) const override
    {
        impl().computeModel(utc, tai);
    }
    void compute(const GregorianDate<UTC>& utc, JulianDay<double, TT>& tt,
                 ScalarQuantity<double, Second>& taiMinusUtc) const override
    {
        impl().computeModel(utc, tt, taiMinusUtc);
    }
    void getSecondLimit(int year, int month, int day, int hour, int minute, double& limit) const override
    {
        limit = impl().template getSecondLimitModel<double>(year, month, day, hour, minute);
    }
    void getSecondLimit(int year, int month, int day, int hour, int minute, long double& limit) const override
    {
        limit = impl().template getSecondLimitModel<long double>(year, month, day, hour, minute);
    }

private:
    const Impl& impl() const { return static_cast<const Impl&>(*this); }
};

} // namespace ambrix
