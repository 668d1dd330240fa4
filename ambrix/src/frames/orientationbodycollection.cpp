/*
 * Picks the Earth's orientation model out of the collection.
 */
#include "frames/orientationbodycollection.h"

namespace ambrix {

const OrientationBodyEarth* OrientationBodyCollection::getOrientationBodyEarth() const
{
    // NAIF id 399 is the Earth; a model of another type yields null.
    return dynamic_cast<const OrientationBodyEarth*>(collection_.findAssociatedModel(NaifIdBody(399)));
}

} // namespace ambrix
