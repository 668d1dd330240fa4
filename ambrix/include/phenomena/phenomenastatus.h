// The kinds of rise, set, twilight and meridian-transit events and the records
// that group dated events per interval of a date grid (PhenomenaStatus,
// RiseSetStatus, TransitStatus), with the filing of events into those records
// (Ambrix::getPhenomenaStatus).
//
// Event tuple: (date, kind, angle in radians): the airless azimuth at the event
// for the rise/set kinds, the elevation for transits. For a grid of n dates a
// query gives n - 1 records; record k holds the events with date k < event <=
// date k + 1, an event exactly at the first date going into record 0.
#pragma once

#include "engine/ambrix.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace ambrix {

// Rising and the dawns are upward crossings, setting and the dusks downward
// ones; the twilights belong to depressions of 6, 12 and 18 degrees.
enum class RiseSetPhenomena : int {
    Rising = 0,
    Setting = 1,
    CivilDawn = 2,
    NauticalDawn = 3,
    AstronomicalDawn = 4,
    CivilDusk = 5,
    NauticalDusk = 6,
    AstronomicalDusk = 7
};

// The point of the disc that crosses the horizon (the limb matters only for
// rising and setting of a body).
enum class RiseSetDisk : int { UpperLimb = 0, Center = 1 };

// The four thresholds of a RiseSetStatus.
enum class RiseSetElevation : int { Horizon = 0, Civil = 1, Nautical = 2, Astronomical = 3 };

// Upper transit at hour angle 0, lower transit at hour angle pi.
enum class TransitPhenomena : int { UpperTransit = 0, LowerTransit = 1 };

// Selects the transit of the first point of Aries.
struct AriesPoint {};

// The events of one date interval, grouped by kind (ascending), each kind's
// events in the order added.
template <class Time, class Phenomena>
class PhenomenaStatus {
public:
    using Event = std::tuple<Time, Phenomena, ScalarQuantity<double, Radian>>;

    void add(Event event) { events_[std::get<1>(event)].push_back(std::move(event)); }
    std::size_t count(Phenomena kind) const
    {
        const auto found = events_.find(kind);
        return found == events_.end() ? 0 : found->second.size();
    }
    const std::map<Phenomena, std::vector<Event>>& getEvents() const { return events_; }

private:
    std::map<Phenomena, std::vector<Event>> events_;
};

template <class Time>
class TransitStatus : public PhenomenaStatus<Time, TransitPhenomena> {};

template <class Time>
class RiseSetStatus : public PhenomenaStatus<Time, RiseSetPhenomena> {
public:
    // One threshold: whether the interval has no event of its two kinds and
    // the point was above (alwaysAbove) or not above (alwaysBelow) it at the
    // interval's start, and whether it was evaluated at all.
    struct Threshold {
        bool alwaysAbove = false;
        bool alwaysBelow = false;
        bool computed = false;
        RiseSetPhenomena opening;
        RiseSetPhenomena closing;
    };

    RiseSetStatus()
        : thresholds_{Threshold{false, false, false, RiseSetPhenomena::Rising, RiseSetPhenomena::Setting},
                      Threshold{false, false, false, RiseSetPhenomena::CivilDawn, RiseSetPhenomena::CivilDusk},
                      Threshold{false, false, false, RiseSetPhenomena::NauticalDawn, RiseSetPhenomena::NauticalDusk},
                      Threshold{false, false, false, RiseSetPhenomena::AstronomicalDawn,
                                RiseSetPhenomena::AstronomicalDusk}}
    {
    }

    // The eight kinds in enumerator order.
    static std::vector<RiseSetPhenomena> getAllPhenomena()
    {
        std::vector<RiseSetPhenomena> all;
        for (int k = 0; k < 8; ++k)
            all.push_back(static_cast<RiseSetPhenomena>(k));
        return all;
    }

    bool isComputed(RiseSetElevation e) const { return at(e).computed; }
    // Both fail with std::runtime_error "The phenomena has not been computed
    // for the class RiseSetStatus" while the threshold is not computed.
    bool isAlwaysAbove(RiseSetElevation e) const { return computedAt(e).alwaysAbove; }
    bool isAlwaysBelow(RiseSetElevation e) const { return computedAt(e).alwaysBelow; }

    Threshold& getThreshold(RiseSetElevation e) { return thresholds_.at(static_cast<std::size_t>(e)); }
    const Threshold& at(RiseSetElevation e) const { return thresholds_.at(static_cast<std::size_t>(e)); }

private:
    const Threshold& computedAt(RiseSetElevation e) const
    {
        const Threshold& t = at(e);
        if (!t.computed)
            throw std::runtime_error("The phenomena has not been computed for the class RiseSetStatus");
        return t;
    }

    std::array<Threshold, 4> thresholds_;
};

namespace internal {

// The index of the record receiving an event dated t: the first grid date not
// earlier than t ends it (an event exactly at the first date goes to record
// 0). An event before the first date or after the last one fails with
// std::logic_error "Internal error. bad time returned by fnFill in
// Ambrix::getPhenomenaStatus".
template <class Time>
std::size_t findStatusInterval(const std::vector<Time>& dates, const Time& t)
{
    if (!dates.empty() && dates.front() == t && dates.size() > 1)
        return 0;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        if (!(dates[k] < t)) {
            if (k == 0)
                break;
            return k - 1;
        }
    }
    throw std::logic_error("Internal error. bad time returned by fnFill in Ambrix::getPhenomenaStatus");
}

} // namespace internal

template <class Dates, class Events, class Records>
Records& RiseSetQueries::getPhenomenaStatus(const Dates& dates, const Events& events, Records& records)
{
    for (const auto& event : events)
        records[internal::findStatusInterval(dates, std::get<0>(event))].add(event);
    return records;
}

} // namespace ambrix
