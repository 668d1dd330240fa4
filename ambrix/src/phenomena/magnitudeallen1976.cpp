/*
 * Gives the Moon's magnitude from the phase angle alone, bypassing the distances and law table of
 * the base class.
 */
#include "phenomena/magnitudeallen1976.h"

#include <cmath>

namespace ambrix {

double magnitude::moonAllen1976(double phiDeg)
{
    // For 100 degrees: 0.4 + (2.6 - 12.73) = -9.73.
    return 4.0e-9 * phiDeg * phiDeg * phiDeg * phiDeg + (0.026 * std::fabs(phiDeg) - 12.73);
}

void MagnitudeAllen1976::fillMap(std::map<int, MagnitudeLaw>&)
{
    // The law table stays empty because computeApparent never looks there.
    addValidTarget(std::vector<int>{301});
    addValidObserver({399});
}

double MagnitudeAllen1976::computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer,
                                           Ambrix& engine, const AppliedModel& models) const
{
    return magnitude::moonAllen1976(computePhase(date, target, observer, engine, models).data());
}

} // namespace ambrix
