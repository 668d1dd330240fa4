// "HeliacalRiseSet-Gadre2008" (heliacalrisesetgadre2008.h): the engine's
// searches wired into the span search (heliacalsearch.h) and the day scans
// (heliacaldayscan.h).
#include "phenomena/heliacalrisesetgadre2008.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/conjunction.h"
#include "phenomena/heliacaldayscan.h"
#include "phenomena/heliacalsearch.h"
#include "phenomena/soughtlongitude.h"

#include <algorithm>
#include <cstddef>
#include <exception>

namespace ambrix {

namespace {

using Time = HeliacalRiseSetGadre2008::Time;
using Label = HeliacalRiseSetGadre2008::HeliacalRiseSetPhenomena;

const Place kSun{NaifIdBody(10)};

// The day phenomena of an interval lie at most a minute outside it (the
// minute before a morning setting, after an evening rising); a day is kept.
const ScalarQuantity<double, Day> kIntervalMargin(1.0, Day());

// True when the ephemeris gives the place and the Sun at the date, seen from
// the centre of the observer's body without refraction: the test that a
// further widening of the conjunction span, or of an interval's rise/set
// span, stays inside the ephemeris.
bool positionsCovered(Ambrix& ambrix, const Time& date, const Place& place, const Observer& observer,
                      const AppliedModel& airless)
{
    try {
        const Observer centre = Observer(observer.getPlace(), Frame(TrueOfDate{})).getAtCenterOfBody();
        internal::DirectionRad direction;
        ambrix.getPos(date, place, centre, airless, direction);
        ambrix.getPos(date, kSun, centre, airless, direction);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

HeliacalEvents HeliacalRiseSetGadre2008::getHeliacalRiseSet(Time t0, Time t1, const Place& place, Observer observer,
                                                            Ambrix& ambrix, ScalarQuantity<double, Second> precision,
                                                            const AppliedModel& models) const
{
    const AppliedModel airless = models.selectAirlessModels();
    const std::vector<Time> conjunctions = heliacal::widenedConjunctions(
        t0, t1,
        [&](const Time& from, const Time& to) {
            return getConjonction(from, to, place, observer, ambrix, precision, models);
        },
        [&](const Time& date) { return positionsCovered(ambrix, date, place, observer, airless); });
    return heliacal::collectHeliacalEvents(
        ambrix.getParallelPolicy(), t0, t1, conjunctions, [&](const Time& start, const Time& end) {
            // An interval's events lie within a minute of it: one wholly
            // outside [t0, t1] (with a day's margin) gives nothing the clip keeps.
            if (end + kIntervalMargin < t0 || t1 < start - kIntervalMargin)
                return HeliacalEvents{};
            return getDayPhenomena(start, end, place, observer, ambrix, precision, models);
        });
}

std::vector<Time> HeliacalRiseSetGadre2008::getConjonction(Time t0, Time t1, const Place& place, Observer observer,
                                                           Ambrix& ambrix, ScalarQuantity<double, Second> precision,
                                                           const AppliedModel& models) const
{
    const Observer trueOfDate(observer.getPlace(), Frame(TrueOfDate{}));
    const auto found = ambrix.getConjunctionPhenomena(t0, t1, place, NaifIdBody(10), trueOfDate, precision, models);
    std::vector<Time> dates;
    dates.reserve(found.size());
    for (const auto& entry : found)
        dates.push_back(std::get<0>(entry));
    return dates;
}

HeliacalEvents HeliacalRiseSetGadre2008::getDayPhenomena(Time t0, Time t1, const Place& place, Observer observer,
                                                         Ambrix& ambrix, ScalarQuantity<double, Second> precision,
                                                         const AppliedModel& models) const
{
    const std::vector<RiseSetPhenomena> kinds{RiseSetPhenomena::Rising, RiseSetPhenomena::Setting};
    // The rise/set searches sample from the start of their span and cut it
    // into chunks by its length. Over the interval itself, whose conjunction
    // dates carry in their last bits where the conjunction search began (the
    // requested span less 367 days), every sunrise and sunset would move by
    // microseconds with the requested span, and with them the minute samples.
    // Searched over the whole days holding the interval, then kept to it,
    // they depend on the interval alone. A whole-day bound beyond the
    // ephemeris (a conjunction within a day of its end) stays the conjunction.
    const AppliedModel airless = models.selectAirlessModels();
    const auto covered = [&](const Time& date) { return positionsCovered(ambrix, date, place, observer, airless); };
    const Time wholeStart(t0.date1(), 0.0);
    const Time wholeEnd(t1.date1() + 1.0, 0.0);
    const Time from = covered(wholeStart) ? wholeStart : t0;
    const Time to = covered(wholeEnd) ? wholeEnd : t1;
    const auto within = [&](RiseSetEvents events) {
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const auto& e) { return std::get<0>(e) < t0 || t1 < std::get<0>(e); }),
                     events.end());
        return events;
    };
    const RiseSetEvents target =
        within(ambrix.getRiseSet(from, to, place, observer, kinds, RiseSetDisk::Center, precision, models));
    const RiseSetEvents sun =
        within(ambrix.getRiseSet(from, to, kSun, observer, kinds, RiseSetDisk::Center, precision, models));
    const MergedEvents merged = mergeSortPhenomena(target, sun);
    return heliacal::scanDayPhenomena(merged, [&](const Time& begin, const Time& end, bool first) {
        return getDayVisibility(begin, end, place, observer, first, ambrix, models);
    });
}

std::pair<std::int32_t, bool> HeliacalRiseSetGadre2008::getDayVisibility(Time begin, Time end, const Place& place,
                                                                         Observer observer, bool first,
                                                                         Ambrix& ambrix,
                                                                         const AppliedModel& models) const
{
    return heliacal::probeWindow(begin, end, first, [&](const std::vector<Time>& dates) {
        return ambrix.isVisible(dates, place, observer, models);
    });
}

HeliacalRiseSetGadre2008::MergedEvents HeliacalRiseSetGadre2008::transform(const RiseSetEvents& events,
                                                                           HeliacalRiseSetPhenomena rising,
                                                                           HeliacalRiseSetPhenomena other) const
{
    MergedEvents labelled;
    labelled.reserve(events.size());
    for (const auto& event : events)
        labelled.emplace_back(std::get<0>(event), std::get<1>(event) == RiseSetPhenomena::Rising ? rising : other);
    return labelled;
}

HeliacalRiseSetGadre2008::MergedEvents HeliacalRiseSetGadre2008::mergeSortPhenomena(const RiseSetEvents& target,
                                                                                    const RiseSetEvents& sun) const
{
    const MergedEvents t = transform(target, Label::TargetRising, Label::TargetSetting);
    const MergedEvents s = transform(sun, Label::SunRising, Label::SunSetting);
    return mergeSecondFirstAtTies(t, s);
}

} // namespace ambrix
