// Conversions of two-part Julian days between TT and UT1 and between TT and TDB
// with a UT1-TT or a geocentric TT-TDB model:
//   TT  -> UT1: TT + (UT1-TT at the TT date)
//   UT1 -> TT : UT1 - (UT1-TT at the UT1 date)
//   TDB -> TT : TDB + (TT-TDB at the TDB date)
//   TT  -> TDB: TT - (TT-TDB at the TT date, by the model's inversion)
// The model is asked first; then the input is checked with ensureWellFormated
// and shifted by the difference / 86400 days (whole days into element 0, the
// rest into the fraction, normalised), in the floating type of the date.
// Nothing is allocated; errors of the model and of the check pass unchanged.
#pragma once

#include "timescale/julianday.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

namespace ambrix {

template <class T>
JulianDay<T, UT1> convertTimeScale(const JulianDay<T, TT>& date, const UT1& tag, const UT1mTTModel& model)
{
    const ScalarQuantity<T, Second> ut1MinusTT = model.compute(date);
    return JulianDay<T, UT1>((date + ut1MinusTT).data(), tag);
}

template <class T>
JulianDay<T, TT> convertTimeScale(const JulianDay<T, UT1>& date, const TT& tag, const UT1mTTModel& model)
{
    const ScalarQuantity<T, Second> ut1MinusTT = model.compute(date);
    return JulianDay<T, TT>((date - ut1MinusTT).data(), tag);
}

template <class T>
JulianDay<T, TT> convertTimeScale(const JulianDay<T, TDB>& date, const TT& tag, const GeocentricTTmTDBModel& model)
{
    const ScalarQuantity<T, Second> ttMinusTDB = model.compute(date);
    return JulianDay<T, TT>((date + ttMinusTDB).data(), tag);
}

template <class T>
JulianDay<T, TDB> convertTimeScale(const JulianDay<T, TT>& date, const TDB& tag, const GeocentricTTmTDBModel& model)
{
    const ScalarQuantity<T, Second> ttMinusTDB = model.template compute<T>(date);
    return JulianDay<T, TDB>((date - ttMinusTDB).data(), tag);
}

} // namespace ambrix
