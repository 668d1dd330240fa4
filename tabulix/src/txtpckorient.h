// Orientation of a body from the rotational elements of a text PCK (IAU/IAG model):
// pole right ascension and declination as polynomials in Julian centuries T from
// J2000 (TDB), prime meridian as a polynomial in days d, plus the nutation-precession
// terms of the body's (or its planetary system's) angles theta_j = A_2j + A_2j+1 T.
#pragma once

#include "statetype.h"

#include <functional>

namespace tabulix_impl {

// The numeric lookup of a set's text kernels: the number of values of the name, of
// which the first n are written (n <= 0: none).
using ConstantLookup = std::function<int(const char* name, double* values, int n)>;

// At most this many values of each rotational constant are used.
constexpr int kMaxOrientationValues = 100;

// A rotational constant: its name and its first values.
struct TxtPckSeries {
    char name[64] = {};
    double values[kMaxOrientationValues] = {};
    int count = 0;
};

// The rotational constants of one body, read once from the kernel pool.
struct TxtPckRotation {
    TxtPckSeries ra, dec, pm;
    TxtPckSeries nutRa, nutDec, nutPm, angles;  // angles: the body's, else its system's
};

// Reads and checks the rotational constants of body; 1, or 0 after a report
// (constants absent, a list too long, inconsistent sizes).
int tabulix_txtpck_orient_read(const ConstantLookup& lookup, int body, TxtPckRotation& rotation);
// The Euler angles below from constants already read; 0 after a report (order above 1).
int tabulix_txtpck_orient_evaluate(const TxtPckRotation& rotation, double JD0, double time, int order,
                                   stateType& state);

// The 3-1-3 Euler angles (RA + 90, 90 - DEC, W) of the body-fixed frame of body at the
// date JD0 + time (TDB), in radians, with their rates per day for order 1; 0 after a
// report (constants absent, inconsistent sizes, order above 1).
int tabulix_txtpck_orient_compute(const ConstantLookup& lookup, double JD0, double time, int body, int order,
                                  stateType& state);

} // namespace tabulix_impl
