// The elongation, zenith distance, parallactic angle, equation of time and air mass.
// Members of the engine (engine/ambrix.h: class Ambrix derives from LocalAngleQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class LocalAngleQueries {
public:
    // ---- Elongation, zenith distance, parallactic angle, equation of time
    // (localangles.cpp). JD is JulianDay<double, TT>.

    // The angle between the airless directions of two places seen by the
    // observer (topocentric for a surface observer), the cosine clamped to
    // [-1, 1], in [0, pi]; exactly 0 for equal places, nothing computed.
    template <class JD>
    ScalarQuantity<double, Radian> getElongation(JD date, const Place& first, const Place& second,
                                                 Observer observer, Radian unit, const AppliedModel& models);
    template <class JD>
    ScalarQuantity<double, DegreeRaw<7>> getElongation(JD date, const Place& first, const Place& second,
                                                       Observer observer, DegreeRaw<7> unit,
                                                       const AppliedModel& models);
    template <class JD>
    ScalarQuantity<double, DegreeRaw<8>> getElongation(JD date, const Place& first, const Place& second,
                                                       Observer observer, DegreeRaw<8> unit,
                                                       const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getElongation(const std::vector<JD>& dates, const Place& first,
                                                              const Place& second, Observer observer, Radian unit,
                                                              const AppliedModel& models);
    // pi/2 minus the elevation of getPos's azimuth-elevation form with all the
    // models (refracted for a LocalCelestiodeticENU observer with a refraction
    // model; in another frame the angle from the frame's z axis).
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getZenithDistance(const std::vector<JD>& dates, NaifIdBody target,
                                                                  Observer observer, Radian unit,
                                                                  const AppliedModel& models);
    // The position angle of the observer's zenith at the target seen from
    // the observer's body centre, from the true pole of date, in (-pi, pi]:
    // positive west of the meridian. An observer not in TrueOfDate throws
    // std::runtime_error "Computation of the parallactic angle requires that
    // the frame of the terrestrial observer is the frame TrueOfDate" at the
    // first date.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getParallacticAngle(const std::vector<JD>& dates, NaifIdBody target,
                                                                    Observer observer, Radian unit,
                                                                    const AppliedModel& models);
    // The applied equation-of-time model per date (looked up at each date).
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getEquationOfTime(std::vector<JD> dates, Observer observer,
                                                                  const AppliedModel& models);

    // ---- Air mass (airmass.cpp).

    // The applied air-mass model at the apparent zenith distance (getSafeAirMass).
    double getAirMass(ScalarQuantity<double, Radian> zenithDistance, Observer observer, const AppliedModel& models);
    // The air mass towards target at the TT date: the zenith distance pi/2
    // minus the elevation of getPos's azimuth-elevation form (refracted with a
    // refraction model and a LocalCelestiodeticENU observer), then the form above.
    template <class JD>
    double getAirMass(JD date, Place target, Observer observer, const AppliedModel& models);
    // The one-date form per date, in date order, through transformVector.
    template <class JD>
    std::vector<double> getAirMass(const std::vector<JD>& dates, Place target, Observer observer,
                                   const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
