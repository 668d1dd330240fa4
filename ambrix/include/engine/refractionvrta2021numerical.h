// "Refraction-VRTA2021-Numerical": the refraction of a ray traced from the
// observer through a spherically layered standard atmosphere, its path
// integrated as an ordinary differential equation in the ground distance.
//
// Atmosphere: eight layers of fixed lapse rate (0-11 km -6.5 K/km with the
// water-vapour term of the hydrostatic pressure, 11-20 isothermal, 20-32 +1,
// 32-47 +2.8, 47-51 isothermal, 51-71 -2.8, 71-84.8 -2, 84.8-100 isothermal;
// geopotential heights h (1 - h / R)) fed with the sea-level temperature and
// pressure; the refractive index of moist air after P. E. Ciddor, "Refractive
// index of air: new equations for the visible and near infrared", Appl. Opt.
// 35 (1996) 1566-1573, above 10 hPa, the index of standard air scaled by
// density below, exactly 1 above 100 km of geopotential height.
//
// Ray: y0 the height (km) and y1 = dy0/ds, s the ground distance (km) on the
// sphere of radius R = 6378.137 km, n r cos(elevation) = K along the ray:
//     y1' = (r / R^2) (r^3 n n' / K^2 + 2 n^2 r^2 / K^2 - 1),
// n' by a five-point central difference of step 0.05 km. The ray is followed
// in about L / 5 + 1 steps of 5 sin z km of ground distance, L the straight
// distance to 120 km, by OdeDopri8 (tolerance 1e-10, the step carried from
// one interval to the next) or by one OdeBulirsch1966 step per interval. The
// refraction is the central angle travelled minus the final elevation plus
// the initial one. A ray ending more than 1 km below the sphere gives NaN.
//
// Results in radians; exactly 0 at z = 0 (neither the observer's position nor
// the integrator is looked at then). Temperatures in degrees Celsius,
// pressures in hectopascals, wavelengths in micrometres, heights in km.
#pragma once

#include "engine/refraction.h"

#include <string>

namespace ambrix {

struct RefractionVRTA2021NumericalConfigData {
    double temperature = 15;       // Celsius, at height 0
    double pressure = 1013.25;     // hPa, at height 0
    double relativeHumidity = 0.8; // 0 to 1, the same at every height
    double waveLength = 100;       // micrometres
    std::string integrator = "Dopri8";
};
// The four numbers then "integrator", all required, in field order; an
// integrator other than "Dopri8" or "Bulirsch1966" is refused with
// std::runtime_error "VRTA2021NumericalComputer: Unknown integrator name '<name>'".
// The record changes only once everything is read and accepted.
ConfigReader& operator>>(ConfigReader& reader, RefractionVRTA2021NumericalConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const RefractionVRTA2021NumericalConfigData& data);

// The ray tracer; R is the radius (km) of the reference sphere.
template <class T>
struct VRTA2021NumericalComputer {
    T R = T(6378.137);

    // The refractive index at height h (km) above the sphere for the sea-level
    // temperature t (Celsius) and pressure p (hPa), the wavelength lambda
    // (micrometres) and the relative humidity rh.
    T air_refrindex(T h, T t, T p, T lambda, T rh) const;

    // The refraction (degrees, NaN for a ray ending more than 1 km below the
    // sphere) of the ray leaving the observer at height h (km) at the apparent
    // zenith distance zd (degrees). Integrator: OdeDopri8 or OdeBulirsch1966.
    template <class Integrator>
    ScalarQuantity<T, DegreeRaw<7>> refraction_num(T zd, T h, T p, T t, T lambda, T rh) const;
};

class RefractionVRTA2021Numerical : public RefractionChild<RefractionVRTA2021Numerical> {
public:
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    // 180 degrees.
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

    const RefractionVRTA2021NumericalConfigData& getAtmosphereConfig() const { return atmosphere_; }

private:
    RefractionVRTA2021NumericalConfigData atmosphere_;
};

} // namespace ambrix
