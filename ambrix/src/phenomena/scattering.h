// The family base of the surface scattering laws ("Scattering-..."): for each
// surface normal of a body, the normalised amount of sunlight scattered
// towards the observer. All vectors are given in one common frame and taken as
// unit vectors (their dot products are the cosines); nothing is normalised or
// clamped. Models are read-only after configuration.
#pragma once

#include "base/matrix.h"
#include "base/naifidbody.h"
#include "config/modelbase.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <vector>

namespace ambrix {

class Scattering : public ModelBase {
public:
    ~Scattering() override = 0;

    // One value per normal, in order (empty for no normal).
    virtual std::vector<double> computeNormalizedScattering(const std::vector<VectorND<double, 3>>& normals,
                                                            NaifIdBody body, ScalarQuantity<double, Radian> phase,
                                                            const VectorND<double, 3>& towardsSun,
                                                            const VectorND<double, 3>& towardsObserver) const = 0;
};

inline Scattering::~Scattering() = default;

} // namespace ambrix
