// The rise/set model "RiseSet-Cache" (phenomena/risesetcache.h).
#include "phenomena/risesetcache.h"

#include "base/execution.h"
#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzeroreusable.h"
#include "phenomena/splitrange.h"

#include <algorithm>
#include <map>

namespace ambrix {

namespace {

// The shortest chunk of a span (days): 64 samples of the quarter-day scan.
constexpr double kShortestChunkDays = 16.0;

using Time = JulianDay<double, TT>;
using Data = RiseSetSearchZero::RiseSetSearchData;
using Event = RiseSetModel::Event;
using Search = SearchEventLocalZeroReusable<double, RiseSetPhenomena, Data, Event, ScalarQuantity<double, Day>, Time>;

constexpr double kDegree = 0.017453292519943295;

} // namespace

// Kinds are worked off in pairs. The first of a pair is searched by sampling, its cache then
// answers the partner, and both sets of events go to the writer that the chunks share.
void RiseSetCache::computeRiseSetSequential(JulianDay<double, TT> a, JulianDay<double, TT> b, const Place& place,
                                            Observer observer, const std::vector<RiseSetPhenomena>& kinds,
                                            RiseSetDisk disk, ScalarQuantity<double, Second> precision,
                                            Ambrix& engine, const AppliedModel& models,
                                            ConcurrentWriter<std::vector<Event>>& writer) const
{
    using R = RiseSetPhenomena;
    // Rows are built from the reduced kinds, which keeps the two lists in step: rowOf dereferences
    // its find without testing for the end.
    const std::vector<R> reduced = removeTwilight(kinds, place);
    const std::vector<SearchRow> rows = buildRiseSetSearch(reduced);
    // The table is symmetric, so whichever kind of a pair comes first in the request leads the
    // search.
    const std::map<R, R> partner{{R::Rising, R::Setting},           {R::Setting, R::Rising},
                                 {R::CivilDawn, R::CivilDusk},       {R::CivilDusk, R::CivilDawn},
                                 {R::NauticalDawn, R::NauticalDusk}, {R::NauticalDusk, R::NauticalDawn},
                                 {R::AstronomicalDawn, R::AstronomicalDusk},
                                 {R::AstronomicalDusk, R::AstronomicalDawn}};
    // Each kind starts with an entry because at() throws on a missing key. The flags skip
    // duplicates and kinds already answered as a partner: for Rising, CivilDawn, Setting, the last
    // is done during the first turn.
    std::map<R, bool> done;
    for (R k : RiseSetStatus<Time>::getAllPhenomena())
        done[k] = false;
    const std::function<double(Data)> toFloat = getFconvToFloat();
    const std::function<Event(Time, R, Data)> toResult = getFconvToResult();
    const ScalarQuantity<double, Day> step(0.25, Day());
    const auto rowOf = [&rows](R kind) -> const SearchRow& {
        return *std::find_if(rows.begin(), rows.end(), [kind](const SearchRow& r) { return std::get<0>(r) == kind; });
    };
    for (R k : reduced) {
        if (done.at(k))
            continue;
        const SearchRow& row = rowOf(k);
        const ScalarQuantity<double, Radian> depression(std::get<1>(row).data() * kDegree, Radian());
        // The value is computed for the leading kind k and reused unchanged for its partner, which
        // shares the depression; only the check differs between the two searches.
        const std::function<Data(Time)> value = [&, k, depression](Time t) {
            return getRiseSetSearchData(engine, t, place, observer, disk, k, depression, models);
        };
        // No parallel policy is passed, as the chunks are already the unit of threading. The
        // tolerance is converted from seconds to days: 0.864 s becomes 0.00001 day.
        Search search(std::optional<execution::parallel_policy>(),
                      ScalarQuantity<double, Day>(precision.data() / 86400.0, Day()));
        done[k] = true;
        Search::Cache cache = search.find(k, a, b, step, Search::Functions{value, toResult, toFloat, std::get<2>(row)});
        const R p = partner.at(k);
        // The partner is searched only if it was itself requested; otherwise its events would
        // appear unasked.
        if (std::find(reduced.begin(), reduced.end(), p) != reduced.end()) {
            done[p] = true;
            search.find(p, a, b, step, Search::Functions{value, toResult, toFloat, std::get<2>(rowOf(p))}, cache);
        }
        // The search object belongs to this pair, so its result holds no events of earlier pairs.
        for (const Event& event : search.getResult())
            writer.push_back(Event(event));
    }
}

// Splits the span into chunks that append to one result vector through the writer. Each run passes
// its own copy of the observer to the sequential search.
std::vector<Event> RiseSetCache::computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                const Place& place, Observer observer,
                                                const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                ScalarQuantity<double, Second> precision, Ambrix& engine,
                                                const AppliedModel& models) const
{
    std::vector<Event> results;
    ConcurrentWriter<std::vector<Event>> writer(results);
    const auto run = [&](const Time& a, const Time& b) {
        computeRiseSetSequential(a, b, place, observer, kinds, disk, precision, engine, models, writer);
    };
    forDateChunks(engine.getParallelPolicy(), t0, t1, kShortestChunkDays, run);
    // Chunks may finish in any order, and within a chunk events come pair by pair, so the
    // ascending order promised by the model needs this sort.
    sortEventsByDate(results);
    return results;
}

} // namespace ambrix
