// The magnitude models end to end on DE405, geocentric, daily 1960-2059,
// against Astronomy Engine's Illumination and against the laws evaluated here
// on Skyfield's geometry (same SPK, light time; Saturn's latitudes from the
// pck00010 pole).
#include "magnitudesupport.h"
#include "phenomena/magnitudeallen1976.h"
#include "phenomena/magnitudeastronomicalalmanac2013.h"
#include "phenomena/magnitudeliu2023.h"
#include "phenomena/magnitudemallama2018.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace ambrix::test {
namespace {

using JD = JulianDay<double, TT>;

// Astronomy Engine, daily from JD 2436934.5 TT: Mercury, Venus, Mars, Jupiter, Neptune.
const std::array<double, 5> kAstronomyEngine[] = {
#include "reference/astronomy_engine_daily.inc"
};

// Skyfield, every tenth day: JD, (r, Delta, alpha) of Mercury, Venus, Mars,
// Jupiter, Neptune and Saturn, Saturn's two latitudes, Skyfield's Saturn magnitude.
const std::array<double, 22> kSkyfield[] = {
#include "reference/skyfield_geometry.inc"
};

// Skyfield, the Moon at 200 dates: JD, Delta (km), alpha at t and t + 0.1 day.
const std::array<double, 4> kSkyfieldMoon[] = {
#include "reference/skyfield_moon.inc"
};

// DE405 holds Neptune's system barycentre only: the Almanac model's code 8.
const int kPlanets[] = {199, 299, 499, 599, 8};

// A TT Julian day as a whole day and its fraction.
JD dateOf(double jd)
{
    const double whole = std::floor(jd);
    return JD({whole, jd - whole}, TT());
}

class MagnitudeOnDE405 : public SuiteEngine<&makeMagnitudeEngine> {
protected:
    static std::vector<double> magnitudes(const std::vector<JD>& dates, int target,
                                          const std::vector<std::string>& names)
    {
        std::vector<std::string> all = names;
        all.insert(all.begin(), kLightTime);
        return engine->getAppMagnitude(dates, Place(NaifIdBody(target)), Observer(NaifIdBody(399), Frame(GCRF{})),
                                       magnitudeModels(*engine, all));
    }
};

double almanacLaw(int code, double deltaAu, double rAu, double alpha)
{
    if (code == 299)
        return magnitude::venusAlmanac2013(deltaAu, rAu, alpha);
    for (const magnitude::AlmanacLaw& law : magnitude::almanac2013Laws())
        if (std::find(law.codes.begin(), law.codes.end(), code) != law.codes.end()) {
            const auto& c = law.coefficients;
            return 5 * std::log10(deltaAu * rAu) + (((c[3] * alpha + c[2]) * alpha + c[1]) * alpha + c[0]);
        }
    return std::nan("");
}

TEST_F(MagnitudeOnDE405, AlmanacPlanetsAgainstAstronomyEngineDaily)
{
    std::vector<JD> dates;
    for (std::size_t d = 0; d < std::size(kAstronomyEngine); ++d)
        dates.push_back(JD({2436934.0 + d, 0.5}, TT()));
    ASSERT_EQ(dates.size(), 36525u);
    for (std::size_t b = 0; b < 5; ++b) {
        const std::vector<double> ours = magnitudes(dates, kPlanets[b], {kAlmanac});
        double worst = 0;
        for (std::size_t d = 0; d < dates.size(); ++d) {
            worst = std::max(worst, std::fabs(ours[d] - kAstronomyEngine[d][b]));
            if (std::fabs(ours[d] - kAstronomyEngine[d][b]) > 0.01)
                ADD_FAILURE() << kPlanets[b] << " at JD " << 2436934.5 + d << ": " << ours[d] << " against "
                              << kAstronomyEngine[d][b];
        }
        RecordProperty("worst_astronomy_engine_" + std::to_string(kPlanets[b]), formatted(worst));
    }
}

TEST_F(MagnitudeOnDE405, AlmanacAndMallamaAgainstTheLawsOnSkyfieldGeometry)
{
    std::vector<JD> dates;
    for (const auto& row : kSkyfield)
        dates.push_back(dateOf(row[0]));
    for (std::size_t b = 0; b < 5; ++b) {
        const std::vector<double> ours = magnitudes(dates, kPlanets[b], {kAlmanac});
        double worst = 0;
        for (std::size_t k = 0; k < dates.size(); ++k) {
            const auto& row = kSkyfield[k];
            const double expected = almanacLaw(kPlanets[b], row[2 + 3 * b], row[1 + 3 * b], row[3 + 3 * b]);
            worst = std::max(worst, std::fabs(ours[k] - expected));
            EXPECT_NEAR(ours[k], expected, 0.002) << kPlanets[b] << " at JD " << row[0];
        }
        RecordProperty("worst_skyfield_" + std::to_string(kPlanets[b]), formatted(worst));
    }
    // Saturn with its rings: Mallama listed after the Almanac model.
    const std::vector<double> saturn = magnitudes(dates, 699, {kAlmanac, kMallama});
    double worstLaw = 0, worstSkyfield = 0;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        const auto& row = kSkyfield[k];
        const double law = magnitude::saturnMallama2018(row[16], row[17], row[18], row[19], row[20]);
        worstLaw = std::max(worstLaw, std::fabs(saturn[k] - law));
        worstSkyfield = std::max(worstSkyfield, std::fabs(saturn[k] - row[21]));
        EXPECT_NEAR(saturn[k], law, 0.002) << "Saturn at JD " << row[0];
        EXPECT_NEAR(saturn[k], row[21], 0.02) << "Saturn at JD " << row[0];
    }
    RecordProperty("worst_saturn_law", formatted(worstLaw));
    RecordProperty("worst_saturn_skyfield", formatted(worstSkyfield));
}

TEST_F(MagnitudeOnDE405, MoonLawsOnSkyfieldGeometry)
{
    std::vector<JD> dates;
    for (const auto& row : kSkyfieldMoon)
        dates.push_back(dateOf(row[0]));
    const std::vector<double> allen = magnitudes(dates, 301, {kAllen});
    const std::vector<double> liu = magnitudes(dates, 301, {kLiu});
    std::vector<double> angles, values;
    MagnitudeLiu2023::fillTable(angles, values);
    std::size_t compared = 0;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        const auto& row = kSkyfieldMoon[k];
        EXPECT_NEAR(allen[k], magnitude::moonAllen1976(row[2]), 0.001) << "Allen at JD " << row[0];
        if (row[2] < 3 || row[2] > 177)
            continue;
        ++compared;
        EXPECT_NEAR(liu[k], MagnitudeLiu2023::magnitudeOf(angles, values, magnitude::toAu(row[1]), row[2], row[3]),
                    0.001)
            << "Liu at JD " << row[0];
    }
    EXPECT_GT(compared, 180u);
}

} // namespace
} // namespace ambrix::test
