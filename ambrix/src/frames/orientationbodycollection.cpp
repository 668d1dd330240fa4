#include "frames/orientationbodycollection.h"

namespace ambrix {

const OrientationBodyEarth* OrientationBodyCollection::getOrientationBodyEarth() const
{
    return dynamic_cast<const OrientationBodyEarth*>(collection_.getAssociatedModel(NaifIdBody(399)).get());
}

} // namespace ambrix
