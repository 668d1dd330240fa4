// The data-provider interface for the shape of a body's surface: the distance
// from the body's centre to its surface, the limb seen from an observer, the
// body and the name of the vector to the place taken as the centre of the
// surface. Positions given to the lookups are
// body-fixed and relative to the centre of the surface.
#pragma once

#include "base/naifidbody.h"
#include "base/place.h"
#include "base/posforms.h"
#include "data/dataprovider.h"

#include <string>

namespace ambrix {

// Longitude in "Deg360", latitude in "Deg180" (the same alias as in data/pdsimagegdr.h).
using SurfaceDirectionDeg = PosDirLonLat<double, DegreeRaw<8>, DegreeRaw<9>, SpecializePosLonLat>;
using SurfacePointDeg = PosLonLatDist<double, DegreeRaw<8>, DegreeRaw<9>, Km>;
using LimbDirection = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
using LimbDistanceAzimuth = TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneDistAz<double, Radian, Radian>>;

class SurfaceElevationProvider : public DataProvider {
public:
    ~SurfaceElevationProvider() override = default;

    virtual SurfacePointDeg getDistanceToCenter(const SurfaceDirectionDeg& position) const = 0;
    virtual void getLimbPoint(const PosCartesian<double, Km>& observer, const ScalarQuantity<double, Radian>& positionAngle,
                              LimbDirection& limbPoint, LimbDistanceAzimuth& distanceAzimuth) const = 0;
    virtual NaifIdBody getBody() const = 0;
    // The name of the ephemeris constant holding the vector from the body's
    // centre to the centre of the surface; empty for a surface centred on the
    // body. The engine makes the place and the rotation of the surface from it
    // (engine/surfacecentre.h).
    virtual const std::string& getCenterOfSurfaceVectorName() const = 0;
};

} // namespace ambrix
