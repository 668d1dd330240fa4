// A distance in a run-time unit ("Km", "AU", "TenMm") expressed in another.
//
// With A = 1.495978707e11 (the astronomical unit in metres), evaluated left to
// right in T:
//   from \ to   "Km"              "AU"                      "TenMm"
//   "Km"        v                 v / A * 1000              v / 10000
//   "AU"        v * A / 1000      v                         v * A / 1000 / 10000
//   "TenMm"     v * 10000         v * 10000 / A * 1000      v
// The target is dispatched first over "Km, AU, TenMm" (its failures are those
// of the unit dispatch); then a source outside the three fails: into "Km" with
// the dispatch texts, into "AU" or "TenMm" with std::runtime_error
// "Unsupported runtime Unit (UnitSignedDistance -> AU) : sid:<id> unit:<name>"
// (or "-> TenMm"; the name empty when the unit has none).
#pragma once

#include "units/convertdistance.h"
#include "units/unitruntime.h"
#include "units/visitunit.h"

#include <string>
#include <type_traits>

namespace ambrix {

namespace internal {
[[noreturn]] void throwUnsupportedDistanceUnit(const char* target, const UnitSignedDistance& source);
} // namespace internal

template <class T>
T convertDistanceUnit(const T& v, const UnitSignedDistance& source, Unit::eUnit target)
{
    constexpr T au = static_cast<T>(1.495978707e11);
    T result{};
    visitUnitDistance(
        [&](const auto& targetTag) {
            using Target = std::decay_t<decltype(targetTag)>;
            if constexpr (std::is_same_v<Target, Km>) {
                Km km;
                convertUnit(result, km, v, source);
            } else {
                const char* name = std::is_same_v<Target, AU> ? "AU" : "TenMm";
                switch (source.getUnit()) {
                case Unit::eUnit::Km:
                    result = std::is_same_v<Target, AU> ? v / au * 1000 : v / 10000;
                    break;
                case Unit::eUnit::AU:
                    result = std::is_same_v<Target, AU> ? v : v * au / 1000 / 10000;
                    break;
                case Unit::eUnit::TenMm:
                    result = std::is_same_v<Target, AU> ? v * 10000 / au * 1000 : v;
                    break;
                default:
                    internal::throwUnsupportedDistanceUnit(name, source);
                }
            }
        },
        static_cast<short>(target));
    return result;
}

} // namespace ambrix
