// "Magnitude-Mallama-2018": Saturn with its rings (Mallama and Hilton 2018),
// for observers on the Earth (399); targets 699 and 6. The ring tilt beta is
// the geometric mean of the planetocentric latitudes of the sub-observer and
// sub-solar points (0 when they lie on opposite sides of the ring plane).
#pragma once

#include "phenomena/magnitude.h"

namespace ambrix {

namespace magnitude {

// V = ((-8.914 - 1.825 s) - 0.378 s exp(-2.25 alpha)) + 0.026 alpha
//     + 5 log10(r Delta), s = sin beta; distances in au, angles in degrees.
// phiO phiS < 0 gives s = 0; beta > 27 throws std::runtime_error
// "Magnitude-Mallama-2018 doesnot support beta of Saturn >27°", then
// alpha > 6.5 "Magnitude-Mallama-2018 doesnot support a phase of Saturn >6.5°"
// (both limits strict; NaN passes and gives NaN).
double saturnMallama2018(double rAu, double deltaAu, double alphaDeg, double phiObserverDeg, double phiSunDeg);

} // namespace magnitude

class MagnitudeMallama2018 : public MagnitudeMap {
public:
    ~MagnitudeMallama2018() override = default;

    // The family's Delta, r and alpha, then the latitudes of
    // Ambrix::getSubObserverPoint and Ambrix::getSubSolarPoint on the target
    // (the applied sub-point and TT-TDB models), then the law above. The target
    // is not tested here.
    double computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer, Ambrix& engine,
                           const AppliedModel& models) const override;

protected:
    void fillMap(std::map<int, MagnitudeLaw>& laws) override;
};

} // namespace ambrix
