// Chebyshev series of the ephemeris records and their first three derivatives.
//
// Method: values T_i of the Chebyshev polynomials at x in [-1, 1] and of their
// derivatives U_i, V_i, W_i by the three-term recurrences
//   T_i = 2x T_(i-1) - T_(i-2),  U_i = 2 T_(i-1) + 2x U_(i-1) - U_(i-2),
//   V_i = 2x V_(i-1) + 4 U_(i-1) - V_(i-2),  W_i = 2x W_(i-1) + 6 V_(i-1) - W_(i-2),
// each series summed from the highest degree down; derivative sums are multiplied by
// the power of the time scale factor (d x / d t) after summing.
#pragma once

#include "statetype.h"

#include <cmath>
#include <cstdint>

namespace tabulix_impl {

// Largest number of coefficients per component that the library evaluates; files with
// more are refused when they are opened (the polynomial tables live on the stack).
constexpr int kMaxChebyshevCoefficients = 256;

// std::trunc(x), bit for bit (the sign of a zero included), through an integer
// conversion inline where x may have a fraction to drop (|x| < 2^52, which fits).
[[gnu::always_inline]] inline double tabulix_truncated(double x)
{
    if (std::fabs(x) < 0x1p52)
        return std::copysign(static_cast<double>(static_cast<std::int64_t>(x)), x);
    return std::trunc(x);
}

// The tables T_0..T_(n-1) at x and, with kVelocity, U_0..U_(n-1), by the recurrences
// above (entries 0 to 2 always written: the tables hold kMaxChebyshevCoefficients).
template <bool kVelocity>
inline void tabulix_chebyshev_tables(double x, int n, double* T, double* U)
{
    const double twox = x + x;
    T[0] = 1.0;
    T[1] = x;
    T[2] = twox * x - 1.0;
    U[0] = 0.0;
    U[1] = 1.0;
    U[2] = 4.0 * x;
    for (int i = 3; i < n; ++i) {
        T[i] = T[i - 1] * twox - T[i - 2];
        if constexpr (kVelocity)
            U[i] = 2.0 * T[i - 1] + twox * U[i - 1] - U[i - 2];
    }
}

// Evaluates c components of n coefficients each, starting at coeffs[0] (component j,
// degree i at coeffs[j * n + i]), at the normalised time x, up to the given order.
// c <= 3: position series only; the derivatives come from the derivatives of the
// series, scaled by scale, scale^2, scale^3; components c to 2 are 0.
// c > 3: components 0 to 2 are the position series and 3 to 5 the velocity series;
// the velocity is the value of the velocity series, acceleration and jerk its first
// and second derivatives scaled by scale and scale^2.
// Requires 1 <= n <= kMaxChebyshevCoefficients and 0 <= order <= 3.
void tabulix_interpol_PV_lowlevel(stateType& state, const double* coeffs, double x, double scale, int n, int c,
                                  int order);

// Two records of the same layout at the same x and scale (the two segments of a
// geocentric Moon): the polynomial tables are formed once, and each state is bit for
// bit the one tabulix_interpol_PV_lowlevel gives for its record.
void tabulix_interpol_PV_lowlevel_pair(stateType& a, const double* coeffsA, stateType& b, const double* coeffsB,
                                       double x, double scale, int n, int c, int order);

// The velocity alone of three position series (c = 3) at x into state.v[1], bit for bit
// the velocity tabulix_interpol_PV_lowlevel gives at order 1 (the position it would
// give is already known to the caller).
void tabulix_interpol_V_lowlevel(stateType& state, const double* coeffs, double x, double scale, int n);

} // namespace tabulix_impl
