// "HeliacalRiseSet-Gadre2008": the heliacal risings and settings of a body
// between its conjunctions with the Sun, after Gadre's day-by-day walk over
// the sunrises and sunsets with a visibility criterion probed minute by
// minute.
#pragma once

#include "phenomena/heliacalriseset.h"
#include "phenomena/phenomenastatus.h"

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

class HeliacalRiseSetGadre2008 : public HeliacalRiseSet {
public:
    using Time = JulianDay<double, TT>;
    using RiseSetEvents = std::vector<std::tuple<Time, RiseSetPhenomena, ScalarQuantity<double, Radian>>>;

    // The labels of the merged rise/set list of one interval.
    enum class HeliacalRiseSetPhenomena : int { SunRising = 0, SunSetting = 1, TargetRising = 2, TargetSetting = 3 };
    using MergedEvents = std::vector<std::tuple<Time, HeliacalRiseSetPhenomena>>;

    // The conjunctions of place with the Sun in the widened span (367 days
    // each side, further while a side lacks a conjunction, see
    // heliacalsearch.h), one call of getDayPhenomena per interval between
    // two consecutive ones (none for an interval ending more than a day
    // before t0 or starting more than a day after t1: its events would all
    // be clipped), on threads when the engine's parallel switch is on,
    // sorted by date and clipped to [t0, t1]. A malformed t0 or t1 fails
    // with the date check before any search.
    HeliacalEvents getHeliacalRiseSet(Time t0, Time t1, const Place& place, Observer observer, Ambrix& ambrix,
                                      ScalarQuantity<double, Second> precision,
                                      const AppliedModel& models) const override;

    // The dates of the conjunctions of place with the Sun in [t0, t1]
    // (right ascension: the TrueOfDate frame seen from the centre of the
    // observer's body, airless, sampled daily), ascending, of every kind.
    std::vector<Time> getConjonction(Time t0, Time t1, const Place& place, Observer observer, Ambrix& ambrix,
                                     ScalarQuantity<double, Second> precision, const AppliedModel& models) const;

    // The heliacal events of the interval [t0, t1] between two conjunctions:
    // at most one morning rising and setting (the first qualifying sunrises)
    // and one evening setting and rising (the last qualifying sunsets),
    // ascending, an evening entry before a morning entry of the same date.
    // The rise/set events are searched over the whole days holding the
    // interval (a bound that would leave the ephemeris staying t0 or t1) and
    // kept to it, so that they do not depend on the last bits of t0 and t1,
    // which come from the conjunction search's grid.
    HeliacalEvents getDayPhenomena(Time t0, Time t1, const Place& place, Observer observer, Ambrix& ambrix,
                                   ScalarQuantity<double, Second> precision, const AppliedModel& models) const;

    // One visibility query over the minute samples of [begin, end]: the index
    // (minutes from begin) of the first (first true) or last visible sample
    // and true, or (0, false).
    std::pair<std::int32_t, bool> getDayVisibility(Time begin, Time end, const Place& place, Observer observer,
                                                   bool first, Ambrix& ambrix, const AppliedModel& models) const;

    // Each event relabelled: a Rising as rising, any other kind as other.
    MergedEvents transform(const RiseSetEvents& events, HeliacalRiseSetPhenomena rising,
                           HeliacalRiseSetPhenomena other) const;

    // The target's and the Sun's events in one ascending list, a Sun event
    // before a target event of the same date.
    MergedEvents mergeSortPhenomena(const RiseSetEvents& target, const RiseSetEvents& sun) const;
};

} // namespace ambrix
