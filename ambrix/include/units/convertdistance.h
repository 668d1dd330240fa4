// Distances in a run-time distance unit ("Km", "AU", "TenMm").
//
// convertUnit(out, Km, in, unit): into kilometres. "Km": x; "AU":
// 1.495978707e11 x / 1000 (the astronomical unit in metres, multiplied first,
// then metres to kilometres); "TenMm": 10000 x. Any other unit fails in the
// dispatch over "Km, AU, TenMm" (visitunit.h); out is written only on success.
//
// convertDistanceUnit(v, source, target): v from its run-time unit into the
// target distance unit (a Cartesian component of a position). With
// A = 1.495978707e11 (exact in double), evaluated left to right in T:
//   from \ into  "Km"            "AU"                    "TenMm"
//   "Km"         v               v / A * 1000            v / 10000
//   "AU"         v * A / 1000    v                       v * A / 1000 / 10000
//   "TenMm"      v * 10000       v * 10000 / A * 1000    v
// The target is dispatched first over "Km, AU, TenMm", with the dispatch
// failures. Then a source outside the three fails: into "Km" with the dispatch
// texts; into "AU" or "TenMm" with std::runtime_error "Unsupported runtime Unit
// (UnitSignedDistance -> AU) : sid:<identifier> unit:<name>" (or "-> TenMm";
// nothing after "unit:" for a unit without a name, such as the unset 36).
// Bit-exact, pure, T double or long double.
#pragma once

#include "units/unitruntime.h"
#include "units/unittags.h"
#include "units/visitunit.h"

#include <type_traits>

namespace ambrix {

namespace internal {
[[noreturn]] void throwUnsupportedDistanceUnit(const char* target, const UnitSignedDistance& source);
} // namespace internal

template <class T>
void convertUnit(T& out, Km&, const T& in, const UnitSignedDistance& unit)
{
    T result{};
    visitUnitDistance(
        [&](auto source) {
            using S = decltype(source);
            if constexpr (std::is_same_v<S, Km>)
                result = in;
            else if constexpr (std::is_same_v<S, AU>)
                result = static_cast<T>(1.495978707e11) * in / 1000;
            else
                result = 10000 * in;
        },
        static_cast<short>(unit.getUnit()));
    out = result;
}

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
                constexpr bool toAU = std::is_same_v<Target, AU>;
                switch (source.getUnit()) {
                case Unit::eUnit::Km:
                    result = toAU ? v / au * 1000 : v / 10000;
                    break;
                case Unit::eUnit::AU:
                    result = toAU ? v : v * au / 1000 / 10000;
                    break;
                case Unit::eUnit::TenMm:
                    result = toAU ? v * 10000 / au * 1000 : v;
                    break;
                default:
                    internal::throwUnsupportedDistanceUnit(toAU ? "AU" : "TenMm", source);
                }
            }
        },
        static_cast<short>(target));
    return result;
}

} // namespace ambrix
