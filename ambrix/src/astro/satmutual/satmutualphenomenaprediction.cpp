// The engine entries of the mutual events of natural satellites: the
// prediction over ordered pairs and the light curve of one event.
#include "astro/satmutual/mutualeclipsesearch.h"
#include "astro/satmutual/mutualoccultationsearch.h"
#include "base/execution.h"
#include "engine/ambrix.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace ambrix {

namespace {

using Pair = std::array<NaifIdBody, 2>;

// Runs task(pair) for every pair on at most `threads` threads at once, the
// pairs taken in list order by whichever thread is free. A failing pair does
// not stop the others; the failure stored last is rethrown once every thread
// has joined and the budget is restored.
template <class Task>
void runPairThreads(const execution::parallel_policy& policy, const std::vector<Pair>& pairs, std::size_t threads,
                    Task task)
{
    // One worker entry per thread. The value handed to the callback is ignored; a thread's work is
    // decided by the shared counter next, so a slow pair holds up only the thread that took it.
    std::vector<std::size_t> workers(threads);
    std::iota(workers.begin(), workers.end(), std::size_t(0));
    std::atomic<std::size_t> next{0};
    internal::FailureSlot failure;
    forBockVector(policy, workers, [&](std::size_t) {
        // The atomic post-increment hands each index out once. Every worker stops on its first
        // index past the end, so with 5 pairs and 3 workers next finishes at 8; only indices below
        // pairs.size() are used.
        for (std::size_t i = next++; i < pairs.size(); i = next++) {
            try {
                task(pairs[i]);
            } catch (...) {
                // Caught inside the loop, so the thread goes on to its next pair and no exception
                // escapes the parallel callback.
                failure.store(std::current_exception());
            }
        }
    });
    failure.rethrowIfSet();
}

} // namespace

// Pairs are ordered: the first body is the one eclipsed or occulted, the second the one in front,
// the same constructor positions in which getSatMutualPhenomenaFlux passes eclipsedBody and
// eclipsingBody. {a, b} and {b, a} are therefore different searches.
std::vector<SatMutualPhenomenaDescription> SatMutualQueries::getSatMutualPhenomenaPrediction(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, const std::vector<std::array<NaifIdBody, 2>>& pairs,
    NaifIdBody planet, Observer observer, ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    std::vector<SatMutualPhenomenaDescription> results;
    MutualPhenomenaSearch::Writer writer(results);
    // Called from several threads at once, so it keeps its search objects local and shares only
    // the writer. The inner block destroys the eclipse search before the occultation search is
    // built.
    const auto searchPair = [&](const Pair& pair) {
        {
            const MutualEclipseSearch eclipses(engine(), planet, pair[0], pair[1], observer, precision, models);
            eclipses.search(t0, t1, writer);
        }
        const MutualOccultationSearch occultations(engine(), planet, pair[0], pair[1], observer, precision, models);
        occultations.search(t0, t1, writer);
    };
    const std::int32_t budget = execution::getConcurrency();
    // Threads are used only with a policy, two pairs and a budget of two; 3 pairs under a budget
    // of 8 take 3 threads. In the serial branch the first exception leaves the loop, so later
    // pairs are not searched.
    if (engine().getParallelPolicy() && pairs.size() >= 2 && budget >= 2) {
        runPairThreads(*engine().getParallelPolicy(), pairs, std::min(pairs.size(), static_cast<std::size_t>(budget)),
                       searchPair);
    } else {
        for (const Pair& pair : pairs)
            searchPair(pair);
    }
    // The order of appending depends on the pairs and on thread timing, hence the sort by begin
    // date. Events with equal begin dates have no guaranteed order between them.
    std::sort(results.begin(), results.end(),
              [](const SatMutualPhenomenaDescription& a, const SatMutualPhenomenaDescription& b) {
                  return a.begin.date < b.begin.date;
              });
    return results;
}

std::vector<double> SatMutualQueries::getSatMutualPhenomenaFlux(const std::vector<JulianDay<double, TT>>& dates,
                                                                const SatMutualPhenomenaDescription& description,
                                                                NaifIdBody planet, Observer observer,
                                                                const AppliedModel& models)
{
    // No event search is run here, only the flux of a known event, so the precision the
    // constructors ask for is set to zero.
    const ScalarQuantity<double, Second> noPrecision(0.0, Second());
    std::shared_ptr<const MutualPhenomenaSearch> search;
    switch (description.type) {
    case SatMutualPhenomenaType::Eclipse:
        search = std::make_shared<const MutualEclipseSearch>(engine(), planet, description.eclipsedBody,
                                                             description.eclipsingBody, observer, noPrecision, models);
        break;
    case SatMutualPhenomenaType::Occultation:
        search = std::make_shared<const MutualOccultationSearch>(
            engine(), planet, description.eclipsedBody, description.eclipsingBody, observer, noPrecision, models);
        break;
    default:
        throw std::logic_error("Unknown type of phenomena in Ambrix::getSatMutualPhenomenaFlux");
    }
    // One search object serves all the dates. The lambda holds references to locals and
    // parameters, so it must not outlive this call.
    return engine().transformVector(dates, [&search, &description](const JulianDay<double, TT>& date) {
        return search->computeObservedNormalizedFlux(description, date);
    });
}

} // namespace ambrix
