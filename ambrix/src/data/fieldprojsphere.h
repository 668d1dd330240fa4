// A field of view on a tangent plane: the projection (not owned), the tangent
// point, the centre (plane coordinates are measured from its projection), the
// rotation of the plane axes and the full width (along xi) and height (along
// eta) of the field, all angles in radians.
//
// toPlaneCartesian: the projection's (xi, eta) of a direction about the
// tangent point, minus that of the centre, then rotated by angle (xi' = xi cos a
// - eta sin a, eta' = xi sin a + eta cos a) unless angle is exactly 0.
#pragma once

#include "base/posforms.h"
#include "base/proj.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cmath>
#include <vector>

namespace ambrix {

template <class T>
struct FieldProjSphere {
    using Direction = PosDirLonLat<T, Radian, Radian, SpecializePosLonLat>;
    using PlaneCartesian = TupleAngleQuantity<T, Radian, Radian, SpecializePosPlaneCartesian<T, Radian>>;

    const Proj<T>& proj;
    Direction tangentPoint;
    Direction center;
    ScalarQuantity<T, Radian> angle;
    ScalarQuantity<T, Radian> width;
    ScalarQuantity<T, Radian> height;

    PlaneCartesian toPlaneCartesian(const Direction& direction) const
    {
        PlaneCartesian p = proj.toPlaneCartesian(tangentPoint, center, direction);
        rotate(p);
        return p;
    }

    // Replaces planePositions with one entry per direction, in order.
    void toPlaneCartesian(const std::vector<Direction>& directions, std::vector<PlaneCartesian>& planePositions) const
    {
        proj.toPlaneCartesian(tangentPoint, center, directions, planePositions);
        for (PlaneCartesian& p : planePositions)
            rotate(p);
    }

private:
    void rotate(PlaneCartesian& p) const
    {
        const T a = angle.data();
        if (a == 0)
            return;
        const T c = std::cos(a), s = std::sin(a);
        const T xi = p.template cvalue<0>(), eta = p.template cvalue<1>();
        p = PlaneCartesian(xi * c - eta * s, xi * s + eta * c);
    }
};

} // namespace ambrix
