// The visibility criterion "Visibility-Schaefer1993": the target's light,
// dimmed by the extinction of the Rayleigh, aerosol and ozone components, is
// compared with the faintest point source detectable against the sky's
// brightness (night sky, moonlight, twilight, daylight and city light). One
// photometric band; no water-vapour, year or solar-cycle term.
//
// Units: zenith distances, angular distances and the Sun's elevation in
// degrees unless said otherwise; heights in km; extinction coefficients in
// magnitudes per unit air mass; brightness in the unit where the night sky is
// 180 at the zenith without extinction, intensities where a target of
// magnitude m has 10^(-(16.57 + m) / 2.5) above the atmosphere.
#pragma once

#include "phenomena/visibilityinputs.h"
#include "units/quantity.h"
#include "units/unittags.h"

namespace ambrix {

class VisibilitySchaefer1993 : public VisibilityOnInputs<VisibilitySchaefer1993> {
public:
    // "relativeHumidity" (a fraction of 1), then "bCity" (added unclamped to
    // the sky brightness); no range checks.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Observer check ("Ambrix::isVisible"); hT, hS (a NaN hS taken airless),
    // the Sun's right ascension; false for a NaN hT, hT < 0 or hS > 0; then
    // the extinction coefficients, the Moon's magnitude, air mass, distance
    // and elevation, the target's magnitude, air mass and zenith distance, the
    // Sun's air mass and distance, in this order; visible when the intensity
    // after extinction is at least the threshold (NaN: not visible).
    bool decide(JulianDay<double, TT> date, const Place& target, const Observer& observer, VisibilityInputs& inputs,
                const AppliedModel& models) const;

    // The observer's place gives its height H (km) and latitude (rad) through
    // getPosCelestiodetic of data/placeposition.h (its failures pass through).
    // k_R = 0.1066 exp(-H / 8.2).
    double computeExtinctionRayleigh(Observer observer, Ambrix& engine) const;
    // k_A = 0.12 exp(-H / 1.5) (1 - 0.32 / ln(100 RH))^(4/3) (1 + 0.33 sin alpha).
    double computeExtinctionMie(ScalarQuantity<double, Radian> sunRightAscension, Observer observer,
                                Ambrix& engine) const;
    // k_O = 0.031 (3 + 0.4 (phi cos alpha - cos 3 phi)) / 3.
    double computeExtinctionOzone(ScalarQuantity<double, Radian> sunRightAscension, Observer observer,
                                  Ambrix& engine) const;
    double computeTotalExtinction(double kR, double kA, double kO) const;
    // 1 / (cos z + 0.01 sqrt(H) exp(-30 cos z / sqrt(H))).
    double computeExtinctionComponentAirMass(ScalarQuantity<double, DegreeRaw<7>> zenithDistance,
                                             ScalarQuantity<double, Km> scaleHeight) const;
    // 1 / sqrt(1 - (sin z / (1 + H / 6378))^2), z in radians.
    double computeExtinctionLayerAirMass(ScalarQuantity<double, Radian> zenithDistance,
                                         ScalarQuantity<double, Km> layerHeight) const;
    // k_R X_R + k_A X_A + k_O X_O (magnitudes).
    double computeLightLoss(double kR, double kA, double kO, double xR, double xA, double xO) const;
    // I_0 10^(-lightLoss / 2.5).
    double computeApparentIntensity(double lightLoss, double intensity) const;
    // 6.2e7 / rho^2 + 10^5.36 (1.06 + cos^2 rho) + 10^(6.15 - rho / 40).
    double computeScatteringLight(ScalarQuantity<double, DegreeRaw<7>> distance) const;
    double computeBrightNight(ScalarQuantity<double, DegreeRaw<7>> zenithDistance, double k, double x) const;
    double computeBrightMoon(ScalarQuantity<double, DegreeRaw<7>> moonDistance, double k, double x, double moonAirMass,
                             double moonMagnitude) const;
    // The first factor max(10^(rho / 90 - 1.1), 1) is 1 for a NaN power.
    double computeBrightTwilight(ScalarQuantity<double, DegreeRaw<7>> sunDistance, double k, double x,
                                 ScalarQuantity<double, DegreeRaw<7>> sunElevation) const;
    double computeBrightDay(ScalarQuantity<double, DegreeRaw<7>> sunDistance, double k, double sunAirMass,
                            double x) const;
    // c(night) + c(moon) + min(c(twilight), c(day)) + city, c(x) = x for
    // x > 0, else 0 (NaN included).
    double computeBrightSky(double night, double moon, double twilight, double day, double city) const;
    // C1 (1 + sqrt(C2 B))^2 with the constants of log10 B > 3.17, or else of
    // the low brightness (also for a NaN logarithm).
    double computeTheoricalIntensity(double brightness) const;

private:
    double relativeHumidity_ = 0;
    double bCity_ = 0;
};

} // namespace ambrix
