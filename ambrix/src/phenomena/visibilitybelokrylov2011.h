// The visibility criterion "Visibility-Belokrylov2011": a target above the
// horizon with the Sun at or below it is seen in astronomical night (the Sun
// at or below -18 degrees) or when the Sun is lower than a limit elevation
// from the target's apparent magnitude, the magnitude corrected for the
// extinction below 40 degrees of elevation, the limit lowered near the Sun.
#pragma once

#include "phenomena/visibilityinputs.h"

namespace ambrix {

// The configuration of the criterion: the extinction coefficient k
// (magnitudes per unit air mass), "extinctionCoefficient"; no range check.
struct VisibilityBelokrylov2011ConfigData {
    double extinctionCoefficient = 0;
};

// Reads "extinctionCoefficient" as a number from the last layer holding it.
ConfigReader& operator>>(ConfigReader& reader, VisibilityBelokrylov2011ConfigData& data);
// Sets "extinctionCoefficient".
ConfigWriter& operator<<(ConfigWriter& writer, const VisibilityBelokrylov2011ConfigData& data);

class VisibilityBelokrylov2011 : public VisibilityOnInputs<VisibilityBelokrylov2011> {
public:
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Observer check ("Ambrix::isVisible"); hT and hS (the models as given)
    // and the airless elongation E from the Sun (degrees, 0 for the Sun)
    // always; then, the first rule that applies: hT <= 0 not visible; hS > 0
    // not visible; hT NaN not visible; a NaN hS taken airless; hS <= -18
    // visible; otherwise the magnitude m (and below hT = 40 the air mass X:
    // m = ((X - 1) k + m) + (k - 0.25)), the limit L = 15.62 - 6.61 m for
    // m > 4.2, else -2.47 - 1.23 m, lowered by (58 - E) 0.0338 for E < 58;
    // visible when hS < L.
    bool decide(JulianDay<double, TT> date, const Place& target, const Observer& observer, VisibilityInputs& inputs,
                const AppliedModel& models) const;

private:
    VisibilityBelokrylov2011ConfigData config_;
};

} // namespace ambrix
