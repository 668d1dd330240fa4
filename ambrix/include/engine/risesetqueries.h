// The rise, set, twilight and meridian transit queries.
// Members of the engine (engine/ambrix.h: class Ambrix derives from RiseSetQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <functional>
#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class RiseSetPhenomena : int;
enum class RiseSetDisk : int;
enum class TransitPhenomena : int;
struct AriesPoint;
class ChunkStages;
template <class Time>
class RiseSetStatus;
template <class Time>
class TransitStatus;

class RiseSetQueries {
public:
    // ---- Rise, set, twilight and meridian transit (defined in
    // phenomena/riseset.cpp, transitquery.cpp and twilightduration.cpp; the
    // kinds and per-interval records in phenomena/phenomenastatus.h). Dates
    // are TT; the precision (s) is the tolerance of the found dates; an event
    // is (date, kind, angle in radians): the airless azimuth for the rise/set
    // kinds, the elevation for transits.

    // The events of the kinds between t0 and t1, ascending, from the applied
    // rise/set model. The observer must be on the Earth in LocalCelestiodeticENU
    // (the errors of checkTerrestrialObserverLocalFrame naming "Ambrix::getRiseSet").
    std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>>
    getRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
               const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk, ScalarQuantity<double, Second> precision,
               const AppliedModel& models);
    // One record per interval of the ascending grid (Time JulianDay<double, TT>):
    // one span search over the grid, its events filed by interval, then for
    // each threshold whose two kinds are requested (the twilights for the Sun
    // only) the intervals without its events marked above or below at their
    // start. An empty grid gives no record.
    template <class Time>
    std::vector<RiseSetStatus<Time>> getRiseSet(std::vector<Time> dates, const Place& place, Observer observer,
                                                const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The rise/set search value at the date: the height (rad, [-pi, pi)) of
    // the point of the disc above the threshold of the depression (rad).
    // The applied rise/set model must be a RiseSet-SearchZero (std::bad_cast).
    ScalarQuantity<double, Radian> getRiseSetElevationData(JulianDay<double, TT> date, const Place& place,
                                                           Observer observer, RiseSetDisk disk, RiseSetPhenomena kind,
                                                           ScalarQuantity<double, Radian> depression,
                                                           const AppliedModel& models);
    // Files each event into the record of its interval (records sized by the
    // caller to one per interval); phenomena/phenomenastatus.h.
    template <class Dates, class Events, class Records>
    static Records& getPhenomenaStatus(const Dates& dates, const Events& events, Records& records);

    using TransitEvent = std::tuple<JulianDay<double, TT>, TransitPhenomena, ScalarQuantity<double, Radian>>;
    // The applied transit model's events for the position function. The
    // observer must be on the Earth ("The observer must be located on the
    // Earth") in BodyFixed or LocalCelestiodeticENU ("The observer must be
    // located by a geodetic position or by the prime meridian of a body
    // (BodyFixed Frame)").
    std::vector<TransitEvent>
    getTransitModel(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                    const std::function<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(JulianDay<double, TT>)>&
                        position,
                    Observer observer, TransitPhenomena kind, ScalarQuantity<double, Second> precision,
                    const AppliedModel& models);
    // The transits of one kind of a place at the sought hour angle, searched
    // on airless positions; with a refraction model applied the elevation of
    // a transit above the horizon is made apparent.
    std::vector<TransitEvent> getTransitImpl(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                             Observer observer, TransitPhenomena kind,
                                             ScalarQuantity<double, Radian> hourAngle,
                                             ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The dates at which local apparent sidereal time (Greenwich for a
    // BodyFixed observer) reaches the hour angle; elevations NaN.
    std::vector<TransitEvent> getTransitImpl(JulianDay<double, TT> t0, JulianDay<double, TT> t1, AriesPoint,
                                             Observer observer, TransitPhenomena kind,
                                             ScalarQuantity<double, Radian> hourAngle,
                                             ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The transits of the kinds (one search each) in [t0, t1], ascending;
    // Target is NaifIdBody or Place.
    template <class JD, class Target>
    std::vector<TransitEvent> getTransit(JD t0, JD t1, Target target, Observer observer,
                                         const std::vector<TransitPhenomena>& kinds,
                                         ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // One record per interval of the grid from one span search; an empty grid
    // gives no record.
    template <class JD, class Target>
    std::vector<TransitStatus<JD>> getTransit(std::vector<JD> dates, Target target, Observer observer,
                                              const std::vector<TransitPhenomena>& kinds,
                                              ScalarQuantity<double, Second> precision, const AppliedModel& models);
    template <class JD, class Target>
    std::vector<TransitEvent> getUpperTransit(JD t0, JD t1, Target target, Observer observer,
                                              ScalarQuantity<double, Second> precision, const AppliedModel& models);
    template <class JD, class Target>
    std::vector<TransitStatus<JD>> getUpperTransit(std::vector<JD> dates, Target target, Observer observer,
                                                   ScalarQuantity<double, Second> precision,
                                                   const AppliedModel& models);
    // The rise/set kinds (getRiseSet with riseSetModels and riseSetPrecision)
    // and the upper transits (getUpperTransit with transitModels and
    // transitPrecision) of place in [t0, t1], the events of each query to the
    // bit, through one AirlessPositionShare of the place (the caller's when
    // it serves them). With the search-zero models of both on threads, the
    // work of both searches runs in one pool, the transits' behind the rising
    // and setting's. No kind: the transits alone (no rise/set check of the
    // observer).
    struct RiseTransitSetEvents {
        std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>> riseSet;
        std::vector<TransitEvent> transits;
    };
    RiseTransitSetEvents getRiseTransitSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                           Observer observer, const std::vector<RiseSetPhenomena>& kinds,
                                           RiseSetDisk disk, ScalarQuantity<double, Second> riseSetPrecision,
                                           ScalarQuantity<double, Second> transitPrecision,
                                           const AppliedModel& riseSetModels, const AppliedModel& transitModels);
    // The grid form: the records of getRiseSet and of getUpperTransit over
    // the ascending grid, from one getRiseTransitSet over it; an empty grid
    // gives no record (and checks the observer only when kinds are asked).
    struct RiseTransitSetStatus {
        std::vector<RiseSetStatus<JulianDay<double, TT>>> riseSet;
        std::vector<TransitStatus<JulianDay<double, TT>>> transits;
    };
    RiseTransitSetStatus getRiseTransitSet(std::vector<JulianDay<double, TT>> dates, const Place& place,
                                           Observer observer, const std::vector<RiseSetPhenomena>& kinds,
                                           RiseSetDisk disk, ScalarQuantity<double, Second> riseSetPrecision,
                                           ScalarQuantity<double, Second> transitPrecision,
                                           const AppliedModel& riseSetModels, const AppliedModel& transitModels);
    // The Sun's twilight durations in [t0, t1): for each dawn kind the time
    // from the dawn to the sunrise that follows it (dated at the sunrise), for
    // each dusk kind from the sunset to the dusk that follows it (dated at the
    // sunset), in minutes, ascending by date. A sunrise or sunset pairs with
    // one event of each kind at most, so a polar night gives no duration.
    // Rising and Setting among the kinds are ignored.
    std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Minute>>>
    getTwilightDuration(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Observer observer,
                        const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                        ScalarQuantity<double, Second> precision, const AppliedModel& models);

private:
    // getTransitImpl of a place with the search-zero transit model's pooled
    // stages handed to run when run is given (the same events).
    std::vector<TransitEvent> getTransitImpl(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                             Observer observer, TransitPhenomena kind,
                                             ScalarQuantity<double, Radian> hourAngle,
                                             ScalarQuantity<double, Second> precision, const AppliedModel& models,
                                             const std::function<void(ChunkStages&)>* run);
    // getUpperTransit of a place with a search-zero transit model, its pooled
    // stages handed to run (not called when the search stays on the calling
    // thread).
    std::vector<TransitEvent> getUpperTransitPooled(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                    const Place& place, Observer observer,
                                                    ScalarQuantity<double, Second> precision,
                                                    const AppliedModel& models,
                                                    const std::function<void(ChunkStages&)>& run);
    // getRiseSet's records of the grid from the events of its span search.
    using RiseSetEvent = std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>;
    template <class Time>
    std::vector<RiseSetStatus<Time>> riseSetRecords(const std::vector<Time>& dates,
                                                    const std::vector<RiseSetEvent>& events, const Place& place,
                                                    const Observer& observer,
                                                    const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                    const AppliedModel& models);

    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
