/*
 * Derives a planet's centre from its system's barycentre and satellites, weighting each
 * satellite's offset by its GM. The constructor reads the GMs once through the provider and keeps
 * a failure as text, which is thrown only when a position or velocity is asked for. Both
 * evaluations call back into the provider for the barycentre and satellites, so an entry must not
 * depend on its own planet.
 */
#include "data/tabulixplanetcenter.h"

#include "base/exceptions.h"
#include "base/observer.h"
#include "data/tabulixprovider.h"

#include <exception>
#include <stdexcept>

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, TabulixConfigPlanetCenter& entry)
{
    reader.get("planet", entry.planet, "barycenter", entry.barycenter, "satellites", entry.satellites);
    // Set before the read so that a reused entry doesn't carry its old flag over.
    entry.fallbackBarycenter = false;
    reader.getSingle("fallbackBarycenter", entry.fallbackBarycenter);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const TabulixConfigPlanetCenter& entry)
{
    writer.set("planet", entry.planet, "barycenter", entry.barycenter, "satellites", entry.satellites,
               "fallbackBarycenter", entry.fallbackBarycenter);
    return writer;
}

TabulixPlanetCenter::TabulixPlanetCenter(const TabulixConfigPlanetCenter& config, TabulixProvider& provider,
                                         JulianDay<double, TDB> start, JulianDay<double, TDB> end,
                                         bool satelliteSpan)
    : planet_(config.planet), barycenter_(config.barycenter), start_(start), end_(end),
      satelliteSpan_(satelliteSpan), fallbackBarycenter_(config.fallbackBarycenter)
{
    satellites_.reserve(config.satellites.size());
    for (const int satellite : config.satellites)
        satellites_.emplace_back(satellite);

    double sum = 0.0;
    for (const NaifIdBody& satellite : satellites_) {
        try {
            const double gm = provider.getBodyGM(satellite);
            satellitesGM_.push_back(gm);
            sum += gm;
        } catch (const std::exception& e) {
            // Stopping here leaves satellitesGM_ shorter than satellites_; the stored error keeps
            // the evaluations from indexing past its end.
            gmError_ = e.what();
            break;
        }
    }
    try {
        planetGM_ = provider.getBodyGM(planet_);
    } catch (...) {
        // Without a GM of its own, the planet gets the remainder: a barycentre of 100 with
        // satellites of 3 and 2 leaves 95.
        try {
            planetGM_ = provider.getBodyGM(barycenter_) - sum;
        } catch (const std::exception& e) {
            gmError_ = e.what();
        }
    }
}

void TabulixPlanetCenter::checkGMavailable() const
{
    if (gmError_)
        throw RuntimeError("Center of the Planet " + std::to_string(planet_.getCode()) + " is not available :" +
                               *gmError_,
                           RuntimeError::PlanetCenterNotAvailable);
}

bool TabulixPlanetCenter::isInsideSpan(JulianDay<double, TDB> date) const
{
    // Both ends count as inside; a start later than the end makes a span that holds no date.
    return start_ <= date && date <= end_;
}

bool TabulixPlanetCenter::isFallbackRequired(JulianDay<double, TDB> date) const
{
    if (!fallbackBarycenter_)
        return false;
    // With the fallback on, a satellite-based span gives way to the barycentre only outside its
    // dates, any other span at every date.
    return !satelliteSpan_ || !isInsideSpan(date);
}

bool TabulixPlanetCenter::isApplicable(JulianDay<double, TDB> date) const
{
    // A span taken from the planet's own records marks where the library answers directly, so the
    // entry serves only outside it.
    return satelliteSpan_ || !isInsideSpan(date);
}

PosCartesian<double, Km> TabulixPlanetCenter::getPos(JulianDay<double, TDB> date, const Observer& observer, Km,
                                                     TabulixProvider& provider) const
{
    if (isFallbackRequired(date))
        return provider.getPos(date, barycenter_, observer, Km());
    checkGMavailable();
    const Observer atBarycenter(barycenter_, observer.getFrame());
    double s[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < satellites_.size(); ++i) {
        const PosCartesian<double, Km> p = provider.getPos(date, satellites_[i], atBarycenter, Km());
        // The planet balances its satellites about the barycentre, hence the minus: GM 2 at 500 km
        // against a planet GM of 100 shifts it by -10 km.
        s[0] = s[0] - satellitesGM_[i] * p.x();
        s[1] = s[1] - satellitesGM_[i] * p.y();
        s[2] = s[2] - satellitesGM_[i] * p.z();
    }
    const PosCartesian<double, Km> b = provider.getPos(date, barycenter_, observer, Km());
    return PosCartesian<double, Km>(s[0] / planetGM_ + b.x(), s[1] / planetGM_ + b.y(), s[2] / planetGM_ + b.z());
}

VelCartesian<double, Km, Second> TabulixPlanetCenter::getVel(JulianDay<double, TDB> date, const Observer& observer,
                                                             Km, Second, TabulixProvider& provider) const
{
    if (isFallbackRequired(date))
        return provider.getVel(date, barycenter_, observer, Km(), Second());
    // Must precede the loop, which relies on one GM per satellite. The weights are constant in
    // time, so velocities combine exactly as positions do.
    checkGMavailable();
    const Observer atBarycenter(barycenter_, observer.getFrame());
    double s[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < satellites_.size(); ++i) {
        const VelCartesian<double, Km, Second> v = provider.getVel(date, satellites_[i], atBarycenter, Km(), Second());
        s[0] = s[0] - satellitesGM_[i] * v.vx();
        s[1] = s[1] - satellitesGM_[i] * v.vy();
        s[2] = s[2] - satellitesGM_[i] * v.vz();
    }
    const VelCartesian<double, Km, Second> b = provider.getVel(date, barycenter_, observer, Km(), Second());
    return VelCartesian<double, Km, Second>(s[0] / planetGM_ + b.vx(), s[1] / planetGM_ + b.vy(),
                                            s[2] / planetGM_ + b.vz());
}

} // namespace ambrix
