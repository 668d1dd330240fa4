// The star-field query of the zone catalogues (data/starcatalogzone.h): a
// flood fill over the sky zones from the zone of the field centre.
//
// A visited zone collects its stars (magnitude filter, the caller's apparent
// directions, projection, inclusive rectangle test). It spreads to its eight
// neighbours (columns wrapping, rows outside skipped) when it gave a star, or
// when its outline enlarged by 0.1 degree meets the field: a corner projects
// inside the rectangle, or the box of the four projected corners overlaps it.
// A zone of a polar row queues its whole row, all of whose zones meet at the
// pole. Every zone is processed at most once.
//
// The visited flags (one byte per zone, 6.48 MB on the 0.1-degree grid) and
// the pending stack are the query's own and live on the heap. Nothing in the
// catalogue changes: queries may run at once when the callback allows it.
#pragma once

#include "base/sphericalconversion.h"

#include <cmath>
#include <limits>

namespace ambrix {

namespace internal::starfield {

inline constexpr double degree = 0.017453292519943295;
inline constexpr double radianToDegree = 57.29577951308232;

// x brought into [low, low + 360) by whole turns (low 0 or -180); not finite: unchanged.
inline double wrapDegrees(double x, double low)
{
    if (!std::isfinite(x))
        return x;
    x = std::fmod(x, 360.0);
    if (x < low)
        x += 360.0;
    if (x >= low + 360.0)
        x -= 360.0;
    return x;
}

inline PosCartesian<double, Km> unitVector(double lon, double lat)
{
    return PosCartesian<double, Km>(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
}

inline bool insideRectangle(double xi, double eta, double width, double height)
{
    return -width / 2 <= xi && xi <= width / 2 && -height / 2 <= eta && eta <= height / 2;
}

} // namespace internal::starfield

template <class Data, int n, int m>
void StarCatalogZone<Data, n, m>::getStarFieldPlane(JulianDay<double, TT> date, double limit,
                                                    const FieldProjSphere<double>& field,
                                                    const StarFieldCallback& callback,
                                                    const MatrixMN<double, 3, 3>& rotation, std::vector<Star>& out) const
{
    using namespace internal::starfield;
    const std::shared_ptr<StarFieldData> work = createStarFieldData();
    const auto visited = std::make_unique<VisitedFlags>();
    PendingZones pending;

    // The field centre in catalogue axes: v = R^T u.
    const PosCartesian<double, Km> u = unitVector(field.center.cvalue<0>(), field.center.cvalue<1>());
    PosCartesian<double, Km> v;
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += rotation(i, k) * u.vector()[i];
        v.vector()[k] = sum;
    }
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction;
    convertCartesianToDirLonLat(v, direction);
    const double alpha = wrapDegrees(direction.cvalue<0>() * radianToDegree, 0.0);
    const double delta = wrapDegrees(direction.cvalue<1>() * radianToDegree, -180.0);
    constexpr double s = n / 360.0;
    // A centre that is not finite gives column -1: the first step refuses it.
    int column = -1;
    if (std::isfinite(alpha)) {
        const double c = std::floor(alpha * s);
        column = c > n - 1 ? n - 1 : static_cast<int>(c);
    }
    int row = 0;
    if (std::isfinite(delta)) {
        const double r = std::floor((delta + 90) * s);
        row = r < 0 ? 0 : (r > m - 1 ? m - 1 : static_cast<int>(r));
    }
    pending.push({column, row});
    while (!pending.empty())
        processPendingZoneStarField(*visited, pending, date, limit, field, callback, rotation, *work, out);
}

template <class Data, int n, int m>
void StarCatalogZone<Data, n, m>::getZoneStarField(std::tuple<int, int> zone, JulianDay<double, TT> date, double limit,
                                                   const FieldProjSphere<double>& field,
                                                   const StarFieldCallback& callback, StarFieldData& work,
                                                   std::vector<Star>& out) const
{
    work.stars.clear();
    filterByMagnitude(zone, limit, work);
    work.directions.clear();
    callback(date, work.stars, work.directions);
    work.planePositions.clear();
    field.toPlaneCartesian(work.directions, work.planePositions);
    const double width = field.width.data(), height = field.height.data();
    for (std::size_t k = 0; k < work.planePositions.size(); ++k) {
        const auto& p = work.planePositions[k];
        if (internal::starfield::insideRectangle(p.template cvalue<0>(), p.template cvalue<1>(), width, height)) {
            // A callback giving more directions than records is refused here.
            const StarPosData& star = work.stars.at(k);
            out.push_back(Star{Pos<double>(p, Frame()), star.magnitude, star.colorIndexBV});
        }
    }
}

template <class Data, int n, int m>
void StarCatalogZone<Data, n, m>::processPendingZoneStarField(VisitedFlags& visited, PendingZones& pending,
                                                              JulianDay<double, TT> date, double limit,
                                                              const FieldProjSphere<double>& field,
                                                              const StarFieldCallback& callback,
                                                              const MatrixMN<double, 3, 3>& rotation,
                                                              StarFieldData& work, std::vector<Star>& out) const
{
    const auto [i, j] = pending.top();
    pending.pop();
    if (i < 0 || i >= n || j < 0 || j >= m)
        throw std::out_of_range("StarCatalogZone: zone outside the grid");
    bool& seen = visited[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    if (seen)
        return;
    seen = true;

    const std::size_t before = out.size();
    getZoneStarField({i, j}, date, limit, field, callback, work, out);
    const bool spreads = out.size() > before || detectIntersectionZoneWithView({i, j}, field, rotation);
    const auto pushIfNew = [&](int column, int row) {
        if (!visited[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)])
            pending.push({column, row});
    };
    if (spreads) {
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                if (di == 0 && dj == 0)
                    continue;
                const int column = (i + di + n) % n;
                const int row = j + dj;
                if (row >= 0 && row < m)
                    pushIfNew(column, row);
            }
    }
    if (j == 0 || j == m - 1)
        for (int k = 0; k < n; ++k)
            if (k != i)
                pushIfNew(k, j);
}

template <class Data, int n, int m>
bool StarCatalogZone<Data, n, m>::detectIntersectionZoneWithView(std::tuple<int, int> zone,
                                                                 const FieldProjSphere<double>& field,
                                                                 const MatrixMN<double, 3, 3>& rotation) const
{
    using namespace internal::starfield;
    constexpr double c = 360.0 / n;
    constexpr double margin = 0.1;
    const auto [i, j] = zone;
    const double alpha0 = wrapDegrees(static_cast<double>(i) * c, 0.0);
    const double delta0 = wrapDegrees(static_cast<double>(j) * c - 90, -180.0);
    const double corners[4][2] = {{alpha0 - margin, delta0 - margin},
                                  {alpha0 + c + margin, delta0 + c + margin},
                                  {alpha0 - margin, delta0 + c + margin},
                                  {alpha0 + c + margin, delta0 - margin}};
    const double width = field.width.data(), height = field.height.data();
    double minXi = std::numeric_limits<double>::max(), maxXi = -std::numeric_limits<double>::max();
    double minEta = minXi, maxEta = maxXi;
    bool cornerInside = false;
    for (const auto& corner : corners) {
        const PosCartesian<double, Km> u = unitVector(corner[0] * degree, corner[1] * degree);
        PosCartesian<double, Km> v;
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int q = 0; q < 3; ++q)
                sum += rotation(k, q) * u.vector()[q];
            v.vector()[k] = sum;
        }
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction;
        convertCartesianToDirLonLat(v, direction);
        const auto p = field.toPlaneCartesian(direction);
        const double xi = p.template cvalue<0>(), eta = p.template cvalue<1>();
        if (xi < minXi)
            minXi = xi;
        if (xi > maxXi)
            maxXi = xi;
        if (eta < minEta)
            minEta = eta;
        if (eta > maxEta)
            maxEta = eta;
        if (insideRectangle(xi, eta, width, height))
            cornerInside = true;
    }
    if (cornerInside)
        return true;
    return !(maxXi < -width / 2 || minXi > width / 2 || maxEta < -height / 2 || minEta > height / 2);
}

} // namespace ambrix
