// "Magnitude-Liu-2023": the Moon (301) seen from the Earth (399) through a
// tabulated lunar phase function (the ipf value, 1 at full Moon), waxing and
// waning apart, interpolated linearly:
// m = 5 log10(Delta_au) + 0.23 - 2.5 log10(ipf); the Sun-Moon distance plays
// no part. The table runs over the unfolded phase angle x from -175 to 535
// degrees: x = alpha on the waning branch [0, 180], x = 360 - alpha on the
// waxing branch [180, 360], the two repeated across the seams.
#pragma once

#include "phenomena/magnitude.h"

#include <vector>

namespace ambrix {

class MagnitudeLiu2023 : public MagnitudeMap {
public:
    // The ipf value at phase angle 180 degrees.
    static constexpr double ipfNewMoon = 1e-40;

    ~MagnitudeLiu2023() override = default;

    // Delta from the astrometric selection of the models (light time kept),
    // alpha0 and alpha1 from Ambrix::getPhase at t and t + 0.1 day with the
    // models unchanged, then magnitudeOf.
    double computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer, Ambrix& engine,
                           const AppliedModel& models) const override;

    // The 79 abscissae (degrees, ascending) and ipf values of the table.
    static void fillTable(std::vector<double>& angles, std::vector<double>& values);

    // The pure law on a table: x = alpha0 when alpha1 > alpha0 (waning), else
    // 360 - alpha0 (also for NaN), brought into [0, 360) when finite; ipf by
    // two-point Lagrange interpolation at x; then the magnitude.
    static double magnitudeOf(const std::vector<double>& angles, const std::vector<double>& values, double deltaAu,
                              double alpha0Deg, double alpha1Deg);

    const std::vector<double>& getIpfAngles() const { return ipfAngles_; }
    const std::vector<double>& getIpfValues() const { return ipfValues_; }

protected:
    void fillMap(std::map<int, MagnitudeLaw>& laws) override;

private:
    std::vector<double> ipfAngles_;
    std::vector<double> ipfValues_;
};

} // namespace ambrix
