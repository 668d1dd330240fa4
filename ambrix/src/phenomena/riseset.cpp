// The engine's rise/set queries: the span query, the grid query with its
// per-interval records, the search value at one date, and the rise/set kinds
// searched with the upper transits of the same place.
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/modelfamilies.h"
#include "phenomena/phenomenastatus.h"
#include "phenomena/risesetsearchzero.h"
#include "phenomena/risesettransitshare.h"
#include "phenomena/splitrange.h"
#include "phenomena/transitsearchzero.h"

#include <algorithm>
#include <optional>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;

// Radians in one degree: the civil threshold of 6 becomes about 0.10472 rad.
constexpr double kDegree = 0.017453292519943295;

bool requested(const std::vector<RiseSetPhenomena>& kinds, RiseSetPhenomena kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// The frame check comes before the model is called, since rise/set models rely on the engine
// having made it. The precision is handed on in seconds.
std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>>
RiseSetQueries::getRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
                           const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                           ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::getRiseSet");
    const RiseSetModel& model = models.getSafeRiseSet();
    return model.computeRiseSet(t0, t1, place, std::move(observer), kinds, disk, precision, engine(), models);
}

// The cast is to a reference, so a configured model not derived from RiseSetSearchZero ends in
// std::bad_cast; RiseSetCache and RiseSetFixedSize derive from it and pass.
ScalarQuantity<double, Radian> RiseSetQueries::getRiseSetElevationData(JulianDay<double, TT> date, const Place& place,
                                                                       Observer observer, RiseSetDisk disk,
                                                                       RiseSetPhenomena kind,
                                                                       ScalarQuantity<double, Radian> depression,
                                                                       const AppliedModel& models)
{
    const auto& model = dynamic_cast<const RiseSetSearchZero&>(models.getSafeRiseSet());
    const RiseSetSearchZero::RiseSetSearchData data =
        model.getRiseSetSearchData(engine(), date, place, std::move(observer), disk, kind, depression, models);
    // The second coordinate of the search position is the value whose sign riseSetRecords tests.
    return ScalarQuantity<double, Radian>(data.searchPos.template cvalue<1>(), Radian());
}

// A grid of n dates gives n - 1 records, one per interval between neighbours. The span searched
// runs from the first date to the last, so the dates are expected in ascending order.
template <class T>
std::vector<RiseSetStatus<T>> RiseSetQueries::getRiseSet(std::vector<T> dates, const Place& place, Observer observer,
                                                         const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                         ScalarQuantity<double, Second> precision,
                                                         const AppliedModel& models)
{
    if (dates.empty()) {
        // The observer is refused as for any other grid.
        Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::getRiseSet");
        return {};
    }
    // One search covers the whole grid, and its events are then dealt out to the intervals. The
    // observer is copied here, not moved, because riseSetRecords still needs it.
    const auto events = getRiseSet(dates.front(), dates.back(), place, observer, kinds, disk, precision, models);
    return riseSetRecords(dates, events, place, observer, kinds, disk, models);
}

// Requires a non-empty grid: for zero dates the unsigned size() - 1 would wrap to a huge count.
// Both callers return before this point when the grid is empty.
template <class T>
std::vector<RiseSetStatus<T>> RiseSetQueries::riseSetRecords(
    const std::vector<T>& dates,
    const std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>>& events,
    const Place& place, const Observer& observer, const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
    const AppliedModel& models)
{
    std::vector<RiseSetStatus<T>> records(dates.size() - 1);
    // The events must be filed first, since the loop below decides by their counts whether an
    // interval has a crossing.
    getPhenomenaStatus(dates, events, records);
    const std::vector<std::pair<RiseSetElevation, double>> thresholds{{RiseSetElevation::Horizon, 0.0},
                                                                      {RiseSetElevation::Civil, 6.0},
                                                                      {RiseSetElevation::Nautical, 12.0},
                                                                      {RiseSetElevation::Astronomical, 18.0}};
    // Twilight thresholds are evaluated for the Sun alone; for another place only the horizon is.
    const bool sun = place == Place(NaifIdBody(10));
    for (const auto& [elevation, degrees] : thresholds) {
        if (elevation != RiseSetElevation::Horizon && !sun)
            continue;
        // A grid of one date has no interval, and front() on the empty vector would be undefined.
        if (records.empty())
            break;
        const RiseSetPhenomena opening = records.front().at(elevation).opening;
        const RiseSetPhenomena closing = records.front().at(elevation).closing;
        // Both crossings of a threshold must have been searched. With Rising alone requested, an
        // interval holding just a setting would count no event and be taken for one spent wholly
        // on one side.
        if (!requested(kinds, opening) || !requested(kinds, closing))
            continue;
        const ScalarQuantity<double, Radian> depression(degrees * kDegree, Radian());
        for (std::size_t k = 0; k < records.size(); ++k) {
            auto& threshold = records[k].getThreshold(elevation);
            // A crossing inside the interval rules out both "always" flags, so no position is
            // computed.
            if (records[k].count(opening) > 0 || records[k].count(closing) > 0) {
                threshold.computed = true;
                continue;
            }
            // Without a crossing the value keeps its sign through the interval, so one evaluation
            // at its first date settles the whole of it.
            const double u =
                getRiseSetElevationData(dates[k], place, observer, disk, opening, depression, models).data();
            threshold.alwaysAbove = u > 0;
            // Written as the negation so that exactly one flag is set; a value of exactly 0 counts
            // as below.
            threshold.alwaysBelow = !(u > 0);
            threshold.computed = true;
        }
    }
    return records;
}

// Takes one of three roads: transits alone when no kinds are asked for, two separate searches when
// either model is of another type, or a joint run in which the transit search is started from
// inside the rise/set search.
RiseSetQueries::RiseTransitSetEvents RiseSetQueries::getRiseTransitSet(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
    const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk, ScalarQuantity<double, Second> riseSetPrecision,
    ScalarQuantity<double, Second> transitPrecision, const AppliedModel& riseSetModels,
    const AppliedModel& transitModels)
{
    // Both searches sample the same airless positions at the same grid dates.
    const AppliedModel airless = riseSetModels.selectAirlessModels();
    std::optional<AirlessPositionShare> positions;
    std::optional<AirlessPositionShare::Scope> sharing;
    // A share already current for the same place, observer and models is used as it is. Otherwise
    // one is opened for this call; sharing is declared after positions so that the scope is
    // destroyed before the share it refers to.
    if (!AirlessPositionShare::current(place, observer, airless)) {
        positions.emplace(place, observer, airless);
        sharing.emplace(*positions);
    }
    RiseTransitSetEvents found;
    const auto transitsAlone = [&] {
        found.transits =
            getTransit(t0, t1, place, observer, {TransitPhenomena::UpperTransit}, transitPrecision, transitModels);
    };
    // This return precedes the rise/set frame check, so that check does not apply to a request for
    // transits only.
    if (kinds.empty()) {
        transitsAlone();
        return found;
    }
    // The joint road calls the model directly and bypasses getRiseSet, so the check has to be made
    // here.
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::getRiseSet");
    // The pointer form of the cast gives null for another model type, which selects the separate
    // searches instead of throwing.
    const auto* riseSet = dynamic_cast<const RiseSetSearchZero*>(&riseSetModels.getSafeRiseSet());
    // A configuration without a transit model also gives false, as a dynamic_cast of a null
    // pointer is null.
    const bool transitSearchZero =
        dynamic_cast<const TransitSearchZero*>(transitModels.selectAirlessModels().find<Transit>()) != nullptr;
    if (riseSet == nullptr || !transitSearchZero) {
        found.riseSet = getRiseSet(t0, t1, place, observer, kinds, disk, riseSetPrecision, riseSetModels);
        transitsAlone();
        return found;
    }
    // The transit search set up once the rise/set stages are ready, its
    // stages then run with them in one pool; a search that stays on the
    // calling thread runs on its own (each event is a function of the
    // dates its search samples alone, whichever search samples a date
    // first).
    bool transitsSearched = false;
    // The callback receives the prepared rise/set stages and has to run them itself, either pooled
    // with the transit stages or alone.
    found.riseSet = riseSet->computeRiseSet(
        t0, t1, place, observer, kinds, disk, riseSetPrecision, engine(), riseSetModels,
        [&](ChunkStages& riseSetStages) {
            bool pooled = false;
            found.transits = getUpperTransitPooled(
                t0, t1, place, observer, transitPrecision, transitModels, [&](ChunkStages& transitStages) {
                    // Both sets of stages go into a single call. The flag then records that the
                    // rise/set stages have run, so that they are not run again below.
                    runChunkStages(engine().getParallelPolicy(), {&riseSetStages, &transitStages});
                    pooled = true;
                });
            // Tells the code after the rise/set search that found.transits is already filled.
            transitsSearched = true;
            if (!pooled)
                runChunkStages(engine().getParallelPolicy(), {&riseSetStages});
        });
    // If the rise/set search never called back, the transits have not been searched yet and get
    // their own search.
    if (!transitsSearched)
        transitsAlone();
    return found;
}

// Runs the joint event search once over the span of the grid, then sorts each family of events
// into per-interval records.
RiseSetQueries::RiseTransitSetStatus RiseSetQueries::getRiseTransitSet(
    std::vector<JulianDay<double, TT>> dates, const Place& place, Observer observer,
    const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk, ScalarQuantity<double, Second> riseSetPrecision,
    ScalarQuantity<double, Second> transitPrecision, const AppliedModel& riseSetModels,
    const AppliedModel& transitModels)
{
    RiseTransitSetStatus records;
    if (dates.empty()) {
        // Even an empty grid refuses an unsuitable observer, but only when rise/set kinds are
        // requested.
        if (!kinds.empty())
            Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::getRiseSet");
        return records;
    }
    const RiseTransitSetEvents events =
        getRiseTransitSet(dates.front(), dates.back(), place, observer, kinds, disk, riseSetPrecision,
                          transitPrecision, riseSetModels, transitModels);
    // With no kinds requested, records.riseSet is left as constructed and not sized to the
    // intervals, unlike the transits.
    if (!kinds.empty())
        records.riseSet = riseSetRecords(dates, events.riseSet, place, observer, kinds, disk, riseSetModels);
    // Sized before the call that fills it; the subtraction cannot wrap because an empty grid has
    // already returned.
    records.transits.resize(dates.size() - 1);
    getPhenomenaStatus(dates, events.transits, records.transits);
    return records;
}

// The template body lives in this source file, so other sources can link only against the
// instantiations listed here. A further date type needs its own line.
template std::vector<RiseSetStatus<JulianDay<double, TT>>> RiseSetQueries::getRiseSet(
    std::vector<JulianDay<double, TT>>, const Place&, Observer, const std::vector<RiseSetPhenomena>&, RiseSetDisk,
    ScalarQuantity<double, Second>, const AppliedModel&);

} // namespace ambrix
