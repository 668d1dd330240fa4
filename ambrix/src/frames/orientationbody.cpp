#include "frames/orientationbody.h"

#include "config/appliedmodel.h"

#include <stdexcept>

namespace ambrix {

// The applied-model set's Earth model, defined beside the family that serves it.
const OrientationBodyEarth& AppliedModel::getSafeOrientationBodyEarth() const
{
    const OrientationBodyEarth* earth = getSafeOrientationBody().getOrientationBodyEarth();
    if (earth == nullptr)
        throw std::runtime_error("A OrientationBody model should be provided.");
    return *earth;
}

} // namespace ambrix
