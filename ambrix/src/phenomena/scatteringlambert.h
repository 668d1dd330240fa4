// "Scattering-Lambert": the Lambert law (n . s) / pi per normal; the body, the
// phase angle and the observer's direction do not enter. A normal facing away
// from the Sun gives a negative value.
#pragma once

#include "phenomena/scattering.h"

namespace ambrix {

class ScatteringLambert : public Scattering {
public:
    std::vector<double> computeNormalizedScattering(const std::vector<VectorND<double, 3>>& normals, NaifIdBody body,
                                                    ScalarQuantity<double, Radian> phase,
                                                    const VectorND<double, 3>& towardsSun,
                                                    const VectorND<double, 3>& towardsObserver) const override;
};

} // namespace ambrix
