// The bound that lets the Earth-wide contact search pass over the steps of
// its 0.02-day grid that cannot hold a contact (ShadowContactBound).
//
// The four discriminant contact functions are D = u2 - w2, u = sqrt(x2 + (y /
// rho1)2) the distance of the shadow axis from the Earth's centre on the
// scaled fundamental plane and w = 1 + L k, k = u / sqrt(x2 + y2) in [1, 1 /
// sqrt(1 - e2)], L = l1, -l1, |l2| or -|l2|; the central function is u2 - 1
// (w = 1). A contact is a date at which u = w. Over one eclipse's window w
// stays within [wLow, wHigh] (L within a margin of its value at the greatest
// phase, the margin from the rate of l1 and l2 that the axis's speed bounds),
// and u changes no faster than rate (target radii per day): from a value of D
// the least change of u that reaches [wLow, wHigh], over rate, is the time
// before which D cannot vanish (distance / rate).
//
// The rate: the Moon's geocentric speed (relativeSpeedBound, 1.25 times its
// greatest 1.083 km/s) plus the turn of the fundamental system (its axis
// follows the Sun's geocentric direction as seen from the Moon, under 0.019
// radian per day; the system's vectors turn under 0.05 radian per day) times
// the Moon's greatest distance, in target radii, times 1 / rho1, plus the
// change of 1 / rho1 itself; light time and aberration change the apparent
// directions' rates by far less than the margins.
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"

namespace ambrix::internal {

enum class ShadowContactKind { PenumbraOuter, PenumbraInner, UmbraOuter, UmbraInner, Central };

struct ShadowContactBound {
    double rate = 0;                  // bound of |u'| (target radii per day); 0: none
    double wLow = 1, wHigh = 1;       // the range of w over the window
    // The least change of u from a value of D to a contact (0 when the
    // value is 0 or not a number).
    double distance(double value) const;
};

// The greatest distance of the Moon from the Earth's centre (km) and the
// greatest turn of the fundamental system (radian per day) of the rate.
inline constexpr double kMoonGreatestDistanceKm = 410000.0;
inline constexpr double kFundamentalTurnPerDay = 0.05;

// The bound of a contact function over [greatest - window, greatest +
// window] from the elements at the greatest phase: the geometry's target
// radius and ellipsoid give the rate and k's range.
ShadowContactBound shadowContactBound(ShadowContactKind kind, const BesselPlaneEclipse::BesselianElements& atGreatest,
                                      double targetRadiusKm, double flattening, double windowDays);

} // namespace ambrix::internal
