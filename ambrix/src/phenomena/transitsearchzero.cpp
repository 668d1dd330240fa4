// The transit model "Transit-SearchZero" (phenomena/transitsearchzero.h).
#include "phenomena/transitsearchzero.h"

#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"

#include <cmath>

namespace ambrix {

// Finds transits by sampling the longitude on a fixed grid and refining each passage through zero.
// This form only supplies a runner that follows the engine's parallel policy; the form below does
// the search, so both share one set of rules. The models are not used, the position function
// having been built already.
std::vector<Transit::Event> TransitSearchZero::computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              const PositionFunction& position,
                                                              TransitPhenomena kind,
                                                              ScalarQuantity<double, Second> precision,
                                                              Ambrix& engine, const AppliedModel&) const
{
    return computeTransit(t0, t1, position, kind, precision, engine,
                          [&engine](ChunkStages& stages) { runChunkStages(engine.getParallelPolicy(), {&stages}); });
}

std::vector<Transit::Event> TransitSearchZero::computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              const PositionFunction& position,
                                                              TransitPhenomena kind,
                                                              ScalarQuantity<double, Second> precision,
                                                              Ambrix& engine, const ChunkStagesRunner& run) const
{
    using Time = JulianDay<double, TT>;
    using Search = SearchEventLocalZero<double, TransitPhenomena, Direction, Event, ScalarQuantity<double, Day>, Time>;
    // The transit queries build their grid of shared dates from these two constants, so they must
    // match the chunks of the search: 64 steps of 0.25 day are 16 days.
    static_assert(Search::kStepsPerChunk * kStepDays == kShortestChunkDays);
    Search search(engine, ScalarQuantity<double, Day>(precision.data() / 86400.0, Day()));
    const std::function<Event(Time, TransitPhenomena, Direction)> toResult = [](Time t, TransitPhenomena k,
                                                                                 Direction d) {
        return Event(t, k, ScalarQuantity<double, Radian>(d.template cvalue<1>(), Radian()));
    };
    const std::function<double(Direction)> toFloat = [](Direction d) { return d.template cvalue<0>(); };
    // Judges two samples: 2 when x is exactly zero, 1 for a change of sign, 0 otherwise. From 1.0
    // to -0.57 is a passage; from -2.5 to 2.21 the gap of 4.71 exceeds pi, so it is the wrap. A
    // zero in y alone gives 0, since a * b is then 0, and counts when it comes first in a pair.
    const std::function<int(Direction, Direction)> check = [](Direction x, Direction y) {
        const double a = x.template cvalue<0>(), b = y.template cvalue<0>();
        if (a == 0)
            return 2;
        return std::abs(b - a) < 3.141592653589793 && a * b < 0 ? 1 : 0;
    };
    // The chunks' sampling, stepping and refinements pooled on the threads
    // (the position is a function of the date alone).
    search.findPooled(kind, t0, t1, ScalarQuantity<double, Day>(kStepDays, Day()),
                      Search::Functions{position, toResult, toFloat, check}, run);
    search.sortResult();
    return search.getResult();
}

} // namespace ambrix
