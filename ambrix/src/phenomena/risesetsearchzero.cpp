// The rise/set model "RiseSet-SearchZero" (phenomena/risesetsearchzero.h).
#include "phenomena/risesetsearchzero.h"

#include "base/axis.h"
#include "base/execution.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/position.h"
#include "engine/refraction.h"
#include "phenomena/risesettransitshare.h"
#include "phenomena/searcheventlocalzero.h"
#include "phenomena/splitrange.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;
using Data = RiseSetSearchZero::RiseSetSearchData;
using Event = RiseSetModel::Event;
using Search = SearchEventLocalZero<double, RiseSetPhenomena, Data, Event, ScalarQuantity<double, Day>, Time>;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegree = 0.017453292519943295;

// The values of one depression's rows within one chunk, by the exact bits of
// the two-part date.
using SampleKey = std::pair<std::uint64_t, std::uint64_t>;
struct SampleKeyHash {
    std::size_t operator()(const SampleKey& key) const noexcept
    {
        std::uint64_t h = key.first * 0x9e3779b97f4a7c15u ^ key.second;
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9u;
        h ^= h >> 27;
        return static_cast<std::size_t>(h);
    }
};
using SampleMemo = std::unordered_map<SampleKey, Data, SampleKeyHash>;

double elevationOf(const Data& d) { return d.searchPos.template cvalue<1>(); }

int checkUpward(Data a, Data b)
{
    const double y0 = elevationOf(a), y1 = elevationOf(b);
    if (y0 == 0)
        return y1 > 0 ? 2 : 0;
    if (y0 < 0)
        return y1 > 0 ? 1 : 0;
    return 0;
}

int checkDownward(Data a, Data b)
{
    const double y0 = elevationOf(a), y1 = elevationOf(b);
    if (y0 == 0)
        return y1 < 0 ? 2 : 0;
    if (y0 > 0)
        return y1 < 0 ? 1 : 0;
    return 0;
}

// The refraction at the horizon; a model without a finite value there cannot
// serve the horizon kinds.
double horizonRefraction(Ambrix& engine, const Observer& observer, const AppliedModel& models)
{
    const Refraction& refraction = models.getSafeRefraction();
    const double r =
        refraction.compute(ScalarQuantity<double, Radian>(kHalfPi, Radian()), observer, engine, models).data();
    if (!std::isfinite(r))
        throw std::runtime_error("The refraction model '" + engine.getModelName(&refraction) +
                                 "' gives no finite refraction at the horizon (zenith distance pi/2): rising and "
                                 "setting cannot be searched with it");
    return r;
}

// Completes sample with the airless position of place at t: the azimuth and
// elevation, for the upper limb with the astrometric position; the observed
// vector itself too where it is asked (keep) or costs nothing more. Every form
// holds the bits the engine gives for the date.
void samplePosition(Ambrix& engine, const Time& t, const Place& place, const Observer& observer,
                    const AppliedModel& airless, bool upperLimb, bool keep, AirlessPositionShare::Sample& sample)
{
    if (upperLimb && !keep && !sample.hasCartesian) {
        getPosWithAstrometric(engine, t, place, observer, airless, sample.azEl, sample.astrometric);
        sample.hasAzEl = sample.hasAstrometric = true;
        return;
    }
    if (upperLimb && !sample.hasAstrometric && !sample.hasCartesian) {
        // The observed vector kept with the astrometric one from one solution
        // (an airless position is the engine's Cartesian km form).
        getPosWithAstrometric(engine, t, place, observer, airless, sample.cartesian, sample.astrometric);
        sample.hasCartesian = sample.hasAstrometric = true;
        return;
    }
    if (upperLimb && !sample.hasAstrometric) {
        // The position getLimbDistance solves without one given.
        const AppliedModel astrometricModels = airless.selectAstrometricModels().selectAirlessModels();
        engine.getPos(t, place, observer, astrometricModels, sample.astrometric);
        sample.hasAstrometric = true;
    }
    if (!sample.hasCartesian) {
        const Pos<double> pos = engine.getPos<double, Km>(t, place, observer, Km(), airless);
        if (AirlessPositionShare::cartesianOf(pos, sample.cartesian)) {
            sample.hasCartesian = true;
        } else {
            engine.getPos(t, place, observer, airless, sample.azEl);
            sample.hasAzEl = true;
        }
    }
}

} // namespace

Data RiseSetSearchZero::getRiseSetSearchData(Ambrix& engine, JulianDay<double, TT> date, const Place& place,
                                             Observer observer, RiseSetDisk disk, RiseSetPhenomena kind,
                                             ScalarQuantity<double, Radian> depression,
                                             const AppliedModel& models) const
{
    const AppliedModel airless = models.selectAirlessModels();
    AzEl airlessPos;
    // The upper limb of a body: the semi-diameter's astrometric position is
    // the one the airless position solves on its way (the same light time,
    // before deflection and aberration, the same rotation).
    const bool upperLimb = isUpperLimb(place, disk, depression);
    PosCartesian<double, Km> astrometric;
    if (upperLimb)
        getPosWithAstrometric(engine, date, place, observer, airless, airlessPos, astrometric);
    else
        engine.getPos(date, place, observer, airless, airlessPos);
    return searchDataFrom(engine, date, place, observer, kind, depression, models, airless, airlessPos,
                          upperLimb ? &astrometric : nullptr);
}

bool RiseSetSearchZero::isUpperLimb(const Place& place, RiseSetDisk disk, ScalarQuantity<double, Radian> depression)
{
    return depression.data() == 0 && disk == RiseSetDisk::UpperLimb && place.index() == 0;
}

Data RiseSetSearchZero::searchDataFrom(Ambrix& engine, JulianDay<double, TT> date, const Place& place,
                                       const Observer& observer, RiseSetPhenomena kind,
                                       ScalarQuantity<double, Radian> depression, const AppliedModel& models,
                                       const AppliedModel& airless, const AzEl& airlessPos,
                                       const PosCartesian<double, Km>* astrometric,
                                       const std::optional<double>& horizon) const
{
    const double elevation = airlessPos.template cvalue<1>();
    double value;
    if (depression.data() == 0) {
        const double r = horizon ? *horizon : horizonRefraction(engine, observer, models);
        double limb = 0;
        if (astrometric)
            limb = getLimbDistance(engine, date, static_cast<NaifIdBody>(place), observer, airless, astrometric)
                       .data();
        value = ((r + elevation) + depression.data()) + limb;
    } else {
        value = elevation + depression.data();
    }
    if (std::abs(value) <= std::numeric_limits<double>::max()) {
        while (value < -kPi)
            value += kTwoPi;
        while (value >= kPi)
            value -= kTwoPi;
    }
    Data data;
    data.airlessPos = airlessPos;
    data.searchPos = AzEl(airlessPos.template cvalue<0>(), value);
    data.phenomena = kind;
    return data;
}

ScalarQuantity<double, Radian> RiseSetSearchZero::getLimbDistance(Ambrix& engine, JulianDay<double, TT> date,
                                                                  NaifIdBody body, Observer observer,
                                                                  const AppliedModel& models,
                                                                  const PosCartesian<double, Km>* astrometric) const
{
    // The engine's ephemeris provider, the data manager's first (kept by the engine: no lookup per date).
    const double radius = engine.getPosEphProvider().getBodyRadius(body, Axis::Polar).data();
    PosCartesian<double, Km> p;
    if (astrometric) {
        p = *astrometric;
    } else {
        const AppliedModel astrometricModels = models.selectAstrometricModels().selectAirlessModels();
        engine.getPos(date, Place(body), std::move(observer), astrometricModels, p);
    }
    const auto [x, y, z] = p.template cvalue<0>();
    return ScalarQuantity<double, Radian>(std::asin(radius / std::sqrt(x * x + y * y + z * z)), Radian());
}

std::function<double(Data)> RiseSetSearchZero::getFconvToFloat()
{
    return [](Data d) { return elevationOf(d); };
}

std::function<Event(JulianDay<double, TT>, RiseSetPhenomena, Data)> RiseSetSearchZero::getFconvToResult()
{
    return [](Time t, RiseSetPhenomena kind, Data d) {
        return Event(t, kind, ScalarQuantity<double, Radian>(d.airlessPos.template cvalue<0>(), Radian()));
    };
}

std::vector<RiseSetPhenomena> RiseSetSearchZero::removeTwilight(const std::vector<RiseSetPhenomena>& kinds,
                                                                const Place& place)
{
    if (place == Place(NaifIdBody(10)))
        return kinds;
    std::vector<RiseSetPhenomena> kept;
    std::copy_if(kinds.begin(), kinds.end(), std::back_inserter(kept), [](RiseSetPhenomena k) {
        return k == RiseSetPhenomena::Rising || k == RiseSetPhenomena::Setting;
    });
    return kept;
}

std::vector<RiseSetSearchZero::SearchRow> RiseSetSearchZero::buildRiseSetSearch(
    const std::vector<RiseSetPhenomena>& kinds)
{
    using Deg = ScalarQuantity<double, DegreeRaw<7>>;
    using R = RiseSetPhenomena;
    const std::vector<SearchRow> table{
        {R::Rising, Deg(0.0, DegreeRaw<7>()), &checkUpward},
        {R::Setting, Deg(0.0, DegreeRaw<7>()), &checkDownward},
        {R::CivilDawn, Deg(6.0, DegreeRaw<7>()), &checkUpward},
        {R::CivilDusk, Deg(6.0, DegreeRaw<7>()), &checkDownward},
        {R::NauticalDawn, Deg(12.0, DegreeRaw<7>()), &checkUpward},
        {R::NauticalDusk, Deg(12.0, DegreeRaw<7>()), &checkDownward},
        {R::AstronomicalDawn, Deg(18.0, DegreeRaw<7>()), &checkUpward},
        {R::AstronomicalDusk, Deg(18.0, DegreeRaw<7>()), &checkDownward}};
    std::vector<SearchRow> rows;
    for (RiseSetPhenomena kind : kinds) {
        const auto row = std::find_if(table.begin(), table.end(),
                                      [kind](const SearchRow& r) { return std::get<0>(r) == kind; });
        if (row == table.end())
            throw std::out_of_range("Unknown rise/set kind " + std::to_string(static_cast<int>(kind)));
        rows.push_back(*row);
    }
    return rows;
}

std::vector<Event> RiseSetSearchZero::computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                     const Place& place, Observer observer,
                                                     const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                     ScalarQuantity<double, Second> precision, Ambrix& engine,
                                                     const AppliedModel& models) const
{
    return computeRiseSet(t0, t1, place, std::move(observer), kinds, disk, precision, engine, models,
                          [&engine](ChunkStages& stages) { runChunkStages(engine.getParallelPolicy(), {&stages}); });
}

std::vector<Event> RiseSetSearchZero::computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                     const Place& place, Observer observer,
                                                     const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                     ScalarQuantity<double, Second> precision, Ambrix& engine,
                                                     const AppliedModel& models, const ChunkStagesRunner& run) const
{
    const std::vector<SearchRow> rows = buildRiseSetSearch(removeTwilight(kinds, place));
    Search search(engine, ScalarQuantity<double, Day>(precision.data() / 86400.0, Day()));
    const std::function<double(Data)> toFloat = getFconvToFloat();
    const std::function<Event(Time, RiseSetPhenomena, Data)> toResult = getFconvToResult();
    const ScalarQuantity<double, Day> step(0.25, Day()), skip(0.0, Day());
    const AppliedModel airless = models.selectAirlessModels();
    // The share of a caller that searches the transits of the same place
    // too; else each chunk keeps its own airless positions when it searches
    // more than one depression.
    AirlessPositionShare* const share = AirlessPositionShare::current(place, observer, airless);
    // The chunks of Search::find; each chunk runs every row in turn on one
    // thread. The rows of one depression (a dawn and its dusk, rising and
    // setting) share the values already computed in that chunk: they sample
    // the same function at the same grid and derivative dates, and a shared
    // value is the one the row would have computed itself. The rows of every
    // depression share the airless position of a date, the same bits for
    // each of them.
    // Without a share, the chunk keeps positions only for the rows of
    // another depression; the rows of one depression find theirs in its memo.
    std::vector<double> allDepressions;
    for (const SearchRow& row : rows)
        if (std::find(allDepressions.begin(), allDepressions.end(), std::get<1>(row).data()) == allDepressions.end())
            allDepressions.push_back(std::get<1>(row).data());
    const bool keepOwn = allDepressions.size() > 1;
    // The refraction at the horizon, a function of the observer and the
    // models alone: computed once for every date; when it fails, each date
    // asks it again and fails as it would.
    std::optional<double> horizon;
    if (std::find(allDepressions.begin(), allDepressions.end(), 0.0) != allDepressions.end()) {
        try {
            horizon = horizonRefraction(engine, observer, models);
        } catch (...) {
        }
    }
    const auto searchChunk = [&](const Time& a, const Time& b) {
        std::optional<AirlessPositionShare> own;
        if (!share && keepOwn)
            own.emplace(place, observer, airless);
        AirlessPositionShare* const positions = share ? share : own ? &*own : nullptr;
        // With a share, the dates the transit search samples too (the grid
        // and its derivative dates, from the same chunk start): only those
        // are kept in the share, and there the upper limb keeps the observed
        // vector the transit needs.
        const AirlessPositionShare::Dates forTransit =
            share ? AirlessPositionShare::chunkGrid(a, b, step.data()) : AirlessPositionShare::Dates();
        std::vector<SampleMemo> memos;
        std::vector<double> depressions;
        for (const SearchRow& row : rows) {
            const RiseSetPhenomena kind = std::get<0>(row);
            const ScalarQuantity<double, Radian> depression(std::get<1>(row).data() * kDegree, Radian());
            const auto same = std::find(depressions.begin(), depressions.end(), depression.data());
            const std::size_t group = static_cast<std::size_t>(same - depressions.begin());
            if (same == depressions.end()) {
                depressions.push_back(depression.data());
                memos.emplace_back();
            }
            SampleMemo& memo = memos[group];
            const bool upperLimb = isUpperLimb(place, disk, depression);
            const std::function<Data(Time)> value = [&, kind, depression, upperLimb](Time t) {
                const SampleKey key{std::bit_cast<std::uint64_t>(t.date1()), std::bit_cast<std::uint64_t>(t.date2())};
                const auto found = memo.find(key);
                if (found != memo.end()) {
                    Data shared = found->second;
                    shared.phenomena = kind;
                    return shared;
                }
                AirlessPositionShare::Sample sample;
                if (positions)
                    positions->find(t, sample);
                const bool onGrid = share && forTransit.contains(t);
                const bool wanted = (upperLimb && !sample.hasAstrometric) || (!sample.hasAzEl && !sample.hasCartesian);
                if (wanted)
                    samplePosition(engine, t, place, observer, airless, upperLimb,
                                   upperLimb && onGrid, sample);
                if (!sample.hasAzEl) {
                    sample.azEl = AirlessPositionShare::azElOf(sample.cartesian, observer.getFrame());
                    sample.hasAzEl = true;
                }
                if (wanted && positions && (!share || onGrid))
                    positions->store(t, sample);
                const Data computed = searchDataFrom(engine, t, place, observer, kind, depression, models, airless,
                                                     sample.azEl, upperLimb ? &sample.astrometric : nullptr, horizon);
                memo.emplace(key, computed);
                return computed;
            };
            search.findSequential(kind, a, b, step, skip,
                                  Search::Functions{value, toResult, toFloat, std::get<2>(row)});
        }
    };
    if (rows.empty())
        return {};
    if (!engine.getParallelPolicy() || execution::getConcurrency() < 2) {
        forDateChunks(engine.getParallelPolicy(), t0, t1, Search::kStepsPerChunk * step.data(), searchChunk);
        search.sortResult();
        return search.getResult();
    }
    // On threads, the same chunks with their work pooled (forChunkStages):
    // the positions and values of every depression at every date a chunk's
    // stepping evaluates, the stepping of each chunk's rows from those
    // values, and every refinement, each an item for the next free thread.
    // A value is a function of its date alone, so where and when it is
    // computed leaves its bits as they are.
    const auto chunks = searchChunks(t0, t1, Search::kStepsPerChunk * step.data());
    std::vector<double> depressions;
    std::vector<RiseSetPhenomena> groupKinds;
    std::vector<std::size_t> groupOf;
    for (const SearchRow& row : rows) {
        const double depression = std::get<1>(row).data() * kDegree;
        const auto same = std::find(depressions.begin(), depressions.end(), depression);
        groupOf.push_back(static_cast<std::size_t>(same - depressions.begin()));
        if (same == depressions.end()) {
            depressions.push_back(depression);
            groupKinds.push_back(std::get<0>(row));
        }
    }
    const std::size_t groups = depressions.size();
    const auto limbOf = [&](std::size_t g) {
        return isUpperLimb(place, disk, ScalarQuantity<double, Radian>(depressions[g], Radian()));
    };
    bool anyLimb = false;
    for (std::size_t g = 0; g < groups; ++g)
        anyLimb = anyLimb || limbOf(g);
    std::vector<Search::SteppedDates> dates(chunks.size());
    std::vector<std::size_t> counts;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        dates[c] = Search::SteppedDates(std::get<0>(chunks[c]), std::get<1>(chunks[c]), step);
        counts.push_back(dates[c].gridSize());
    }
    // The values of each chunk, groups of them per date; a date whose value
    // fails is left to the stepping, which fails there only if it needs it.
    std::vector<std::vector<Data>> values(chunks.size());
    std::vector<std::vector<unsigned char>> held(chunks.size());
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        values[c].resize(3 * counts[c] * groups);
        held[c].assign(3 * counts[c], 0);
    }
    // Every one of these dates is on the grid the transit search samples
    // too: with a share they are kept there, the upper limb's with the
    // observed vector.
    const auto sampleDate = [&](std::size_t c, std::size_t k) {
        const Time& t = dates[c][k];
        try {
            AirlessPositionShare::Sample position;
            if (share)
                share->find(t, position);
            const bool wanted =
                (anyLimb && !position.hasAstrometric) || (!position.hasAzEl && !position.hasCartesian);
            if (wanted)
                samplePosition(engine, t, place, observer, airless, anyLimb, anyLimb && share, position);
            if (!position.hasAzEl) {
                position.azEl = AirlessPositionShare::azElOf(position.cartesian, observer.getFrame());
                position.hasAzEl = true;
            }
            if (wanted && share)
                share->store(t, position);
            for (std::size_t g = 0; g < groups; ++g)
                values[c][k * groups + g] = searchDataFrom(
                    engine, t, place, observer, groupKinds[g], ScalarQuantity<double, Radian>(depressions[g], Radian()),
                    models, airless, position.azEl, limbOf(g) ? &position.astrometric : nullptr, horizon);
            held[c][k] = 1;
        } catch (...) {
        }
    };
    // A grid date with its derivative dates.
    const auto sample = [&](std::size_t c, std::size_t j) {
        dates[c].complete(j);
        for (std::size_t k = 3 * j; k < 3 * j + 3; ++k)
            sampleDate(c, k);
    };
    // The value of each chunk and row (item c * rows + row): the held dates
    // from the values, the others (the refinements' dates) computed, keeping
    // nothing.
    std::vector<std::function<Data(Time)>> lookups;
    lookups.reserve(chunks.size() * rows.size());
    for (std::size_t c = 0; c < chunks.size(); ++c)
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::size_t g = groupOf[r];
            const RiseSetPhenomena kind = std::get<0>(rows[r]);
            const ScalarQuantity<double, Radian> depression(depressions[g], Radian());
            const bool upperLimb = limbOf(g);
            lookups.emplace_back([&, c, g, kind, depression, upperLimb](Time t) {
                const std::size_t k = dates[c].indexOf(t);
                if (k < held[c].size() && held[c][k]) {
                    Data shared = values[c][k * groups + g];
                    shared.phenomena = kind;
                    return shared;
                }
                AirlessPositionShare::Sample position;
                if (share)
                    share->find(t, position);
                if ((upperLimb && !position.hasAstrometric) || (!position.hasAzEl && !position.hasCartesian))
                    samplePosition(engine, t, place, observer, airless, upperLimb, false, position);
                if (!position.hasAzEl)
                    position.azEl = AirlessPositionShare::azElOf(position.cartesian, observer.getFrame());
                return searchDataFrom(engine, t, place, observer, kind, depression, models, airless, position.azEl,
                                      upperLimb ? &position.astrometric : nullptr, horizon);
            });
        }
    const auto functionsOf = [&](std::size_t item) {
        return Search::Functions{lookups[item], toResult, toFloat, std::get<2>(rows[item % rows.size()])};
    };
    using Refinement = std::pair<std::size_t, Search::Refinement>;
    auto stages = makeChunkStages<Refinement>(
        std::move(counts), sample,
        [&](std::size_t c, std::vector<Refinement>& out) {
            // The rows in request order, as in the chunk's own search; the
            // refinements found before a failure still run.
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::size_t item = c * rows.size() + r;
                search.findSequentialDeferred(std::get<0>(rows[r]), std::get<0>(chunks[c]), std::get<1>(chunks[c]),
                                              step, functionsOf(item), item, out);
            }
        },
        [&](const Refinement& r) {
            search.refine(std::get<0>(rows[r.first % rows.size()]), r.second, functionsOf(r.first));
        });
    run(stages);
    search.sortResult();
    return search.getResult();
}

} // namespace ambrix
