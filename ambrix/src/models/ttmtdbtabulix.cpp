/*
 * Reads TT-TDB from the provider pointer that finishConfig stores, so finishConfig must run before
 * computeModel.
 */
#include "models/ttmtdbtabulix.h"

#include "data/posephprovider.h"
#include "engine/ambrix.h"

#include <stdexcept>

namespace ambrix {

void GeocentricTTmTDB_Tabulix::finishConfig(Ambrix& engine)
{
    provider_ = engine.getDataManager().getPtrPosEphProvider();
}

template <class T>
ScalarQuantity<T, Second> GeocentricTTmTDB_Tabulix::computeModel(const JulianDay<T, TDB>& date) const
{
    // A missing provider is reported here and not in finishConfig, so an engine without ephemeris
    // can still be configured and fails only when this value is asked for.
    if (!provider_)
        throw std::runtime_error("No ephemeris is provided : missing 'tabulixprovider'");
    const JulianDay<double, TDB> tdb({static_cast<double>(date.date1()), static_cast<double>(date.date2())}, TDB());
    return ScalarQuantity<T, Second>(static_cast<T>(provider_->getTTmTDB(tdb).data()), Second());
}

template ScalarQuantity<double, Second> GeocentricTTmTDB_Tabulix::computeModel(const JulianDay<double, TDB>&) const;
template ScalarQuantity<long double, Second>
GeocentricTTmTDB_Tabulix::computeModel(const JulianDay<long double, TDB>&) const;

} // namespace ambrix
