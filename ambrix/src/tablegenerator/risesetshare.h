// The rise/set searches that the "RiseSet" outputs of one table share. The
// outputs of one part whose searches differ at most in their kinds (the same
// disk, accuracy, models, time scale, start hour and grab settings, none
// computed on the dates of events) make one search of all their kinds: the
// first of them to compute runs it, and each files the events of its own
// kinds. Only where the rise/set model searches each kind as alone
// (RiseSetModel::searchesEachKindAsAlone), so that every output has, to the
// bit, the events of its own search; an output whose grab list of dates
// differs from the search's searches anew, and an output object listed twice
// in the table keeps its own searches. The events are kept until the last
// output of the group has taken them.
//
// The "RiseSet", "UpperTransit" and "LowerTransit" outputs of one part (each
// listed once in the table, none computed on the dates of events), when the
// part holds both rise/set and transit outputs, also share the airless
// positions of their searches (phenomena/risesettransitshare.h): each computes
// within the part's share, made by the first of them for the target, observer
// and airless models and kept until the last has computed. The events are
// those of each search alone, to the bit.
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "phenomena/phenomenastatus.h"
#include "phenomena/risesettransitshare.h"
#include "tablegenerator/configtablegenerator.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix {
class Ambrix;
class AppliedModel;
} // namespace ambrix

namespace ambrix::tablegenerator {

class RiseSetShare {
public:
    // The groups of the table's parts.
    explicit RiseSetShare(const ConfigTableGenerator::SingleTable& table);

    // Computes output, as its vcomputeobs would, from the search of its group
    // and returns true; an output of no group (not "RiseSet", alone in its
    // part, or a model that does not search each kind as alone) that shares
    // its part's positions is computed by its vcomputeobs within the share
    // (true); any other output returns false, having done nothing.
    bool compute(Ambrix& engine, const OutputBase& output, const VectorDates& dates, const BoundDates& bounds,
                 const Place& target, const Observer& observer, const AppliedModel& models,
                 VectorResultComputation& result);

private:
    using Event = std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>;
    struct Group {
        std::vector<RiseSetPhenomena> kinds; // ascending
        std::size_t pending = 0;             // outputs still to compute
        VectorDates grid;
        std::optional<std::vector<Event>> events;
    };
    // The positions the rise/set and transit outputs of one part share.
    struct Positions {
        std::size_t pending = 0; // outputs still to compute
        std::unique_ptr<AirlessPositionShare> share;
    };
    // Computes output from the search of its group; false for an output of no group.
    bool computeGrouped(Ambrix& engine, const OutputBase& output, const VectorDates& dates, const Place& target,
                        const Observer& observer, const AppliedModel& models, VectorResultComputation& result);

    std::map<const OutputBase*, std::shared_ptr<Group>> groups_;
    std::map<const OutputBase*, std::shared_ptr<Positions>> positions_;
};

} // namespace ambrix::tablegenerator
