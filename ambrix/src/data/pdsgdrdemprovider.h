// The surface elevation provider over one PDS gridded elevation record
// ("pdsgdrdemprovider"): keys "prefixFile" (the raster's path without
// extension), "COMCOFVectorName" (the ephemeris constant holding the vector
// from the centre of mass to the centre of figure, km, body-fixed; empty: the
// centre of mass is the centre of the surface) and "frame" (kept and written
// back, used by nothing), all three required texts, in that order.
//
// Observer positions P are Cartesian km in the body-fixed frame of the
// raster's body, relative to the centre of the surface. With the raster's
// offset O, scaling factor S, minimum and maximum grid values, r_min = O + S min
// and r_max = O + S max bound the surface.
//
// The limb in a direction: the tangent point n of the sphere r_min seen from P
// at the position angle (0 towards u x w, pi/2 towards w, see
// computeNormalVectorT), then a march along the ray through the surface below
// n, a quarter pixel of arc about the centre at a time, inside the sphere
// r_max; whenever the surface rises above the current ray the march moves onto
// the ray through that point. The result is the last such point and the angle
// theta at the observer between the centre and that ray. On a sphere of radius
// R seen from distance D, theta = asin(R / D).
//
// Read-only after loadConfig: every operation may run on several threads.
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/pdsimagegdr.h"
#include "data/surfaceelevationprovider.h"

#include <string>

namespace ambrix {

struct PdsGdrDemConfigData {
    std::string prefixFile;
    std::string COMCOFVectorName;
    std::string frame;
};

ConfigReader& operator>>(ConfigReader& reader, PdsGdrDemConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const PdsGdrDemConfigData& data);

class PdsGdrDemProvider : public SurfaceElevationProvider {
public:
    PdsGdrDemProvider() = default;
    ~PdsGdrDemProvider() override = default;

    // Reads the three keys, then opens the raster (data/pdsimagegdr.h); every
    // error ends the configuration.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The longitude in [0, 360) and the latitude in [-180, 180) (finite values
    // only) and the surface distance there, km; outside the raster the raster's
    // std::logic_error.
    SurfacePointDeg getDistanceToCenter(const SurfaceDirectionDeg& position) const override;

    // The limb point (radians) and (theta, position angle) in the direction of
    // positionAngle. std::logic_error "PdsGdrDemProvider::calcHighestIntersectionPoint
    // : initial radius <= 0 " when the surface below the first tangent point is
    // not above the centre; an observer inside r_min fails with the raster's
    // outside-the-grid error.
    void getLimbPoint(const PosCartesian<double, Km>& observer, const ScalarQuantity<double, Radian>& positionAngle,
                      LimbDirection& limbPoint, LimbDistanceAzimuth& distanceAzimuth) const override;

    // 299, 301 or 499 once configured.
    NaifIdBody getBody() const override;
    // "COMCOFVectorName".
    const std::string& getCenterOfSurfaceVectorName() const override { return config_.COMCOFVectorName; }

    // The unit vector to the point where the line from P at the position angle
    // touches the sphere r_min: d = |P|, u = P / d, h = r_min / d, w of length
    // sqrt(1 - h^2) perpendicular to u (s (Py, -Px, 0) / |(Px, Py)| when
    // |Px| > |Pz|, else s (0, -Pz, Py) / |(Py, Pz)|), n = h u + sin(a) w + cos(a) u x w.
    PosCartesian<double, Km> computeNormalVectorT(const PosCartesian<double, Km>& observer,
                                                  const ScalarQuantity<double, Radian>& positionAngle) const;
    // The distance from P along the unit direction to the sphere r_max: the
    // entry for sign -1, the exit for +1; NaN when the ray misses it.
    ScalarQuantity<double, Km> getIntersectionBound(const PosCartesian<double, Km>& direction,
                                                    const PosCartesian<double, Km>& observer, int sign) const;
    // The limb march from the tangent direction n.
    void computeLimbPoint(const PosCartesian<double, Km>& observer, const PosCartesian<double, Km>& normal,
                          LimbDirection& limbPoint, ScalarQuantity<double, Radian>& theta) const;

    const PdsGdrDemConfigData& getConfig() const noexcept { return config_; }
    const PdsImageGdr& getRaster() const noexcept { return raster_; }

private:
    double radiusMin() const { return raster_.getOffset() + raster_.getScalingFactor() * raster_.getMinimum(); }
    double radiusMax() const { return raster_.getOffset() + raster_.getScalingFactor() * raster_.getMaximum(); }

    PdsGdrDemConfigData config_;
    PdsImageGdr raster_;
};

} // namespace ambrix
