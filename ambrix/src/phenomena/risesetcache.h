// The rise/set model "RiseSet-Cache": the events of "RiseSet-SearchZero" with
// the same value, checks, step and tolerance, searched otherwise: the span is
// split into chunks on threads of their own (when the engine's parallel switch
// and the budget allow), and within a chunk each kind is searched with its
// partner (Rising with Setting, each dawn with the dusk of the same
// depression), the partner answered from the values of the first search.
// The sample dates of a chunk start at the chunk's first date.
#pragma once

#include "base/concurrentwriter.h"
#include "phenomena/risesetsearchzero.h"

#include <vector>

namespace ambrix {

class RiseSetCache : public RiseSetSearchZero {
public:
    std::vector<Event> computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                      Observer observer, const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                      ScalarQuantity<double, Second> precision, Ambrix& engine,
                                      const AppliedModel& models) const override;
    // False: a partner's search is answered from the first search's values.
    bool searchesEachKindAsAlone() const override { return false; }

    // Searches [a, b] on the calling thread, appending the events (unsorted) to writer.
    void computeRiseSetSequential(JulianDay<double, TT> a, JulianDay<double, TT> b, const Place& place,
                                  Observer observer, const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                  ScalarQuantity<double, Second> precision, Ambrix& engine,
                                  const AppliedModel& models, ConcurrentWriter<std::vector<Event>>& writer) const;
};

} // namespace ambrix
