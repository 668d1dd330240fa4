// The Earth rotation angle, the sidereal times, the equations of the origins and equinoxes and the nutation angles.
// Members of the engine (engine/ambrix.h: class Ambrix derives from SiderealTimeQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/observer.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class SiderealTimeQueries {
public:
    // ---- Earth rotation angles and sidereal times (siderealtime.cpp), in radians, at TT dates.
    // The UT1 date of t is t + (UT1 - TT) / 86400 from the applied UT1-TT
    // model at t (t first checked as a well-formed two-part day); the angles
    // come from the applied Earth orientation model (getSafeOrientationBodyEarth),
    // looked up anew for every date, as is the UT1-TT model by the queries that
    // use UT1 (the equation of the equinoxes and the nutation need none). No
    // Earth orientation parameter enters them. The list forms give one value per date, in date
    // order, through transformVector; an empty list consults no model.

    // ERA(UT1), in [0, 2pi).
    ScalarQuantity<double, Radian> getEarthRotationAngle(JulianDay<double, TT> date, const AppliedModel& models) const;
    std::vector<ScalarQuantity<double, Radian>> getEarthRotationAngle(std::vector<JulianDay<double, TT>> dates,
                                                                      const AppliedModel& models) const;
    // ERA - GAST reduced into [-pi, pi): a small angle (SOFA eo06a for IAU
    // 2006A), without the jump of a whole turn when one of the two wraps.
    std::vector<ScalarQuantity<double, Radian>> getEquationOfTheOrigins(std::vector<JulianDay<double, TT>> dates,
                                                                        const AppliedModel& models) const;
    std::vector<ScalarQuantity<double, Radian>> getEquationOfTheEquinoxes(std::vector<JulianDay<double, TT>> dates,
                                                                          Radian, const AppliedModel& models) const;
    // GMST(UT1, TT), in [0, 2pi).
    std::vector<ScalarQuantity<double, Radian>> getGreenwichMeanSiderealTime(std::vector<JulianDay<double, TT>> dates,
                                                                             Radian, const AppliedModel& models) const;
    // GAST(UT1, TT), in [0, 2pi).
    ScalarQuantity<double, Radian> getGreenwichApparentSiderealTime(JulianDay<double, TT> date, Radian,
                                                                    const AppliedModel& models) const;
    std::vector<ScalarQuantity<double, Radian>>
    getGreenwichApparentSiderealTime(std::vector<JulianDay<double, TT>> dates, Radian,
                                     const AppliedModel& models) const;
    // GAST plus the east longitude of the observer's celestiodetic place
    // (an observatory code through the observatory-code provider), reduced
    // into [0, 2pi) when finite; the observer's frame is not used. A place
    // without celestiodetic position fails with "The observer should have a
    // celestiodetic position".
    std::vector<ScalarQuantity<double, Radian>> getLocalApparentSiderealTime(std::vector<JulianDay<double, TT>> dates,
                                                                             Observer observer, Radian,
                                                                             const AppliedModel& models) const;
    // (nutation in longitude, nutation in obliquity).
    std::vector<std::tuple<ScalarQuantity<double, Radian>, ScalarQuantity<double, Radian>>>
    getNutationAngle(std::vector<JulianDay<double, TT>> dates, Radian, const AppliedModel& models) const;

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
