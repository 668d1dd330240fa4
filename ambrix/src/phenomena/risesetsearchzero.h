// The rise/set model "RiseSet-SearchZero": each requested kind is one
// zero-crossing search (step 0.25 day, no skip) of the height of the place
// above the kind's threshold, accepting only crossings in the kind's
// direction (upwards for rising and the dawns, downwards for setting and the
// dusks). The span is cut into the chunks of the search's find; when the
// engine's parallel switch and the budget allow, the chunks' sampling, their
// stepping and each refinement are items for the next free thread (the same
// events to the bit); within a chunk the kinds run in request order, and the
// kinds of one depression (rising and setting, a dawn and its dusk) share the
// values they sample at the same dates, so the grid and its derivatives are
// evaluated once; the kinds of every depression take the airless position of
// a date from one evaluation, kept in the chunk or, under a caller's
// AirlessPositionShare of the place (phenomena/risesettransitshare.h), in
// that share, where a transit search of the place finds the grid positions it
// samples too.
//
// The searched value (getRiseSetSearchData): the airless elevation of the
// place plus, for the horizon kinds (depression 0), the refraction at a zenith
// distance of pi/2 and, for the upper limb of a body, its semi-diameter; for
// the twilights the airless elevation plus the depression (6, 12 or 18
// degrees). A refraction model that gives no finite refraction at the horizon
// makes the horizon kinds fail at their first evaluation, naming the model.
// Twilight kinds are searched for the Sun only; for another place they are
// dropped.
#pragma once

#include "base/posforms.h"
#include "phenomena/risesetmodel.h"
#include "phenomena/splitrange.h"

#include <functional>
#include <tuple>
#include <optional>
#include <vector>

namespace ambrix {

class RiseSetSearchZero : public RiseSetModel {
public:
    using AzEl = PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>;
    // The value of the search at one date.
    struct RiseSetSearchData {
        AzEl airlessPos;   // azimuth and elevation of the place without refraction
        AzEl searchPos;    // (azimuth of airlessPos, search value in [-pi, pi) when finite)
        RiseSetPhenomena phenomena = RiseSetPhenomena::Rising;
    };
    // (kind, depression in degrees, check of the values at two consecutive samples).
    using SearchRow = std::tuple<RiseSetPhenomena, ScalarQuantity<double, DegreeRaw<7>>,
                                 std::function<int(RiseSetSearchData, RiseSetSearchData)>>;

    std::vector<Event> computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                      Observer observer, const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                      ScalarQuantity<double, Second> precision, Ambrix& engine,
                                      const AppliedModel& models) const override;
    // computeRiseSet with its pooled stages (on threads) handed to run, which
    // runs them before it returns, alone or in one pool with other searches'
    // stages: the same events, to the bit. run is not called when the search
    // stays on the calling thread (parallel switch off, budget under 2) or
    // has no kind to search.
    std::vector<Event> computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                      Observer observer, const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                      ScalarQuantity<double, Second> precision, Ambrix& engine,
                                      const AppliedModel& models, const ChunkStagesRunner& run) const;
    // asin(polar radius / distance) of the body seen by the observer with the
    // astrometric models (astrometric when given); the radius from the first
    // ephemeris provider.
    ScalarQuantity<double, Radian> getLimbDistance(Ambrix& engine, JulianDay<double, TT> date, NaifIdBody body,
                                                   Observer observer, const AppliedModel& models,
                                                   const PosCartesian<double, Km>* astrometric = nullptr)
        const override;
    // True: the kinds share only values computed at the same dates.
    bool searchesEachKindAsAlone() const override { return true; }

    // The value of the search for one kind at one date (depression in radians,
    // exactly 0 for the horizon kinds).
    RiseSetSearchData getRiseSetSearchData(Ambrix& engine, JulianDay<double, TT> date, const Place& place,
                                           Observer observer, RiseSetDisk disk, RiseSetPhenomena kind,
                                           ScalarQuantity<double, Radian> depression,
                                           const AppliedModel& models) const;

    static std::function<double(RiseSetSearchData)> getFconvToFloat();
    static std::function<Event(JulianDay<double, TT>, RiseSetPhenomena, RiseSetSearchData)> getFconvToResult();
    // All the kinds for the Sun; only Rising and Setting for any other place.
    static std::vector<RiseSetPhenomena> removeTwilight(const std::vector<RiseSetPhenomena>& kinds,
                                                        const Place& place);
    // One row per kind, in request order. A value outside the eight kinds
    // fails with std::out_of_range "Unknown rise/set kind <value>".
    static std::vector<SearchRow> buildRiseSetSearch(const std::vector<RiseSetPhenomena>& kinds);

private:
    // Whether the kind's value adds the semi-diameter of a body (its upper limb at the horizon).
    static bool isUpperLimb(const Place& place, RiseSetDisk disk, ScalarQuantity<double, Radian> depression);
    // The value of getRiseSetSearchData from the airless position at the date
    // (airless: models.selectAirlessModels()) and, for the upper limb, the
    // astrometric position that position solved on its way; horizon, when
    // given, the refraction at the horizon (radians) that the models give the
    // observer, the same at every date.
    RiseSetSearchData searchDataFrom(Ambrix& engine, JulianDay<double, TT> date, const Place& place,
                                     const Observer& observer, RiseSetPhenomena kind,
                                     ScalarQuantity<double, Radian> depression, const AppliedModel& models,
                                     const AppliedModel& airless, const AzEl& airlessPos,
                                     const PosCartesian<double, Km>* astrometric,
                                     const std::optional<double>& horizon = std::nullopt) const;
};

} // namespace ambrix
