// The visibility criterion "Visibility-Belokrylov2011"
// (phenomena/visibilitybelokrylov2011.h).
#include "phenomena/visibilitybelokrylov2011.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "phenomena/visibilityinputs.h"

#include <cmath>

namespace ambrix {

// Decides for one date whether a target shows against the twilight, by comparing the Sun's
// elevation with a limit computed from the target's brightness. The stream operators carry the
// single coefficient between the configuration and config_, which decide only reads. Magnitude and
// air mass are queried only when the two elevations have not already settled the answer.
ConfigReader& operator>>(ConfigReader& reader, VisibilityBelokrylov2011ConfigData& data)
{
    reader.get("extinctionCoefficient", data.extinctionCoefficient);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const VisibilityBelokrylov2011ConfigData& data)
{
    writer.set("extinctionCoefficient", data.extinctionCoefficient);
    return writer;
}

void VisibilityBelokrylov2011::loadConfig(ConfigReader& reader)
{
    // Reading into a local keeps config_ as it was if the reader throws.
    VisibilityBelokrylov2011ConfigData read;
    reader >> read;
    config_ = read;
}

void VisibilityBelokrylov2011::saveConfig(ConfigWriter& writer) const { writer << config_; }

bool VisibilityBelokrylov2011::decide(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                                      VisibilityInputs& inputs, const AppliedModel& models) const
{
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::isVisible");
    const Place sun(NaifIdBody(10));
    const double hT = inputs.elevationDegrees(date, target, observer, models);
    double hS = inputs.elevationDegrees(date, sun, observer, models);
    const double e =
        target == sun ? 0.0
                      : inputs.elongationRadians(date, target, sun, observer, models.selectAirlessModels()) *
                            visibility::kDegreesPerRadian;
    if (hT <= 0)
        return false;
    if (hS > 0)
        return false;
    // A NaN hT passes both tests above, because each comparison is false for it; without this line
    // a Sun at -20 would make it visible.
    if (std::isnan(hT))
        return false;
    if (std::isnan(hS))
        hS = inputs.elevationDegrees(date, sun, observer, models.selectAirlessModels());
    if (hS <= -18)
        return true;
    const double k = config_.extinctionCoefficient;
    double m = inputs.magnitude(date, target, observer, models);
    if (hT < 40) {
        const double x = inputs.airMass(date, target, observer, models);
        // With k = 0.25, x = 2 and m = 1 this gives 1.25: dimmer, so the Sun must stand lower.
        m = ((x - 1) * k + m) + (k - 0.25);
    }
    // m = 1 gives a limit of -3.70 and m = 5 one of -17.43; a NaN m gives a NaN limit, and the
    // answer is false.
    double limit = m > 4.2 ? 15.62 - 6.61 * m : -2.47 - 1.23 * m;
    // At e = 28 the limit drops by 30 * 0.0338 = 1.014 degrees.
    if (e < 58)
        limit = limit + (58 - e) * (-0.0338);
    return hS < limit;
}

} // namespace ambrix
