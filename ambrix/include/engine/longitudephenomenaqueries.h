// The searches of conjunctions, oppositions, quadratures, stationary points and elongation-threshold visibility.
// Members of the engine (engine/ambrix.h: class Ambrix derives from LongitudePhenomenaQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class ConjunctionPhenomena : int;
enum class VisibilityPhenomena : int;

class LongitudePhenomenaQueries {
public:
    // ---- Sought-longitude phenomena and elongation-threshold visibility
    // (defined in phenomena/conjunction.cpp and visibilityphenomena.cpp;
    // kinds in phenomena/conjunction.h and phenomena/visibilityphenomena.h).
    // Dates are TT; the precision, in seconds, becomes the tolerance of the
    // root refinement, precision / 86400 days (positive and finite, else
    // std::runtime_error naming the tolerance). Each query is one
    // zero-crossing search sampled every step; the sought-longitude searches
    // resume one step after each event, so of two events less than one step
    // apart only the first is found. Results are sorted by date, not trimmed
    // to the span; position failures pass unchanged.

    // The dates at which the longitude of place minus that of body, in the
    // observer's frame seen from the centre of the observer's body (a
    // topocentric observer counts as the geocentre), airless, is 0: sampled
    // daily, every 0.01 day when place and body are a satellite and its
    // planet. Kinds: for Mercury or Venus (1, 2, 199, 299) with the Sun as
    // body, or a satellite with its planet (either order), seen from the
    // Earth, InferiorConjunction when body is farther than place from the
    // observer as given, else SuperiorConjunction; every other pair
    // Conjunction.
    std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>
    getConjunctionPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Place place, NaifIdBody body,
                            Observer observer, ScalarQuantity<double, Second> precision, const AppliedModel& models);
    template <class JD>
    std::vector<std::tuple<JD, ConjunctionPhenomena>>
    getConjunctionPhenomena(JD t0, JD t1, NaifIdBody first, NaifIdBody second, Observer observer,
                            ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The same for a difference of -180 degrees, sampled daily.
    std::vector<JulianDay<double, TT>> getOppositionPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              NaifIdBody first, NaifIdBody second, Observer observer,
                                                              ScalarQuantity<double, Second> precision,
                                                              const AppliedModel& models);
    // The dates of -90 and of +90 degrees together (two daily searches),
    // sorted, not told apart, duplicates kept.
    std::vector<JulianDay<double, TT>> getQuadraturePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              NaifIdBody first, NaifIdBody second, Observer observer,
                                                              ScalarQuantity<double, Second> precision,
                                                              const AppliedModel& models);
    // The dates at which the body's longitude, seen from the centre of the
    // observer's body, airless, stops and turns back: the change over the two
    // minutes around the date changes sign (sampled daily).
    std::vector<JulianDay<double, TT>> getStationaryPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              NaifIdBody body, Observer observer,
                                                              ScalarQuantity<double, Second> precision,
                                                              const AppliedModel& models);
    // The satellite on the plane tangent to the sky at the planet, seen by
    // the observer in its frame (gnomonic: (0, 0) in the planet's direction,
    // (+inf, +inf) beyond 90 degrees or 1e6 rad), turned so that X runs along
    // the planet's equator and Y along its projected pole (the body-fixed z
    // axis at the TDB instant of the date, no light time). Radians. Needs the
    // TT-TDB and orientation models ("A ... model should be provided.").
    template <class JD, class U>
    TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>
    getPosSatTanPlaneEqPlanet(JD date, NaifIdBody satellite, NaifIdBody planet, Observer observer, U unit,
                              const AppliedModel& models);
    // The dates at which satellites a and b have the same X on planet's
    // tangent plane (sampled every 0.01 day, airless): SuperiorConjunction
    // when a's Y exceeds b's, else InferiorConjunction.
    std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>
    getConjunctionPhenomenaEqPlanet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody a, NaifIdBody b,
                                    NaifIdBody planet, Observer observer, ScalarQuantity<double, Second> precision,
                                    const AppliedModel& models);
    // The dates at which the body's elongation from the Sun seen by the
    // observer (getElongation, airless) crosses threshold, sampled every step
    // (positive and finite, else std::runtime_error naming the step):
    // StartBeingVisible when the elongation one minute after the date (half
    // a step for a step under one minute) is not below the threshold (NaN
    // included), else StartBeingInvisible; only the wanted kinds are kept.
    std::vector<std::tuple<JulianDay<double, TT>, VisibilityPhenomena>>
    getVisibilityPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body, Observer observer,
                           ScalarQuantity<double, Radian> threshold, const std::vector<VisibilityPhenomena>& wanted,
                           ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                           const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
