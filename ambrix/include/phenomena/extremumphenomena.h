// The kinds of the four extremum searches of the engine
// (Ambrix::getDistancePhenomena, getLatitudePhenomena,
// getEquationOfTimePhenomena, getElongationPhenomena) and the comparators
// that recognise them. Every kind is 0 the local minimum, 1 the local
// maximum; a search returns (TT date, kind, value) in ascending date order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace ambrix {

enum class DistancePhenomena : std::int32_t { Minimum = 0, Maximum = 1 };
enum class LatitudePhenomena : std::int32_t { Minimum = 0, Maximum = 1 };
enum class ElongationPhenomena : std::int32_t { Minimum = 0, Maximum = 1 };
enum class EquationOfTimePhenomena : std::int32_t { Minimum = 0, Maximum = 1 };

// comp(a, b) true when a is strictly better than b: a < b for the minimum,
// a > b for the maximum (both false on a NaN). getAllComparator builds a new
// two-entry map at each call.
template <class Kind, class Time>
struct ExtremumStatus {
    static std::map<Kind, std::function<bool(double, double)>> getAllComparator()
    {
        return {{static_cast<Kind>(0), [](double a, double b) { return a < b; }},
                {static_cast<Kind>(1), [](double a, double b) { return a > b; }}};
    }
};

template <class Time>
using DistanceStatus = ExtremumStatus<DistancePhenomena, Time>;
template <class Time>
using LatitudeStatus = ExtremumStatus<LatitudePhenomena, Time>;
template <class Time>
using ElongationStatus = ExtremumStatus<ElongationPhenomena, Time>;
template <class Time>
using EquationOfTimeStatus = ExtremumStatus<EquationOfTimePhenomena, Time>;

} // namespace ambrix
