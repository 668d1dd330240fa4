// A distance in a run-time distance unit converted into kilometres.
//
// "Km": x; "AU": 1.495978707e11 x / 1000 (the astronomical unit in metres,
// multiplied first, then metres to kilometres); "TenMm": 10000 x. Any other
// unit fails in the dispatch over "Km, AU, TenMm" (visitunit.h); out is
// written only on success. The tag carries no data.
#pragma once

#include "units/unitruntime.h"
#include "units/unittags.h"
#include "units/visitunit.h"

#include <type_traits>

namespace ambrix {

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

} // namespace ambrix
