/*
 * Chooses the point that serves as the centre of a surface elevation model and builds the rotation
 * from BCRF to the body-fixed axes of an observer placed there.
 */
#include "engine/surfacecentre.h"

#include "base/observer.h"
#include "config/appliedmodel.h"
#include "data/surfaceelevationprovider.h"
#include "engine/ambrix.h"

namespace ambrix {

Place getCenterOfSurface(const SurfaceElevationProvider& provider, Ambrix& engine)
{
    // An empty name selects the body itself as the centre; otherwise the engine looks up the named
    // vector for that body.
    const std::string& name = provider.getCenterOfSurfaceVectorName();
    if (name.empty())
        return Place(provider.getBody());
    return engine.getCOMCOFVector(name, provider.getBody());
}

MatrixMN<double, 3, 3> getCoordinateTransformationMatrixBCRFToSurface(const SurfaceElevationProvider& provider,
                                                                      Ambrix& engine,
                                                                      const JulianDay<double, TDB>& date,
                                                                      const AppliedModel& models)
{
    // The centre is chosen anew on each call, so the rotation follows the provider passed in.
    const Observer observer(getCenterOfSurface(provider, engine), Frame(BodyFixed{}));
    return engine.getCoordinateTransformationMatrix(date, BCRF{}, observer, models);
}

} // namespace ambrix
