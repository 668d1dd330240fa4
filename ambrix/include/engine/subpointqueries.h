// The sub-observer and sub-solar points and the Sun's orbital longitude of a body.
// Members of the engine (engine/ambrix.h: class Ambrix derives from SubPointQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/pos.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class SubPointQueries {
public:
    // ---- Sub-observer and sub-solar points, orbital longitude of the Sun
    // (subpoints.cpp). JD is JulianDay<double, TT>; the date-list forms run the
    // one-date form per date through transformVector, in date order.

    // The applied sub-observer point model's point (looked up before the TT-TDB
    // model) at the TDB date of t, in the frame BodyFixed.
    template <class JD>
    Pos<double> getSubObserverPoint(JD date, NaifIdBody body, Observer observer, const AppliedModel& models);
    template <class JD>
    std::vector<Pos<double>> getSubObserverPoint(const std::vector<JD>& dates, NaifIdBody body, Observer observer,
                                                 const AppliedModel& models);
    // The applied sub-solar point model's point at the TT date itself, in the frame BodyFixed.
    template <class JD>
    Pos<double> getSubSolarPoint(JD date, NaifIdBody body, Observer observer, const AppliedModel& models);
    template <class JD>
    std::vector<Pos<double>> getSubSolarPoint(const std::vector<JD>& dates, NaifIdBody body, Observer observer,
                                              const AppliedModel& models);
    // The Sun's longitude seen from body's centre in the body's orbital frame
    // (x towards the node where the Sun's apparent path crosses the body's
    // equator going north, z along the pole of the orbit, from the geometric
    // position and velocity), in (-pi, pi]: 0 at the northern spring equinox,
    // pi/2 at the summer solstice. Refraction is dropped first; the body is
    // taken at t minus the light time to the observer when a light-time model
    // is applied (the observer enters only there). Degenerate geometry (body
    // 10, an orbit pole along the rotation pole) gives NaN.
    template <class JD>
    ScalarQuantity<double, Radian> getPlanetocentricOrbitalLongitudeOfSun(JD date, NaifIdBody body, Observer observer,
                                                                          const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getPlanetocentricOrbitalLongitudeOfSun(const std::vector<JD>& dates,
                                                                                       NaifIdBody body,
                                                                                       Observer observer,
                                                                                       const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
