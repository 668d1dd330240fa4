// The phenomena of the four Galilean satellites seen from the Earth's centre,
// 2020-2024, on DE405 and the Galilean SPK, against the ray-geometry script
// of reference/ (jplephem on the same files, pck00010's ellipsoid and pole,
// light time per body, hidden events left out).
#include "../../engine/positions/positionsupport.h"
#include "galileanreference.h"

#include "phenomena/satplanetphenomenaprediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using JD = JulianDay<double, TT>;

std::unique_ptr<Ambrix> galileanEngine()
{
    return makeEngine(true, kApparentCorrections + kOrientationCollection, {},
                      {sharedDataPath("ephemeris/jup_galilean_1959_2060.bsp")});
}

AppliedModel galileanModels(const Ambrix& engine)
{
    return AppliedModel(
        engine.getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton"}));
}

TEST(SatPlanetGalilean, FiveYearsAgainstRayGeometry)
{
    const std::vector<GalileanReferenceEvent> reference = readGalileanPhenomena();
    ASSERT_GT(reference.size(), 10000u);
    const std::unique_ptr<Ambrix> engine = galileanEngine();
    const AppliedModel models = galileanModels(*engine);
    const auto found = engine->getSatPlanetPhenomenaPrediction(
        JD(2458849.5, 0.0), JD(2460676.5, 0.0), {501, 502, 503, 504}, 599, Observer(NaifIdBody(399), Frame(BCRF{})),
        SatPlanetPhenomenaRequest::Minimal, ScalarQuantity<double, Second>(0.01, Second()), models);
    // Per satellite and code, both lists in date order.
    std::map<std::pair<int, std::string>, std::vector<double>> wanted, got;
    for (const GalileanReferenceEvent& e : reference)
        wanted[{e.satellite, e.code}].push_back(e.whole + e.fraction);
    for (const auto& d : found)
        got[{d.satellite.getCode(), getSatPlanetPhenomenaCode(d.type)}].push_back(d.greatest.date.date1() +
                                                                                  d.greatest.date.date2());
    EXPECT_EQ(found.size(), reference.size());
    double worst = 0;
    for (const auto& [key, dates] : wanted) {
        const std::vector<double>& mine = got[key];
        ASSERT_EQ(mine.size(), dates.size()) << key.first << " " << key.second;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const double seconds = std::abs(mine[i] - dates[i]) * 86400;
            worst = std::max(worst, seconds);
            EXPECT_LT(seconds, 2.0) << key.first << " " << key.second << " " << i;
        }
    }
    RecordProperty("worstSeconds", std::to_string(worst));
    std::printf("worst difference %.3f s over %zu phenomena\n", worst, found.size());
}

} // namespace
} // namespace ambrix::test

namespace ambrix::test {
namespace {

// Phobos and Mars on mar097.bsp from the Earth's centre: the shadow tangency
// T(U, S) changes sign twice and the line-of-sight tangency T(O, S) once in
// the file's window; their zeros, turned into observed dates, against the
// jplephem script of reference/ (the same geometry by distances of lines).
TEST(SatPlanetPhobos, TangencyZerosOnTheMar097Window)
{
    std::vector<std::pair<std::string, double>> reference;
    {
        std::ifstream in(std::string(AMBRIX_SOURCE_DIR) + "/tests/phenomena/satellites/reference/phobos_tangency.txt");
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') {
                std::istringstream fields(line);
                std::string kind;
                double jd = 0;
                fields >> kind >> jd;
                reference.emplace_back(kind, jd);
            }
    }
    ASSERT_EQ(reference.size(), 3u);
    const std::unique_ptr<Ambrix> engine = makeEngine(true, kApparentCorrections + kOrientationCollection, {},
                                                      {sharedDataPath("spice/mar097.bsp")});
    const AppliedModel models = galileanModels(*engine);
    const EqEvalPhPredSat evaluator(*engine, 499, Observer(NaifIdBody(399), Frame(BCRF{})),
                                    SatPlanetPhenomenaRequest::Minimal, models);
    const auto shadow = [&](const JD& t) {
        const auto set = evaluator.getShadowPos(t, 401);
        return evaluator.getEllipsoid().tangency(set[1], set[0]);
    };
    const auto transit = [&](const JD& t) {
        const auto set = evaluator.getTransitPos(t, 401);
        return evaluator.getEllipsoid().tangency(set[2], set[0]);
    };
    // Zeros every 10 s over the dates whose light paths stay in the file.
    const auto zeros = [](const std::function<double(const JD&)>& f) {
        std::vector<JD> out;
        const ScalarQuantity<double, Second> step(10.0, Second());
        JD t(2459355.0, 0.142);
        double v = f(t);
        while (t < JD(2459355.0, 0.240)) {
            const JD next = t + step;
            const double w = f(next);
            if ((v < 0) != (w < 0)) {
                JD lo = t, hi = next;
                for (int i = 0; i < 40; ++i) {
                    const JD mid = lo + ScalarQuantity<double, Day>((hi - lo).data() / 2, Day());
                    ((f(mid) < 0) == (v < 0) ? lo : hi) = mid;
                }
                out.push_back(lo);
            }
            t = next;
            v = w;
        }
        return out;
    };
    const std::vector<JD> shadowZeros = zeros(shadow);
    const std::vector<JD> transitZeros = zeros(transit);
    ASSERT_EQ(shadowZeros.size(), 2u);
    ASSERT_EQ(transitZeros.size(), 1u);
    const auto seconds = [](const JD& a, double b) { return ((a.date1() - b) + a.date2()) * 86400; };
    for (std::size_t i = 0; i < 2; ++i) {
        const JD seen = evaluator.getObservedTimeShadowEquation4(shadowZeros[i], 401, SatPlanetPhenomenaType::SHI)
                            .greatest.date;
        EXPECT_NEAR(seconds(seen, reference[i].second), 0.0, 1.0) << i;
    }
    const JD seen =
        evaluator.getObservedTimeEquation3(transitZeros[0], 401, SatPlanetPhenomenaType::TRE).greatest.date;
    EXPECT_NEAR(seconds(seen, reference[2].second), 0.0, 1.0);
}

} // namespace
} // namespace ambrix::test
