// The TDB date at which the ephemeris provider is asked for a TT or TDB date.
#pragma once

#include "config/appliedmodel.h"
#include "timescale/julianday.h"
#include "timescale/ttmtdbmodels.h"
#include "units/quantity.h"

#include <type_traits>

namespace ambrix {

// A TDB date as it stands; a TT date less the models' geocentric TT-TDB.
template <class T, class TS>
JulianDay<T, TDB> providerDateOf(JulianDay<T, TS> date, const AppliedModel& models)
{
    static_assert(std::is_same_v<TS, TT> || std::is_same_v<TS, TDB>);
    if constexpr (std::is_same_v<TS, TT>) {
        const ScalarQuantity<T, Second> ttMinusTdb = models.getSafeGeocentricTTmTDB().template compute<T>(date);
        return JulianDay<T, TDB>((date - ttMinusTdb).data(), TDB());
    } else {
        return date;
    }
}

} // namespace ambrix
