// The gnomonic (tangent-plane) projection, on ERFA's eraTpxes (sky to plane)
// and eraTpsts (plane to sky), the SOFA routines iauTpxes and iauTpsts.
//
// Projection of a point P about the tangent point C: (0, 0) when P equals C
// exactly (nothing evaluated); otherwise eraTpxes(P, C); a status above 1 (P
// more than 90 degrees from C) or |xi| >= 1e6 gives (+inf, +inf); status 1
// (within 1e-6 of the 90-degree circle) keeps eraTpxes's values.
// toPlaneCartesian(C, O, P) = projection of P minus projection of O.
// fromPlaneCartesian(C, O, q) = eraTpsts(projection of O + q, C): longitude
// in [0, 2 pi), latitude in [-pi/2, pi/2]. An origin that cannot be projected
// makes the results infinite or NaN; nothing is raised for it.
// Surface points are refused: std::runtime_error "Gnomonic projection doesnot
// support a source point on an ellipsoid", before any output is written.
// Holds no state; one object may be shared by any number of threads. Only
// ProjTan<double> exists.
#pragma once

#include "base/proj.h"

namespace ambrix {

template <class T>
class ProjTan : public Proj<T> {
    static_assert(std::is_same_v<T, double>, "the gnomonic projection exists in double only");

public:
    using typename Proj<T>::Direction;
    using typename Proj<T>::SurfacePoint;
    using typename Proj<T>::PlaneCartesian;

    Direction fromPlaneCartesian(Direction tangent, Direction origin, PlaneCartesian point) const override;
    void fromPlaneCartesian(Direction tangent, Direction origin, const std::vector<PlaneCartesian>& points,
                            std::vector<Direction>& out) const override;
    SurfacePoint fromPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent,
                                    SurfacePoint origin, PlaneCartesian point) const override;
    void fromPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent, SurfacePoint origin,
                            const std::vector<PlaneCartesian>& points, std::vector<SurfacePoint>& out) const override;

    PlaneCartesian toPlaneCartesian(Direction tangent, Direction origin, Direction point) const override;
    void toPlaneCartesian(Direction tangent, Direction origin, const std::vector<Direction>& points,
                          std::vector<PlaneCartesian>& out) const override;
    PlaneCartesian toPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent,
                                    SurfacePoint origin, SurfacePoint point) const override;
    void toPlaneCartesian(CelestiodeticFrameProperty<T> ellipsoid, SurfacePoint tangent, SurfacePoint origin,
                          const std::vector<SurfacePoint>& points, std::vector<PlaneCartesian>& out) const override;
};

extern template class ProjTan<double>;

} // namespace ambrix
