// The pieces of the sought-longitude searches (conjunction.cpp) that do not
// need an ephemeris: the runner of one zero-crossing search over a longitude
// difference in degrees of [-180, 180), its two checks, the choice and the
// rule of the conjunction classification, and the turn of the tangent-plane
// coordinates onto a planet's equator.
#pragma once

#include "base/execution.h"
#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/posforms.h"
#include "phenomena/conjunction.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <functional>
#include <optional>
#include <vector>

namespace ambrix {
class Ambrix;
class AppliedModel;
} // namespace ambrix

namespace ambrix::internal {

using Deg180 = ScalarQuantity<double, DegreeRaw<9>>;

// 2 when a is exactly 0; 1 when -90 < a b < 0 (square degrees: two small
// values of opposite signs, not the jump of the wrap from about +180 to about
// -180); 0 otherwise, NaN included.
int checkSoughtLongitude(Deg180 a, Deg180 b);

// The stationary check: 2 when a is exactly 0; 1 when a b < 0; else 0.
int checkStationary(Deg180 a, Deg180 b);

// The dates of one zero-crossing search of value over [t0, t1], ascending:
// sampled every step, each bracket refined to precision / 86400 days, the
// scan resuming one step after each refined event (the skip equals the
// step), on chunks of the span on threads when policy is engaged and the
// budget allows. Not trimmed to the span. A precision or step that is not
// positive and finite: the search's std::runtime_error. A positive rate
// (degrees per day) bounds the speed of value: the steps it proves free of a
// zero are passed over unevaluated (SearchEventLocalZero::findBounded), the
// dates staying those of rate 0, which samples every step. clearance, when
// given, bounds from below how far value lies from 0 (degrees, NaN: no
// bound) from a cheaper function, asked first at a sample not yet cleared.
std::vector<JulianDay<double, TT>> findSoughtLongitude(const std::optional<execution::parallel_policy>& policy,
                                                       JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                       ScalarQuantity<double, Second> precision,
                                                       ScalarQuantity<double, Day> step,
                                                       const std::function<int(Deg180, Deg180)>& check,
                                                       const std::function<Deg180(JulianDay<double, TT>)>& value,
                                                       double rate = 0,
                                                       const std::function<double(JulianDay<double, TT>)>&
                                                           clearance = {});

// A bound (degrees per day) on the speed of the apparent ecliptic longitude
// of a body seen from the Earth's centre: Sun, Moon, planets and their
// barycentres; nothing for other codes.
std::optional<double> longitudeRateBound(int code);

// A bound (degrees per day squared) on the acceleration of the apparent
// ecliptic longitude of a planet or its barycentre seen from the Earth's
// centre; nothing for other codes.
std::optional<double> longitudeAccelerationBound(int code);

// The rate (degrees per day) for the stationary search of body: two minutes
// of longitudeAccelerationBound when the observer is on the Earth in an
// ecliptic frame and the body has one; else 0 (every step sampled).
double stationaryRateBound(NaifIdBody body, const Observer& observer);

// The rate for the sought-longitude search of place against body: the sum
// of the two bounds when the place is a body, both have one, the observer is
// on the Earth in an ecliptic frame and a step's path stays within 90
// degrees; else 0 (every step sampled).
double soughtLongitudeRateBound(const Place& place, NaifIdBody body, const Observer& observer, double step);

// The dates at which the longitude of place minus that of body, seen from
// the centre of the observer's body with the airless copy of models, equals
// sought (degrees): findSoughtLongitude with checkSoughtLongitude, step days
// and rate.
std::vector<JulianDay<double, TT>> findSoughtDifference(Ambrix& engine, JulianDay<double, TT> t0,
                                                        JulianDay<double, TT> t1, const Place& place, NaifIdBody body,
                                                        const Observer& observer, double sought,
                                                        ScalarQuantity<double, Second> precision,
                                                        const AppliedModel& models, double step, double rate);

// The stationary points of body (Ambrix::getStationaryPhenomena, its
// arguments): findSoughtLongitude with checkStationary over the change of
// the longitude in the two minutes around each daily date, with rate.
std::vector<JulianDay<double, TT>> findStationary(Ambrix& engine, JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                  NaifIdBody body, const Observer& observer,
                                                  ScalarQuantity<double, Second> precision,
                                                  const AppliedModel& models, double rate);

// Whether the conjunctions of place with body are told inferior or superior:
// the place is a body c and either c is Mercury or Venus (1, 2, 199, 299),
// body the Sun and the observer on the Earth, or c and body are a satellite
// and its planet (either order) and the observer on the Earth.
bool isClassifiedConjunction(const Place& place, NaifIdBody body, const Observer& observer);

// Inferior when the body is farther than the place, else superior (equal
// distances and NaN included).
ConjunctionPhenomena conjunctionKindByDistance(double placeDistance, double bodyDistance);

// Superior when satellite A is above B on the planet's projected pole
// (yA > yB), else inferior (equal and NaN included).
ConjunctionPhenomena conjunctionKindByPlaneY(double yA, double yB);

using PlaneCartesianRad = TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>;
using DirectionRad = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;

// The satellite on the plane tangent to the sky at the planet (gnomonic:
// (0, 0) for the planet's own direction, (+inf, +inf) beyond 90 degrees),
// turned by theta, the position angle of the planet's projected pole: X along
// the planet's equator, Y along its pole.
PlaneCartesianRad tangentPlaneOnEquator(const DirectionRad& satellite, const DirectionRad& planet, double theta);

} // namespace ambrix::internal
