// Functions of time written for the event-search tests (no ephemeris): the
// search instances over plain numbers, dates from a day count, the check of
// the moon-phase form and a counter of value calls.
#pragma once

#include "phenomena/searcheventlocalminmax.h"
#include "phenomena/searcheventlocalzero.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix::test {

using Time = JulianDay<double, TT>;
using Days = ScalarQuantity<double, Day>;
using ZeroResult = std::tuple<Time, int>;
using ZeroSearch = SearchEventLocalZero<double, int, double, ZeroResult, Days, Time>;
using ZeroFunctions = ZeroSearch::Functions;
using MinMaxSearch = SearchEventLocalMinMax<int, double, Days>;
using MinMaxFunctions = MinMaxSearch::Functions;

constexpr double kEpoch = 2451545.0;
constexpr double kTwoPi = 6.283185307179586;

inline Time day(double offset) { return Time(kEpoch, offset); }
inline Days days(double value) { return Days(value, Day()); }
// Days from the epoch.
inline double since(const Time& t) { return (t.date1() - kEpoch) + t.date2(); }

inline std::optional<execution::parallel_policy> threadsOn() { return execution::parallel_policy{}; }
inline std::optional<execution::parallel_policy> threadsOff() { return std::nullopt; }

// The moon-phase check: an event at t for a value exactly 0, a bracket for an
// upward crossing, nothing otherwise.
inline int upwardCheck(double a, double b)
{
    if (std::isnan(a) || a > 0)
        return 0;
    if (a == 0)
        return 2;
    return b > 0 ? 1 : 0;
}

inline int downwardCheck(double a, double b) { return upwardCheck(-a, -b); }

// The callbacks of a zero search over a function of the days since the epoch.
struct ZeroCallbacks {
    std::function<double(Time)> value;
    std::function<ZeroResult(Time, int, double)> toResult = &ZeroFunctions::defaultConvertNoValueToResult;
    std::function<double(double)> toFloat = &ZeroFunctions::defaultConvertToFloat;
    std::function<int(double, double)> check = &upwardCheck;

    ZeroCallbacks(std::function<double(double)> f, std::function<int(double, double)> c = &upwardCheck)
        : value([f](Time t) { return f(since(t)); }), check(std::move(c))
    {
    }
    ZeroFunctions functions() const { return {value, toResult, toFloat, check}; }
};

struct MinMaxCallbacks {
    std::function<double(Time)> value;
    std::function<MinMaxSearch::Result(Time, int, double)> toResult = &MinMaxFunctions::defaultConvertToResult;
    std::function<double(double)> toFloat = &MinMaxFunctions::defaultConvertToFloat;
    std::function<int(double, double)> check = &MinMaxFunctions::defaultCheck;

    explicit MinMaxCallbacks(std::function<double(double)> f) : value([f](Time t) { return f(since(t)); }) {}
    MinMaxFunctions functions() const { return {value, toResult, toFloat, check}; }
};

inline const std::vector<MinMaxSearch::KindEntry> kMinAndMax{{0, [](double a, double b) { return a < b; }},
                                                             {1, [](double a, double b) { return a > b; }}};

template <class Results>
std::vector<double> datesOf(const Results& results)
{
    std::vector<double> out;
    for (const auto& r : results)
        out.push_back(since(std::get<0>(r)));
    return out;
}

} // namespace ambrix::test
