/*
 * Answers two questions about a body whose surface is a raster of elevations: how far the surface
 * is from the centre in a direction, and where the limb lies for an observer. Distances are a
 * wrapped raster lookup. For the limb, getLimbPoint takes a starting direction from
 * computeNormalVectorT and passes it to computeLimbPoint, which marches along a ray between the
 * bounds of getIntersectionBound and raises the ray wherever the terrain blocks it. The raster
 * opened by loadConfig is the shared state, so configuration comes first. Vectors are plain arrays
 * in kilometres internally.
 */
#include "data/pdsgdrdemprovider.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace ambrix {

namespace {

using Vec = std::array<double, 3>;

constexpr double degToRad = std::numbers::pi / 180.0;
constexpr double radToDeg = 180.0 / std::numbers::pi;

Vec vec(const PosCartesian<double, Km>& p) { return p.vector(); }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }
Vec scale(double s, const Vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector must not be zero, since the scale factor is the inverse of its length.
Vec unit(const Vec& a) { return scale(1.0 / norm(a), a); }

// Longitude atan2(y, x) (0 when x = y = 0) and latitude atan2(z, |(x, y)|)
// (0 when z = 0), radians.
void lonLatRadian(const Vec& v, double& lon, double& lat)
{
    const double rho2 = v[0] * v[0] + v[1] * v[1];
    // The explicit zeros make the result independent of the sign of a zero: atan2(0, -0) would
    // give pi for a vector on the polar axis.
    lon = (v[0] == 0 && v[1] == 0) ? 0.0 : std::atan2(v[1], v[0]);
    lat = v[2] == 0 ? 0.0 : std::atan2(v[2], std::sqrt(rho2));
}

// The raster position of a vector: longitude in [0, 360), latitude in [-180, 180), degrees.
SurfaceDirectionDeg surfaceDirection(const Vec& v)
{
    double lon, lat;
    lonLatRadian(v, lon, lat);
    // atan2 gives longitudes from -180 to 180 degrees, so -90 becomes 270 here, while latitudes
    // from -90 to 90 pass through unchanged.
    return SurfaceDirectionDeg(internal::raster::wrapDegrees(lon * radToDeg, 0.0),
                               internal::raster::wrapDegrees(lat * radToDeg, -180.0));
}

} // namespace

ConfigReader& operator>>(ConfigReader& reader, PdsGdrDemConfigData& data)
{
    reader.get("prefixFile", data.prefixFile, "COMCOFVectorName", data.COMCOFVectorName, "frame", data.frame);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const PdsGdrDemConfigData& data)
{
    writer.set("prefixFile", data.prefixFile, "COMCOFVectorName", data.COMCOFVectorName, "frame", data.frame);
    return writer;
}

void PdsGdrDemProvider::loadConfig(ConfigReader& reader)
{
    reader >> config_;
    raster_.open(config_.prefixFile);
}

void PdsGdrDemProvider::saveConfig(ConfigWriter& writer) const
{
    writer << config_;
}

SurfacePointDeg PdsGdrDemProvider::getDistanceToCenter(const SurfaceDirectionDeg& position) const
{
    // The wrapped angles are also the ones returned, so a request at longitude -10 is answered
    // with 350.
    const double lon = internal::raster::wrapDegrees(position.cvalue<0>(), 0.0);
    const double lat = internal::raster::wrapDegrees(position.cvalue<1>(), -180.0);
    const ScalarQuantity<double, Km> r = raster_.computeDistanceToCenter(SurfaceDirectionDeg(lon, lat));
    return SurfacePointDeg(lon, lat, r.data());
}

NaifIdBody PdsGdrDemProvider::getBody() const
{
    return NaifIdBody(raster_.getBody());
}

PosCartesian<double, Km> PdsGdrDemProvider::computeNormalVectorT(const PosCartesian<double, Km>& observer,
                                                                 const ScalarQuantity<double, Radian>& positionAngle) const
{
    const Vec p = vec(observer);
    const double d = norm(p);
    const Vec u = scale(1.0 / d, p);
    // h is the cosine of the angle at the centre between the observer and the tangent point, and s
    // its sine. For an observer inside the sphere h exceeds 1 and s becomes NaN.
    const double h = radiusMin() / d;
    const double s = std::sqrt(1.0 - h * h);
    Vec w;
    // Either formula gives a vector perpendicular to P. The comparison picks one whose divisor
    // cannot vanish for a non-zero P: the first needs Px, which is non-zero when it exceeds |Pz|,
    // and the second fails only if Py and Pz are both zero.
    if (std::abs(p[0]) > std::abs(p[2]))
        w = scale(s / std::sqrt(p[0] * p[0] + p[1] * p[1]), Vec{p[1], -p[0], 0.0});
    else
        w = scale(s / std::sqrt(p[1] * p[1] + p[2] * p[2]), Vec{0.0, -p[2], p[1]});
    const double a = positionAngle.data();
    // u, w and u x w are mutually perpendicular, the last two of length s, so n has length 1 at
    // every angle. With P = (2 r_min, 0, 0), h is 0.5, w is (0, -0.866, 0), and angle 0 gives n =
    // (0.5, 0, -0.866).
    const Vec n = add(add(scale(h, u), scale(std::sin(a), w)), scale(std::cos(a), cross(u, w)));
    return PosCartesian<double, Km>(n[0], n[1], n[2]);
}

ScalarQuantity<double, Km> PdsGdrDemProvider::getIntersectionBound(const PosCartesian<double, Km>& direction,
                                                                   const PosCartesian<double, Km>& observer,
                                                                   int sign) const
{
    const Vec e = vec(direction);
    const Vec p = vec(observer);
    const double ep = dot(e, p);
    const double rmax = radiusMax();
    // Root of |P + t e| = r_max, a quadratic whose leading coefficient is 1 only because e is a
    // unit vector. With P = (10, 0, 0), e = (-1, 0, 0) and r_max = 2, the roots are 10 - 2 = 8 and
    // 10 + 2 = 12.
    const double t = -ep + static_cast<double>(sign) * std::sqrt(ep * ep - dot(p, p) + rmax * rmax);
    return ScalarQuantity<double, Km>(t, Km());
}

void PdsGdrDemProvider::computeLimbPoint(const PosCartesian<double, Km>& observer, const PosCartesian<double, Km>& normal,
                                         LimbDirection& limbPoint, ScalarQuantity<double, Radian>& theta) const
{
    const Vec p = vec(observer);
    const Vec n = vec(normal);
    const double pLength = norm(p);
    // The step is an angle at the centre in radians: pixels of 0.25 degrees give 0.0625 degrees,
    // about 0.00109 rad.
    const double step = 0.25 * raster_.getPixelSize() * std::numbers::pi / 180.0;
    const auto bound = [&](const Vec& e, int sign) {
        return getIntersectionBound(PosCartesian<double, Km>(e[0], e[1], e[2]), observer, sign).data();
    };

    const SurfaceDirectionDeg start = surfaceDirection(n);
    const double r0 = raster_.computeDistanceToCenter(start).data();
    // A radius of zero or less would put the starting point at the centre or on its far side, and
    // the first ray would no longer aim at the terrain below n.
    if (r0 <= 0)
        throw std::logic_error("PdsGdrDemProvider::calcHighestIntersectionPoint : initial radius <= 0 ");

    Vec e = unit(sub(scale(r0 / norm(n), n), p));
    limbPoint = LimbDirection(start.cvalue<0>() * degToRad, start.cvalue<1>() * degToRad);
    // The minus sign turns the direction from centre to observer into the one from observer to
    // centre, so this is the angle at the observer.
    double angle = std::acos(-dot(scale(1.0 / pLength, p), e));
    theta.data() = angle;
    double best = std::sin(angle);

    const double tIn = bound(e, -1);
    double tOut = bound(e, +1);
    double t = tIn;
    // alpha is the angle at the centre between the observer and the current point of the ray,
    // starting where the ray enters the sphere r_max.
    double alpha = std::acos(dot(unit(p), unit(add(p, scale(tIn, e)))));
    do {
        const Vec q = add(p, scale(t, e));
        const double rs = raster_.computeDistanceToCenter(surfaceDirection(q)).data();
        // By the law of sines a point q on the ray satisfies |q| sin(alpha) / t = sin(angle). With
        // the surface radius in place of |q|, s exceeds best just when the terrain stands above
        // the ray.
        const double s = std::sin(alpha) * rs / t;
        if (s > best) {
            angle = std::asin(s);
            theta.data() = angle;
            double lon, lat;
            lonLatRadian(q, lon, lat);
            limbPoint = LimbDirection(lon, lat);
            best = s;
            e = unit(sub(scale(rs / norm(q), q), p));
            // The new ray leaves the sphere r_max at another distance, so the end of the march has
            // to move with it.
            tOut = bound(e, +1);
        }
        alpha += step;
        // Law of sines in the triangle of centre, observer and ray point, whose third angle is pi
        // - angle - alpha. It uses the current angle, so the march continues on the raised ray.
        t = pLength * std::sin(alpha) / std::sin(std::numbers::pi - angle - alpha);
    } while (t < tOut);
}

void PdsGdrDemProvider::getLimbPoint(const PosCartesian<double, Km>& observer,
                                     const ScalarQuantity<double, Radian>& positionAngle, LimbDirection& limbPoint,
                                     LimbDistanceAzimuth& distanceAzimuth) const
{
    const PosCartesian<double, Km> n = computeNormalVectorT(observer, positionAngle);
    // computeLimbPoint overwrites the NaN with the starting ray's angle before it begins to march.
    ScalarQuantity<double, Radian> theta(std::numeric_limits<double>::quiet_NaN(), Radian());
    computeLimbPoint(observer, n, limbPoint, theta);
    distanceAzimuth = LimbDistanceAzimuth(theta.data(), positionAngle.data(), Radian(), positionAngle.cunit<0>());
}

} // namespace ambrix
