// "Magnitude-Allen-1976": the Moon (301) seen from the Earth (399) from the
// phase angle alone (Allen, Astrophysical Quantities, 1976):
// m = -12.73 + 0.026 |phi| + 4.0e-9 phi^4, phi in degrees; the distances do
// not enter.
#pragma once

#include "phenomena/magnitude.h"

namespace ambrix {

namespace magnitude {

// Evaluated as 4.0e-9 phi phi phi phi (left to right) + (0.026 |phi| - 12.73).
double moonAllen1976(double phiDeg);

} // namespace magnitude

class MagnitudeAllen1976 : public MagnitudeMap {
public:
    ~MagnitudeAllen1976() override = default;

    // Ambrix::getPhase in degrees with the observer and models unchanged, then the law.
    double computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer, Ambrix& engine,
                           const AppliedModel& models) const override;

protected:
    void fillMap(std::map<int, MagnitudeLaw>& laws) override;
};

} // namespace ambrix
