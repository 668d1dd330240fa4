// The age of the Moon (Ambrix::getMoonAge): the days since the latest new moon.
#include "phenomena/moonphase.h"

#include "engine/ambrix.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;

constexpr const char* kNoNewMoon = "Internal error : getMoonPhase returns an empty vector";
constexpr const char* kNoEarlierNewMoon = "Internal error : getMoonPhase returns no new moon before a date";

// The new moons from 32 days before first to last, dates only, ascending.
std::vector<Time> newMoons(Ambrix& engine, const Time& first, const Time& last, ScalarQuantity<double, Day> precision,
                           const AppliedModel& models)
{
    ensureWellFormated(first.data());
    // The 32 days exceed the longest interval between new moons, about 29.8 days, so the window
    // reaches back to at least one before first. An empty result therefore counts as an internal
    // error.
    const std::vector<std::tuple<Time, MoonPhase>> found = engine.getMoonPhase(
        {MoonPhase::NewMoon}, first - ScalarQuantity<double, Day>(32.0, Day()), last, precision, models);
    if (found.empty())
        throw std::logic_error(kNoNewMoon);
    std::vector<Time> dates;
    dates.reserve(found.size());
    for (const auto& event : found)
        dates.push_back(std::get<0>(event));
    return dates;
}

} // namespace

ScalarQuantity<double, Day> MoonPhaseSeasonQueries::getMoonAge(JulianDay<double, TT> date,
                                                               ScalarQuantity<double, Day> precision,
                                                               const AppliedModel& models)
{
    const std::vector<Time> moons = newMoons(engine(), date, date, precision, models);
    // The dates ascend and the search ends at date, so the last one is the latest new moon.
    return date - moons.back();
}

std::vector<ScalarQuantity<double, Day>> MoonPhaseSeasonQueries::getMoonAge(std::vector<JulianDay<double, TT>> dates,
                                                                            ScalarQuantity<double, Day> precision,
                                                                            const AppliedModel& models)
{
    // An empty input must leave here, because the iterators from minmax_element are dereferenced
    // below.
    if (dates.empty())
        return {};
    const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
    // One search covers the whole span, so the dates may come in any order and the costly phase
    // search is not repeated for each; ages keep the input order.
    const std::vector<Time> moons = newMoons(engine(), *earliest, *latest, precision, models);
    std::vector<ScalarQuantity<double, Day>> ages;
    ages.reserve(dates.size());
    for (const Time& date : dates) {
        // Finds the first new moon at or after the date, so the one before it is strictly earlier.
        // With new moons at days 0 and 29.5, day 20 gives age 20 and day 35 gives 5.5; day 29.5
        // itself gives 29.5.
        const auto after = std::lower_bound(moons.begin(), moons.end(), date);
        // The first element has no predecessor, so std::prev must not be reached with it.
        if (after == moons.begin())
            throw std::logic_error(kNoEarlierNewMoon);
        ages.push_back(date - *std::prev(after));
    }
    return ages;
}

} // namespace ambrix
