// Thin typed wrappers of the SOFA calendar routines (ERFA library).
#pragma once

#include <erfa.h>

#include <limits>

namespace ambrix::kelvo {

// SOFA Cal2jd: status 0 success, -1 year before -4799, -2 month outside 1 to
// 12, -3 day outside the month. On success *djm0 is 2400000.5 and *djm the
// Modified Julian Day of the date at 00:00; NaN when the routine set nothing.
template <class T>
int Cal2jd(int year, int month, int day, T* djm0, T* djm)
{
    double a = std::numeric_limits<double>::quiet_NaN();
    double b = std::numeric_limits<double>::quiet_NaN();
    const int status = eraCal2jd(year, month, day, &a, &b);
    *djm0 = static_cast<T>(a);
    *djm = static_cast<T>(b);
    return status;
}

// SOFA Jd2cal (with compensated summation): status 0 success, -1 when
// dj1 + dj2 lies outside [-68569.5, 1e9]. The parts are passed as double.
template <class T>
int Jd2cal(T dj1, T dj2, int* year, int* month, int* day, T* fraction)
{
    double f = std::numeric_limits<double>::quiet_NaN();
    const int status = eraJd2cal(static_cast<double>(dj1), static_cast<double>(dj2), year, month, day, &f);
    *fraction = static_cast<T>(f);
    return status;
}

} // namespace ambrix::kelvo
