// "Refraction-Hohenkerk-1985": the refraction integral through a two-layer
// spherical atmosphere, after C. Y. Hohenkerk, A. T. Sinclair, "The
// computation of angular atmospheric refraction at large zenith angles",
// HM Nautical Almanac Office, NAO Technical Note 63 (1985).
//
// A troposphere of constant temperature lapse rate from the observer (radius
// r0 = 6378137 m + height) to the tropopause (6378137 m + tropopauseHeight,
// whatever the observer's height), then an isothermal stratosphere up to
// 6378137 m + negligibleRefractionHeight, where the index is taken as 1. The
// refraction at the apparent zenith distance z is
//     R = -integral over the ray of r n' / (n + r n') dz,
// each layer integrated over the ray's zenith distance by the composite
// Simpson rule of 128 panels (IntegralSimpson), the radius of each sample
// found by Newton's method on r n(r) = n0 r0 sin z / sin x. Water-vapour
// pressure at the observer: relativeHumidity (T0 / 247.1)^delta hPa, delta
// being "exponentOfTemperature" here as in the atmosphere formulas.
//
// Results in radians, positive when the object is lifted; exactly 0 at z = 0
// (the observer's position is then not read). The formulas carry no domain
// test: an observer above a layer boundary or an unreachable radius gives NaN
// or an infinite value, never an exception. Temperatures in degrees Celsius,
// pressures in hectopascals, wavelengths in micrometres, heights in km.
#pragma once

#include "engine/refraction.h"

#include <functional>

namespace ambrix {

struct RefractionHohenkerk1985ConfigData {
    double temperature = 15;                     // Celsius, at the observer
    double pressure = 1013.25;                   // hPa, at the observer
    double relativeHumidity = 0.8;               // 0 to 1
    double waveLength = 100;                     // micrometres
    double tropopauseHeight = 11;                // km above the reference sphere
    double negligibleRefractionHeight = 80;      // km
    double temperatureLapseRateKelvinPerKm = 6.5;
    double exponentOfTemperature = 18.36;        // delta of the water-vapour pressure law
};
// The eight keys in field order, all required; the record changes only once all are read.
ConfigReader& operator>>(ConfigReader& reader, RefractionHohenkerk1985ConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const RefractionHohenkerk1985ConfigData& data);

class RefractionHohenkerk1985 : public RefractionChild<RefractionHohenkerk1985> {
public:
    // The index n and its radial derivative dn/dr (per metre) at a radius in metres.
    template <class T>
    using Atmosphere = std::function<void(T r, T& n, T& dndr)>;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    // 90 degrees.
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override;

    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer& observer, Ambrix& engine,
                                           const AppliedModel& models) const
    {
        return computeRefraction(z, observer, engine, models);
    }
    template <class T>
    ScalarQuantity<T, Radian> computeRefraction(ScalarQuantity<T, Radian> z, const Observer& observer,
                                                Ambrix& engine, const AppliedModel& models) const;

    // The integral from zA to zB of r n' / (n + r n') over the ray's zenith
    // distance, the ray being fixed by its invariant sk0 = n r sin z (metres);
    // the radius search of the first sample starts at rStart (metres), each
    // later one at the radius of the previous sample found.
    template <class T>
    T computeRefractionIntegral(T sk0, const Atmosphere<T>& atmosphere, T zA, T zB, T rStart) const;

    const RefractionHohenkerk1985ConfigData& getAtmosphereConfig() const { return atmosphere_; }

private:
    RefractionHohenkerk1985ConfigData atmosphere_;
};

} // namespace ambrix
