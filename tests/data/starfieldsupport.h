// Shared pieces of the star-field tests: a callback giving each record's
// catalogue direction turned into the field's axes, a brute-force scan of
// every record of a zone catalogue with the same projection and rectangle,
// and sorted results for comparison.
#pragma once

#include "base/projtan.h"
#include "base/sphericalconversion.h"
#include "data/starcatalogzone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace ambrix::test {

using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
using Matrix3 = MatrixMN<double, 3, 3>;

inline Direction rotated(const Matrix3& r, double ra, double dec)
{
    const double u[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    PosCartesian<double, Km> v;
    for (int k = 0; k < 3; ++k)
        v.vector()[k] = r(k, 0) * u[0] + r(k, 1) * u[1] + r(k, 2) * u[2];
    Direction d;
    convertCartesianToDirLonLat(v, d);
    return d;
}

// The catalogue place of each record, rotated by r; counts its calls.
inline StarFieldCallback directionCallback(const Matrix3& r, std::atomic<long>* calls = nullptr)
{
    return [r, calls](JulianDay<double, TT>, const std::vector<StarPosData>& stars, std::vector<Direction>& out) {
        if (calls)
            ++*calls;
        for (const StarPosData& s : stars)
            out.push_back(rotated(r, s.rightAscension.data(), s.declination.data()));
    };
}

// (xi, eta, magnitude, B-V) of a star, for sorting and comparing.
using StarKey = std::tuple<double, double, double, double>;

inline StarKey keyOf(const Star& star)
{
    const auto& p = std::get<Pos<double>::PlaneCartesian>(star.planePosition.getPos());
    return {std::get<0>(p.getFirstAngle().getValue()), std::get<0>(p.getSecondAngle().getValue()), star.magnitude,
            star.colorIndexBV};
}

inline std::vector<StarKey> sortedKeys(const std::vector<Star>& stars)
{
    std::vector<StarKey> keys;
    for (const Star& s : stars)
        keys.push_back(keyOf(s));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Every record of every zone, filtered, projected and tested as the query does.
template <class Catalog>
std::vector<StarKey> bruteForce(const Catalog& catalog, double limit, const FieldProjSphere<double>& field,
                                const Matrix3& r)
{
    std::vector<StarKey> keys;
    const double w = field.width.data() / 2, h = field.height.data() / 2;
    for (const auto& zone : catalog.cells)
        for (const auto& record : zone) {
            const StarPosData& s = record;
            if (!(s.magnitude <= limit))
                continue;
            const auto p = field.toPlaneCartesian(rotated(r, s.rightAscension.data(), s.declination.data()));
            const double xi = p.template cvalue<0>(), eta = p.template cvalue<1>();
            if (-w <= xi && xi <= w && -h <= eta && eta <= h)
                keys.emplace_back(xi, eta, s.magnitude, s.colorIndexBV);
        }
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace ambrix::test
