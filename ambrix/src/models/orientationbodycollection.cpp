/*
 * Resolves the per-body collection, then caches the Earth model found in it, on success and on
 * failure alike.
 */
#include "models/orientationbodycollection.h"

namespace ambrix {

void OrientationBodyCollection::finishConfig(Ambrix& engine)
{
    try {
        collection_.finishConfig(engine);
    } catch (...) {
        // Without this refresh before the rethrow, earth_ could still point at a model from the
        // previous resolution.
        findEarth();
        throw;
    }
    findEarth();
}

void OrientationBodyCollection::findEarth()
{
    earth_ = dynamic_cast<const OrientationBodyEarth*>(collection_.findAssociatedModel(NaifIdBody(399)));
}

} // namespace ambrix
