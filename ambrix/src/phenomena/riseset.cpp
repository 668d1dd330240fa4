// The engine's rise/set queries: the span query, the grid query with its
// per-interval records, and the search value at one date.
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/phenomenastatus.h"
#include "phenomena/risesetsearchzero.h"

#include <algorithm>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;

constexpr double kDegree = 0.017453292519943295;

bool requested(const std::vector<RiseSetPhenomena>& kinds, RiseSetPhenomena kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>>
RiseSetQueries::getRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
                           const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                           ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::getRiseSet");
    const RiseSetModel& model = models.getSafeRiseSet();
    return model.computeRiseSet(t0, t1, place, std::move(observer), kinds, disk, precision, engine(), models);
}

ScalarQuantity<double, Radian> RiseSetQueries::getRiseSetElevationData(JulianDay<double, TT> date, const Place& place,
                                                                       Observer observer, RiseSetDisk disk,
                                                                       RiseSetPhenomena kind,
                                                                       ScalarQuantity<double, Radian> depression,
                                                                       const AppliedModel& models)
{
    const auto& model = dynamic_cast<const RiseSetSearchZero&>(models.getSafeRiseSet());
    const RiseSetSearchZero::RiseSetSearchData data =
        model.getRiseSetSearchData(engine(), date, place, std::move(observer), disk, kind, depression, models);
    return ScalarQuantity<double, Radian>(data.searchPos.template cvalue<1>(), Radian());
}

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
    const auto events = getRiseSet(dates.front(), dates.back(), place, observer, kinds, disk, precision, models);
    std::vector<RiseSetStatus<T>> records(dates.size() - 1);
    getPhenomenaStatus(dates, events, records);
    const std::vector<std::pair<RiseSetElevation, double>> thresholds{{RiseSetElevation::Horizon, 0.0},
                                                                      {RiseSetElevation::Civil, 6.0},
                                                                      {RiseSetElevation::Nautical, 12.0},
                                                                      {RiseSetElevation::Astronomical, 18.0}};
    const bool sun = place == Place(NaifIdBody(10));
    for (const auto& [elevation, degrees] : thresholds) {
        if (elevation != RiseSetElevation::Horizon && !sun)
            continue;
        if (records.empty())
            break;
        const RiseSetPhenomena opening = records.front().at(elevation).opening;
        const RiseSetPhenomena closing = records.front().at(elevation).closing;
        if (!requested(kinds, opening) || !requested(kinds, closing))
            continue;
        const ScalarQuantity<double, Radian> depression(degrees * kDegree, Radian());
        for (std::size_t k = 0; k < records.size(); ++k) {
            auto& threshold = records[k].getThreshold(elevation);
            if (records[k].count(opening) > 0 || records[k].count(closing) > 0) {
                threshold.computed = true;
                continue;
            }
            const double u =
                getRiseSetElevationData(dates[k], place, observer, disk, opening, depression, models).data();
            threshold.alwaysAbove = u > 0;
            threshold.alwaysBelow = !(u > 0);
            threshold.computed = true;
        }
    }
    return records;
}

template std::vector<RiseSetStatus<JulianDay<double, TT>>> RiseSetQueries::getRiseSet(
    std::vector<JulianDay<double, TT>>, const Place&, Observer, const std::vector<RiseSetPhenomena>&, RiseSetDisk,
    ScalarQuantity<double, Second>, const AppliedModel&);

} // namespace ambrix
