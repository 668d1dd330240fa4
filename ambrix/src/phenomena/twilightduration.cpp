// The Sun's twilight durations (Ambrix::getTwilightDuration): the span widened
// to the local noons around it, one rise/set search of the wanted dawns and
// dusks with sunrise and sunset, each dawn paired with the sunrise after it
// and each dusk with the sunset before it.
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/phenomenastatus.h"
#include "phenomena/splitrange.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;
using R = RiseSetPhenomena;

bool isDawn(R kind) { return kind == R::CivilDawn || kind == R::NauticalDawn || kind == R::AstronomicalDawn; }

std::string windowText(const Time& a, const Time& b)
{
    return "[" + std::to_string(a.date1() + a.date2()) + ", " + std::to_string(b.date1() + b.date2()) +
           "]";
}

} // namespace

std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Minute>>>
RiseSetQueries::getTwilightDuration(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Observer observer,
                                    const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                    ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    using Result = std::tuple<Time, R, ScalarQuantity<double, Minute>>;
    const Time a = t0 + ScalarQuantity<double, Day>(-2.0, Day());
    const Time b = t1 + ScalarQuantity<double, Day>(2.0, Day());
    // Only the dates of the noons are used: refraction would move elevations, not dates.
    const AppliedModel airless = models.selectAirlessModels();
    const ScalarQuantity<double, Second> minute(60.0, Second());
    const auto before = getUpperTransit(a, t0, NaifIdBody(10), observer, minute, airless);
    if (before.empty())
        throw std::runtime_error("No upper transit of the Sun found in the window " + windowText(a, t0));
    const auto after = getUpperTransit(t1, b, NaifIdBody(10), observer, minute, airless);
    if (after.empty())
        throw std::runtime_error("No upper transit of the Sun found in the window " + windowText(t1, b));

    std::vector<R> pairing;
    std::copy_if(kinds.begin(), kinds.end(), std::back_inserter(pairing),
                 [](R k) { return k != R::Rising && k != R::Setting; });
    std::vector<R> searched = pairing;
    searched.push_back(R::Rising);
    searched.push_back(R::Setting);
    const auto events =
        getRiseSet(std::get<0>(before.back()), std::get<0>(after.front()), Place(NaifIdBody(10)), observer, searched,
                   disk, ScalarQuantity<double, Second>(precision.data() * 0.5, Second()), models);

    std::vector<Result> results;
    const auto minutesBetween = [](const Time& event, const Time& pending) {
        const double days =
            (event.date1() - pending.date1()) + (event.date2() - pending.date2());
        return ScalarQuantity<double, Minute>(std::abs(days) * 1440, Minute());
    };
    for (R kind : pairing) {
        // A sunrise (sunset) pairs with one event of the kind at most: after
        // a polar night the dawns of the days before the first sunrise stay unpaired.
        std::optional<Time> pending;
        const auto visit = [&](const auto& event) {
            const R k = std::get<1>(event);
            const Time& t = std::get<0>(event);
            const R own = isDawn(kind) ? R::Rising : R::Setting;
            const R other = isDawn(kind) ? R::Setting : R::Rising;
            if (k == own) {
                pending = t;
            } else if (k == other) {
                pending.reset();
            } else if (k == kind && pending) {
                results.emplace_back(*pending, kind, minutesBetween(t, *pending));
                pending.reset();
            }
        };
        if (isDawn(kind))
            std::for_each(events.rbegin(), events.rend(), visit);
        else
            std::for_each(events.begin(), events.end(), visit);
    }
    sortEventsByDate(results);
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [&](const Result& r) { return std::get<0>(r) < t0 || !(std::get<0>(r) < t1); }),
                  results.end());
    return results;
}

} // namespace ambrix
