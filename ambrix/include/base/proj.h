// A projection between sky directions and plane coordinates (xi, eta) in
// radians, xi towards increasing longitude, eta towards increasing latitude.
//
// Every operation takes the tangent point (where the plane touches the
// sphere) and an origin (the direction whose projection is the zero of the
// plane coordinates). Directions are longitude and latitude in radians of any
// spherical system; surface points carry their body's ellipsoid. The list
// forms empty the output list first, then fill it in input order. A Proj holds
// no data.
#pragma once

#include "base/celestiodeticframeproperty.h"
#include "base/posforms.h"

#include <vector>

namespace ambrix {

template <class T>
class Proj {
public:
    using Direction = PosDirLonLat<T, Radian, Radian, SpecializePosLonLat>;
    using SurfacePoint = PosDirLonLat<T, Radian, Radian, SpecializePosSurfaceCelestiodetic>;
    using PlaneCartesian = TupleAngleQuantity<T, Radian, Radian, SpecializePosPlaneCartesian<T, Radian>>;

    virtual ~Proj() = default;

    virtual Direction fromPlaneCartesian(Direction tangent, Direction origin, PlaneCartesian point) const = 0;
    virtual void fromPlaneCartesian(Direction tangent, Direction origin, const std::vector<PlaneCartesian>& points,
                                    std::vector<Direction>& out) const = 0;
    virtual SurfacePoint fromPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent,
                                            SurfacePoint origin, PlaneCartesian point) const = 0;
    virtual void fromPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent,
                                    SurfacePoint origin, const std::vector<PlaneCartesian>& points,
                                    std::vector<SurfacePoint>& out) const = 0;

    virtual PlaneCartesian toPlaneCartesian(Direction tangent, Direction origin, Direction point) const = 0;
    virtual void toPlaneCartesian(Direction tangent, Direction origin, const std::vector<Direction>& points,
                                  std::vector<PlaneCartesian>& out) const = 0;
    virtual PlaneCartesian toPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent,
                                            SurfacePoint origin, SurfacePoint point) const = 0;
    virtual void toPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent,
                                  SurfacePoint origin, const std::vector<SurfacePoint>& points,
                                  std::vector<PlaneCartesian>& out) const = 0;
};

} // namespace ambrix
