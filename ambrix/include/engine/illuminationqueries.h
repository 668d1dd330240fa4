// The phase, illumination and apparent disk geometry of a body, and the equatorial horizontal parallax.
// Members of the engine (engine/ambrix.h: class Ambrix derives from IlluminationQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/axis.h"
#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/ring.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class IlluminationQueries {
public:
    // ---- Illumination and apparent disk geometry (illumination.cpp). JD is
    // JulianDay<double, TT>. Position angles at a target are measured from
    // the north of the observer's frame through east: with p the unit vector
    // towards the target and k the frame's z axis, E = k x p, N = p x E and the
    // angle of v is atan2(v.E, v.N). Degenerate geometry gives NaN.

    // The angle at target between the directions to the observer's body
    // centre and to the Sun, in [0, pi] (the cosine clamped to [-1, 1]), from
    // the airless models: the target seen at t from the observer's body centre
    // and, with a light-time model, the Sun seen from the target at the date
    // at which the target is seen. The target 10 throws RuntimeError kind 6
    // "Phase of the Sun is not computable"; an observer on the Sun gives 0.
    template <class JD>
    ScalarQuantity<double, Radian> getPhase(JD date, NaifIdBody target, Observer observer, Radian unit,
                                            const AppliedModel& models);
    // The same in degrees (57.29577951308232 per radian).
    template <class JD>
    ScalarQuantity<double, DegreeRaw<7>> getPhase(JD date, NaifIdBody target, Observer observer, DegreeRaw<7> unit,
                                                  const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getPhase(const std::vector<JD>& dates, NaifIdBody target,
                                                         Observer observer, Radian unit, const AppliedModel& models);
    // (1 + cos phase) / 2, in [0, 1].
    template <class JD>
    double getIlluminatedFraction(JD date, NaifIdBody target, Observer observer, const AppliedModel& models);
    template <class JD>
    std::vector<double> getIlluminatedFraction(const std::vector<JD>& dates, NaifIdBody target, Observer observer,
                                               const AppliedModel& models);
    // asin(R / distance), R the provider's equatorial or polar radius of the
    // place's body (an axis other than those two: the provider's error), the
    // distance the light-time corrected distance from the observer. The
    // provider and R are fetched once, before the first date. A distance
    // below R gives NaN.
    template <class JD>
    ScalarQuantity<double, Radian> getAppAngularRadius(JD date, Place target, Observer observer, Radian unit,
                                                       Axis axis, const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getAppAngularRadius(const std::vector<JD>& dates, Place target,
                                                                    Observer observer, Radian unit, Axis axis,
                                                                    const AppliedModel& models);
    // A ring: its radius (second value of its constant, read once) seen at
    // the planet's distance for MajorEllipsis; times the sine of the
    // planetocentric latitude of the planet's sub-observer point for
    // MinorEllipsis (signed: negative seen from south of the ring plane). Any
    // other axis throws std::runtime_error "Axis of a ring should be the major
    // or minor axis" at the first date.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getAppAngularRadius(const std::vector<JD>& dates, const Ring& target,
                                                                    Observer observer, Radian unit, Axis axis,
                                                                    const AppliedModel& models);
    // The position angle of the target's rotation pole (body-fixed z axis at
    // the observation date), in [0, 2 pi).
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getNorthPolePositionAngle(const std::vector<JD>& dates,
                                                                          NaifIdBody target, Observer observer,
                                                                          Radian unit, const AppliedModel& models);
    // The position angle of the applied sub-solar point model's point (as a
    // vector from the target's centre, body-fixed axes of the model's date),
    // in (-pi, pi].
    template <class JD>
    ScalarQuantity<double, Radian> getSubSolarPointPositionAngle(JD date, NaifIdBody target, Observer observer,
                                                                 Radian unit, const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getSubSolarPointPositionAngle(const std::vector<JD>& dates,
                                                                              NaifIdBody target, Observer observer,
                                                                              Radian unit,
                                                                              const AppliedModel& models);
    // The sub-solar point's angle x turned by half a turn away from it: x - pi
    // for x < 0, x + pi otherwise, so in (-2 pi, -pi) or [pi, 2 pi].
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getDefectIlluminationPositionAngle(const std::vector<JD>& dates,
                                                                                   NaifIdBody target,
                                                                                   Observer observer, Radian unit,
                                                                                   const AppliedModel& models);
    // r |2k - 1| and r (2 - 2k), r the equatorial apparent radius, k the
    // illuminated fraction.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>>
    getAppAngularDistanceFromCenterToTerminator(const std::vector<JD>& dates, NaifIdBody target, Observer observer,
                                                Radian unit, const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>>
    getAppAngularDistanceFromTerminatorToDarkLimb(const std::vector<JD>& dates, NaifIdBody target,
                                                  Observer observer, Radian unit, const AppliedModel& models);

    // ---- Equatorial horizontal parallax (equatorialhorizontalparallax.cpp).
    // The Earth's (399) apparent angular radius along its equatorial axis
    // (getAppAngularRadius) seen by an observer at body in the BCRF: the
    // Earth's equatorial radius of the first ephemeris provider over the
    // light-time corrected distance, in radians. Without an ephemeris
    // provider: std::runtime_error "No available provider  (DataManager::getProvider)".
    template <class JD>
    ScalarQuantity<double, Radian> getEquatorialHorizontalParallax(JD date, Place body, Radian unit,
                                                                   const AppliedModel& models);
    // One value per date, in date order, through transformVector.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getEquatorialHorizontalParallax(const std::vector<JD>& dates,
                                                                                Place body, Radian unit,
                                                                                const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
