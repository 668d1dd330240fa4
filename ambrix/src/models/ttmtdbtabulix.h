// "TimeScale-GeocentricTTmTDB-Tabulixprovider" (the family in
// timescale/ttmtdbmodels.h): the ephemeris file's TT-TDB series through the
// first ephemeris provider; without one, compute throws std::runtime_error
// "No ephemeris is provided : missing 'tabulixprovider'". It computes in double
// (long double: each part of the date rounded to double, the result widened).
#pragma once

#include "timescale/julianday.h"
#include "timescale/ttmtdbmodels.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <memory>

namespace ambrix {

class PosEphProvider;

class GeocentricTTmTDB_Tabulix : public GeocentricTTmTDBModelChild<GeocentricTTmTDB_Tabulix> {
public:
    // Keeps the engine's first ephemeris provider (not owned), or none.
    void finishConfig(Ambrix& engine) override;

    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TDB>& date) const;

private:
    std::shared_ptr<PosEphProvider> provider_;
};

} // namespace ambrix
