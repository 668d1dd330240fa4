// The data-provider interface for the shape of a body's surface: the distance
// from the body's centre to its surface, the limb seen from an observer, the
// body, the place taken as the centre of the surface and the rotation from the
// BCRF into the body's surface frame. Positions given to the lookups are
// body-fixed and relative to the centre of the surface.
#pragma once

#include "base/matrix.h"
#include "base/naifidbody.h"
#include "base/place.h"
#include "base/posforms.h"
#include "data/dataprovider.h"
#include "timescale/julianday.h"

namespace ambrix {

class Ambrix;
class AppliedModel;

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
    virtual Place getCenterOfSurface(Ambrix& ambrix) const = 0;
    virtual MatrixMN<double, 3, 3> getCoordinateTransformationMatrixBCRFToSurface(Ambrix& ambrix,
                                                                                  const JulianDay<double, TDB>& date,
                                                                                  const AppliedModel& models) const = 0;
};

} // namespace ambrix
