// The phenomena of natural satellites with their planet.
// Members of the engine (engine/ambrix.h: class Ambrix derives from SatPlanetQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class SatPlanetPhenomenaRequest : std::int32_t;
template <class Date>
struct SatPlanetPhenomenaDescription;

class SatPlanetQueries {
public:
    // ---- Phenomena of natural satellites with their planet (defined in
    // phenomena/satplanetphenomenaprediction.cpp; the records in
    // phenomena/satplanetphenomena.h).
    // The eclipses, occultations, transits and shadow transits of the
    // satellites with the planet seen by the observer whose observed instant
    // (greatest.date) lies in [t0, t1], sorted by it: twelve zero searches per
    // satellite with a step of 0.1 day over the span widened by twice the
    // light times observer-Sun, observer-planet and planet-Sun at t0, refined
    // to precision; the eclipse and occultation events hidden by the other
    // phenomenon are removed per satellite. One thread per satellite (two or
    // more satellites) and per chunk of its span when the parallel switch is
    // on and the budget allows; a thread's failure is rethrown after all are
    // joined. Failures: "No available provider  (DataManager::getProvider)"
    // without ephemeris provider, the applied models' messages without a
    // light-time, TT-TDB or body-orientation model, std::logic_error
    // "Internal Error : RemoveInvisiblePhenomenaPrediction - invalid phenomena
    // with EC status" (or "OC status") for an order of events the removal
    // cannot follow, and the errors of the positions.
    std::vector<SatPlanetPhenomenaDescription<JulianDay<double, TT>>>
    getSatPlanetPhenomenaPrediction(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                    const std::vector<NaifIdBody>& satellites, NaifIdBody planet, Observer observer,
                                    SatPlanetPhenomenaRequest request, ScalarQuantity<double, Second> precision,
                                    const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
