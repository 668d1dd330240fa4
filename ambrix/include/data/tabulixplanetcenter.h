// Planet centres derived from system barycentres.
//
// The opened ephemeris files may give a planet's system barycentre and its
// satellites but not the planet's own centre, or give the centre over part of
// their span only. An entry of the provider's planet-centre table derives the
// centre where the files do not give it:
//   planet = barycentre - sum_i GM_i (satellite_i - barycentre) / GM_planet,
// or answers with the barycentre itself ("fallbackBarycenter"). The GMs are
// used as ratios only, in whatever unit the file stores them.
//
// Applicability at a TDB date d (bounds inclusive, whole days compared first):
// - entry built from the planet's own records: applies only outside their span;
//   the barycentre answers whenever "fallbackBarycenter" is true;
// - built from the first satellite's records (the planet has none): applies
//   always; the barycentre answers outside that span when "fallbackBarycenter";
// - no records of either (empty span): applies always; the barycentre answers
//   whenever "fallbackBarycenter".
#pragma once

#include "base/naifidbody.h"
#include "base/posforms.h"
#include "base/velcartesian.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "timescale/julianday.h"
#include "units/unittags.h"

#include <optional>
#include <string>
#include <vector>

namespace ambrix {

class Observer;
class TabulixProvider;

// One element of the provider's "planetcenter" list.
struct TabulixConfigPlanetCenter {
    int planet = 0;                 // "planet", required
    int barycenter = 0;             // "barycenter", required
    std::vector<int> satellites;    // "satellites", required, in summing order
    bool fallbackBarycenter = false; // "fallbackBarycenter", optional
};

ConfigReader& operator>>(ConfigReader& reader, TabulixConfigPlanetCenter& entry);
// Writes all four keys ("fallbackBarycenter" always).
ConfigWriter& operator<<(ConfigWriter& writer, const TabulixConfigPlanetCenter& entry);

class TabulixPlanetCenter {
public:
    // Copies the configuration and the span, then reads the GMs through the
    // provider's getBodyGM: the satellites in order (the first failure is kept
    // as the GM error and stops the reading), then the planet, or failing that
    // the barycentre minus the satellites read. Raises nothing.
    TabulixPlanetCenter(const TabulixConfigPlanetCenter& config, TabulixProvider& provider,
                        JulianDay<double, TDB> start, JulianDay<double, TDB> end, bool satelliteSpan);

    // RuntimeError kind 4 "Center of the Planet <code> is not available :<message>"
    // when a needed GM could not be read.
    void checkGMavailable() const;

    // Whether the barycentre answers at the date.
    bool isFallbackRequired(JulianDay<double, TDB> date) const;
    // Whether the entry applies at the date (the files do not answer for the planet).
    bool isApplicable(JulianDay<double, TDB> date) const;

    // Position (velocity) of the planet's centre relative to the centre of the
    // observer's body, in km (km/s). Every query goes through the provider's
    // virtual getPos / getVel.
    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, const Observer& observer, Km unit,
                                    TabulixProvider& provider) const;
    VelCartesian<double, Km, Second> getVel(JulianDay<double, TDB> date, const Observer& observer, Km unit,
                                            Second time, TabulixProvider& provider) const;

    NaifIdBody getPlanet() const { return planet_; }
    NaifIdBody getBarycenter() const { return barycenter_; }
    const std::vector<NaifIdBody>& getSatellites() const { return satellites_; }
    double getPlanetGM() const { return planetGM_; }
    const std::vector<double>& getSatellitesGM() const { return satellitesGM_; }
    const std::optional<std::string>& getGMError() const { return gmError_; }
    JulianDay<double, TDB> getStart() const { return start_; }
    JulianDay<double, TDB> getEnd() const { return end_; }
    bool isSatelliteSpan() const { return satelliteSpan_; }
    bool isFallbackBarycenter() const { return fallbackBarycenter_; }

private:
    bool isInsideSpan(JulianDay<double, TDB> date) const;

    NaifIdBody planet_;
    NaifIdBody barycenter_;
    std::vector<NaifIdBody> satellites_;
    double planetGM_ = 0.0;
    std::vector<double> satellitesGM_;
    std::optional<std::string> gmError_;
    JulianDay<double, TDB> start_;
    JulianDay<double, TDB> end_;
    bool satelliteSpan_ = false;
    bool fallbackBarycenter_ = false;
};

} // namespace ambrix
