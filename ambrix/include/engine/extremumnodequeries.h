// The searches of extrema of distance, latitude, equation of time and elongation, and of node crossings.
// Members of the engine (engine/ambrix.h: class Ambrix derives from ExtremumNodeQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class DistancePhenomena : std::int32_t;
enum class LatitudePhenomena : std::int32_t;
enum class ElongationPhenomena : std::int32_t;
enum class EquationOfTimePhenomena : std::int32_t;
enum class NodePhenomena : std::int32_t;

class ExtremumNodeQueries {
public:
    // ---- Extremum and node searches (phenomena/extremumphenomena.h,
    // nodephenomena.h; defined in phenomena/distancephenomena.cpp,
    // latitudephenomena.cpp, equationoftimephenomena.cpp,
    // elongationphenomena.cpp, nodephenomena.cpp). Dates are TT; the
    // precision, in seconds, is the time accuracy of each date (positive and
    // finite, else std::runtime_error naming the tolerance). An extremum
    // search samples its function from 3 steps before t0 to 2 to 3 steps after
    // t1, keeps the events in [t0, t1] and returns them in date order, each
    // with the function's value at its date; a kind listed twice is returned
    // twice, a kind other than 0 or 1 fails with std::out_of_range before any
    // evaluation; refraction is never applied.

    // The distance of the target's centre from the observer (km, the
    // caller's models without refraction), sampled every hour, or every day
    // for a minor target (a negative code, or above 400 not ending in 99) seen
    // from a major body.
    std::vector<std::tuple<JulianDay<double, TT>, DistancePhenomena, ScalarQuantity<double, Km>>>
    getDistancePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target, Observer observer,
                         const std::vector<DistancePhenomena>& kinds, ScalarQuantity<double, Second> precision,
                         const AppliedModel& models);
    // The latitude (rad) of the target in the observer's frame (declination,
    // ecliptic latitude, airless elevation in LocalCelestiodeticENU), sampled
    // every 4 days.
    std::vector<std::tuple<JulianDay<double, TT>, LatitudePhenomena, ScalarQuantity<double, Radian>>>
    getLatitudePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target, Observer observer,
                         const std::vector<LatitudePhenomena>& kinds, ScalarQuantity<double, Second> precision,
                         const AppliedModel& models);
    // The applied equation-of-time model's value (rad) for the observer,
    // sampled every 4 days; the model is looked up at each date.
    std::vector<std::tuple<JulianDay<double, TT>, EquationOfTimePhenomena, ScalarQuantity<double, Radian>>>
    getEquationOfTimePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Observer observer,
                               const std::vector<EquationOfTimePhenomena>& kinds,
                               ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The angle (degrees, 0 to 180) between the directions of the two places
    // seen by the observer, sampled every step days (the caller's choice);
    // equal places give 0 without any position, two places of the same
    // non-body kind fail at the first evaluation (Place::operator==).
    std::vector<std::tuple<JulianDay<double, TT>, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>
    getElongationPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place1,
                           const Place& place2, Observer observer, const std::vector<ElongationPhenomena>& kinds,
                           ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                           const AppliedModel& models);
    // The crossings of the plane of the observer's first two axes by the
    // target's geometric position (the caller's geometric models), with the
    // target's longitude (rad, (-pi, pi]) in that frame: daily samples, each
    // kind its own search, a crossing hiding the next crossings of its search
    // for 10 days (the same with threads or without); an exact zero at a
    // sample is reported by every kind and hides nothing. Sorted by date,
    // all within [t0, t1].
    std::vector<std::tuple<JulianDay<double, TT>, NodePhenomena, ScalarQuantity<double, Radian>>>
    getNodePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target, Observer observer,
                     const std::vector<NodePhenomena>& kinds, ScalarQuantity<double, Second> precision,
                     const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
