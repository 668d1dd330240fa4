// The crossings of the plane of the observer's frame by a body
// (Ambrix::getNodePhenomena).
#include "phenomena/nodephenomena.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/extremumsearch.h"
#include "phenomena/searcheventlocalzero.h"
#include "phenomena/splitrange.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <optional>

namespace ambrix {

namespace internal {

int nodeCheck(NodePhenomena kind, double a, double b)
{
    if (a == 0)
        return 2;
    if (kind == NodePhenomena::Ascending)
        return (a < 0 && b > 0) ? 1 : 0;
    if (kind == NodePhenomena::Descending)
        return (a > 0 && b < 0) ? 1 : 0;
    return 0;
}

} // namespace internal

namespace {

using Time = JulianDay<double, TT>;
using Kilometres = ScalarQuantity<double, Km>;
using Radians = ScalarQuantity<double, Radian>;
using NodeEvent = std::tuple<Time, NodePhenomena, Radians>;
// A crossing as found: the event, the index of its search in the requested
// kinds, and whether it was refined from a bracket (an exact zero at a sample
// is not).
using FoundNode = std::tuple<Time, NodePhenomena, Radians, std::size_t, bool>;
using NodeSearch = SearchEventLocalZero<double, NodePhenomena, Kilometres, FoundNode, ScalarQuantity<double, Day>, Time>;

constexpr double kStepDays = 1.0;
constexpr double kSkipDays = 10.0;

// Drops the crossings (sorted by date) less than the skip after the previous
// kept refined crossing of the same search: what the one-thread walk, which
// resumes a skip after every refined crossing, never samples.
std::vector<NodeEvent> keepBeyondSkip(const std::vector<FoundNode>& found)
{
    std::map<std::size_t, Time> lastRefined;
    std::vector<NodeEvent> kept;
    kept.reserve(found.size());
    for (const auto& [t, kind, longitude, search, refined] : found) {
        const auto last = lastRefined.find(search);
        if (last != lastRefined.end() && (t - last->second).data() < kSkipDays)
            continue;
        kept.emplace_back(t, kind, longitude);
        if (refined)
            lastRefined.insert_or_assign(search, t);
    }
    return kept;
}

} // namespace

namespace internal {

double nodeRateBound(NaifIdBody target, const Observer& observer)
{
    // The third coordinate moves no faster than the body relative to the
    // observer (the frames' own turn, of precession and nutation, stays
    // within the bound's margin).
    const std::size_t frame = observer.getFrame().index();
    const bool slowFrame = frame != 0 && frame != 4 && frame != 5; // not BodyFixed nor LocalCelestiodeticENU
    return slowFrame ? relativeSpeedBound(target, observer) : 0.0;
}

std::vector<std::tuple<JulianDay<double, TT>, NodePhenomena, ScalarQuantity<double, Radian>>>
findNodes(Ambrix& engine, JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target,
          const Observer& observer, const std::vector<NodePhenomena>& kinds, ScalarQuantity<double, Second> precision,
          const AppliedModel& models, double rate)
{
    const ScalarQuantity<double, Day> tolerance(precision.data() / 86400.0, Day());
    // A zero tolerance would never end the refinement.
    internal::checkSearchSetting("tolerance", tolerance.data());
    if (!(t0 < t1))
        return {};
    const AppliedModel geometric = models.selectGeometricModels();
    NodeSearch search(engine, tolerance);
    using F = NodeSearch::Functions;

    const std::function<Kilometres(Time)> value = [&](Time t) {
        return Kilometres(engine.getPos(t, Place(target), observer, Km(), geometric).getCartesianKm().z(), Km());
    };
    const std::function<double(Kilometres)> toFloat = &F::defaultConvertToFloat;
    // On one thread the walk skips 10 days after each refined crossing. Each
    // chunk of a parallel search starts from its own first sample and skips
    // nothing; the skip is then applied once, after the sort, so that the
    // crossings do not depend on the chunks.
    const ScalarQuantity<double, Day> step(kStepDays, Day());
    const ScalarQuantity<double, Day> skip(kSkipDays, Day());
    const ScalarQuantity<double, Day> noSkip(0.0, Day());

    // The road is chosen once for all kinds: asked in each kind's thread, the
    // budget the other kinds hold could send them down different roads, and
    // the crossings' bits would depend on the threads' timing.
    const bool chunked = engine.getParallelPolicy() && execution::getConcurrency() >= 2;
    const auto searchKind = [&](std::size_t index, const Time& a, const Time& b) {
        const NodePhenomena kind = kinds[index];
        const std::function<FoundNode(Time, NodePhenomena, Kilometres)> toResult =
            [&, index](Time t, NodePhenomena k, Kilometres v) {
                PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction;
                engine.getPos(t, Place(target), observer, geometric, direction);
                return FoundNode(t, k, Radians(direction.template cvalue<0>(), Radian()), index, v.data() != 0);
            };
        const std::function<int(Kilometres, Kilometres)> check = [kind](Kilometres x, Kilometres y) {
            return internal::nodeCheck(kind, x.data(), y.data());
        };
        const F functions{value, toResult, toFloat, check};
        const auto distance = [](double z) { return std::abs(z); };
        const auto noClearance = [](const Time&) { return std::nan(""); };
        search.findSequentialBounded(kind, a, b, step, chunked ? noSkip : skip, functions, rate, distance,
                                     noClearance);
    };
    if (chunked) {
        // Every (kind, chunk) pair of the chunked search (the chunks of
        // NodeSearch::findBounded) as one work item, taken by the next free
        // thread: no kind waits for budget the other holds.
        const auto chunks = searchChunks(t0, t1, NodeSearch::kStepsPerChunk * kStepDays);
        forIndexShared(engine.getParallelPolicy(), kinds.size() * chunks.size(), [&](std::size_t item) {
            const auto& [a, b] = chunks[item % chunks.size()];
            searchKind(item / chunks.size(), a, b);
        });
    } else {
        for (std::size_t index = 0; index < kinds.size(); ++index)
            searchKind(index, t0, t1);
    }
    search.sortResult();
    return keepBeyondSkip(search.getResult());
}

} // namespace internal

std::vector<std::tuple<JulianDay<double, TT>, NodePhenomena, ScalarQuantity<double, Radian>>>
ExtremumNodeQueries::getNodePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target,
                                      Observer observer, const std::vector<NodePhenomena>& kinds,
                                      ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    return internal::findNodes(engine(), t0, t1, target, observer, kinds, precision, models,
                               internal::nodeRateBound(target, observer));
}

} // namespace ambrix
