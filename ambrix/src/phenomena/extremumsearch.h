// The set-up shared by the engine's four extremum searches (distance,
// latitude, equation of time, elongation): the requested kinds with their
// comparators, the default callbacks around the search's value function, the
// search object with the precision as its tolerance, one find over the span.
// Each search supplies its value function, its step and its model selection.
//
// Also the small pure parts of the searches, tested on their own: the
// distance search's sampling step, the elongation's angle between two
// vectors, the node search's check.
#pragma once

#include "base/naifidbody.h"
#include "base/pos.h"
#include "engine/ambrix.h"
#include "phenomena/extremumphenomena.h"
#include "phenomena/nodephenomena.h"
#include "phenomena/searcheventlocalminmax.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix::internal {

using ExtremumTime = JulianDay<double, TT>;

// The (kind, comparator) list of the requested kinds in the caller's order, a
// kind listed twice appended twice; a kind other than 0 or 1 fails with
// std::out_of_range "map::at".
template <class Kind>
std::vector<std::tuple<Kind, std::function<bool(double, double)>>> extremumKindList(const std::vector<Kind>& kinds)
{
    const auto comparators = ExtremumStatus<Kind, ExtremumTime>::getAllComparator();
    std::vector<std::tuple<Kind, std::function<bool(double, double)>>> list;
    list.reserve(kinds.size());
    for (const Kind kind : kinds)
        list.emplace_back(kind, comparators.at(kind));
    return list;
}

// The extrema of value over [t0, t1] sampled every step (days), each date
// within the precision (seconds, positive and finite, else std::runtime_error
// naming the tolerance), in ascending date order; without the candidates the
// hopeless test drops (SearchEventLocalMinMax::setHopeless), when given. A
// positive curvature bounds the second derivative of the value per day
// squared, noise its rounding: the grid samples proven free of an extremum
// are then passed over (SearchEventLocalMinMax::findBounded), the results
// staying the same.
template <class Kind, class Value>
std::vector<std::tuple<ExtremumTime, Kind, Value>>
findExtrema(const Ambrix& engine, const std::vector<std::tuple<Kind, std::function<bool(double, double)>>>& kinds,
            ExtremumTime t0, ExtremumTime t1, double step, ScalarQuantity<double, Second> precision,
            const std::function<Value(ExtremumTime)>& value,
            typename SearchEventLocalMinMax<Kind, Value, ScalarQuantity<double, Day>>::Hopeless hopeless = {},
            double curvature = 0, double noise = 0)
{
    using Search = SearchEventLocalMinMax<Kind, Value, ScalarQuantity<double, Day>>;
    using F = typename Search::Functions;
    const std::function<typename Search::Result(ExtremumTime, Kind, Value)> toResult = &F::defaultConvertToResult;
    const std::function<double(Value)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Value, Value)> check = &F::defaultCheck;
    Search search(engine, ScalarQuantity<double, Day>(precision.data() / 86400.0, Day()));
    search.setHopeless(std::move(hopeless));
    search.findBounded(kinds, t0, t1, ScalarQuantity<double, Day>(step, Day()), F{value, toResult, toFloat, check},
                       curvature, noise);
    return search.getResult();
}

// The elongation extrema of Ambrix::getElongationPhenomena (its arguments,
// the kinds as a list of extremumKindList), the candidates hopeless drops
// left out.
std::vector<std::tuple<ExtremumTime, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>
findElongationExtrema(Ambrix& engine, ExtremumTime t0, ExtremumTime t1, const Place& place1, const Place& place2,
                      const Observer& observer,
                      const std::vector<std::tuple<ElongationPhenomena, std::function<bool(double, double)>>>& kinds,
                      ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                      const AppliedModel& models,
                      SearchEventLocalMinMax<ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>,
                                             ScalarQuantity<double, Day>>::Hopeless hopeless);

// The value function of findElongationExtrema: the angle in degrees between
// place1 and place2 seen by the observer at a date, with the airless models
// (models.selectAirlessModels()). The engine is held by reference.
std::function<ScalarQuantity<double, DegreeRaw<7>>(ExtremumTime)>
elongationValue(Ambrix& engine, const Place& place1, const Place& place2, const Observer& observer,
                const AppliedModel& airless);

// The distance search's step in days: 1 when the observer's body is a major
// code, the target a minor one and the two differ; 1/24 otherwise. Major: not
// negative and either ending in 99 or at most 400.
double distanceSamplingStep(NaifIdBody target, NaifIdBody observerBody);

// A bound (km per day squared) on the second derivative of the distance of
// target from the centre of the observer's body, geometric or with light
// time: the Moon from the Earth, the Sun's planets (centres and barycentres)
// from the Sun and from the Earth; 0 (none) for other pairs and for an
// observer that is not a body's centre.
double distanceCurvatureBound(NaifIdBody target, const Observer& observer);

// A bound (km per day) on the speed of target relative to the centre of the
// observer's body, for the pairs of distanceCurvatureBound (the Moon's
// greatest geocentric speed, 1.083 km/s; a planet's greatest heliocentric
// speed, plus the Earth's seen from the Earth), taken 1.25 times; 0 for other
// pairs.
double relativeSpeedBound(NaifIdBody target, const Observer& observer);

// The angle between the two vectors in degrees, from the dot product of their
// unit vectors held to [-1, 1]; NaN when a vector has zero length.
double elongationDegrees(const PosCartesian<double, Km>& p1, const PosCartesian<double, Km>& p2);

// The node search's check of the values a (earlier) and b (later) of the
// third coordinate: 2 when a is exactly 0, whatever the kind; 1 when the sign
// changes in the kind's direction (ascending: a < 0 < b, descending:
// a > 0 > b); 0 otherwise (NaN included).
int nodeCheck(NodePhenomena kind, double a, double b);

// The bound (km per day) of the node search's third coordinate: the
// relative speed (relativeSpeedBound) in a frame that does not turn with a
// body; 0 (none) otherwise.
double nodeRateBound(NaifIdBody target, const Observer& observer);

// The crossings of Ambrix::getNodePhenomena (its arguments) with rate as the
// bound of the third coordinate's speed: the daily steps it proves free of
// the plane are passed over (SearchEventLocalZero::findBounded), the
// crossings staying those of rate 0, which samples every step.
std::vector<std::tuple<ExtremumTime, NodePhenomena, ScalarQuantity<double, Radian>>>
findNodes(Ambrix& engine, ExtremumTime t0, ExtremumTime t1, NaifIdBody target, const Observer& observer,
          const std::vector<NodePhenomena>& kinds, ScalarQuantity<double, Second> precision,
          const AppliedModel& models, double rate);

} // namespace ambrix::internal
