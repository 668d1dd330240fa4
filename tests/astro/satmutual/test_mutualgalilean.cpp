// The mutual events of the Galilean satellites of 2021 from the geocentre,
// the whole season about Jupiter's equinox (the reference finds its first
// event on 2021-01-03 and its last on 2021-11-07 between 2020-06 and 2022-03),
// on the Galilean SPK with DE405, against an independent Skyfield geometry on
// the same files (reference/make_skyfield_mutual.py): every event found once,
// greatest phase within 2 s, contacts within 5 s (the search's contacts are
// those of the whole Earth, a fraction of a second outside the geocentre's),
// the occultation drop within 0.002, the eclipse drop of the ring model within 0.01.
#include "../eclipsesupport.h"

#include "astro/satmutual/satmutualphenomenarecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ambrix::test {
namespace {

struct Reference {
    int type, eclipsed, eclipsing;
    double greatest, begin, end, drop;
};
const Reference kReference[] = {
#include "reference/skyfield_mutual.inc"
};

// The span of the reference (JD TT); events within a tenth of a day of its
// ends may be cut differently by the two searches and are not compared.
constexpr double kStart = 2459215.5, kEnd = 2459580.5;
bool inner(double jd) { return jd > kStart + 0.1 && jd < kEnd - 0.1; }

std::unique_ptr<Ambrix> makeGalileanEngine()
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText(
        "{" +
        dataSection(true, {sharedDataPath("ephemeris/jup_galilean_1959_2060.bsp"),
                           std::string(AMBRIX_SOURCE_DIR) + "/data/spice/galilean_photometry.tpc"}) +
        R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Magnitude-Tabulixprovider": {"equationH": [], "equationMeanOpposition": ["BODY{id}_MAG_MO"],
                                      "equationSumTerms": [], "equationHG": []})" +
        kApparentCorrections + kOrientationCollection + "}"));
    return engine;
}

double jd(const JulianDay<double, TT>& t) { return t.date1() + t.date2(); }

TEST(MutualGalilean, EveryEventOfThe2021SeasonAgainstSkyfield)
{
    const auto engine = makeGalileanEngine();
    const AppliedModel models(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT,
                                                 "Aberration-LightTime-Newton",
                                                 "Aberration-LightDeflection-Relativity1",
                                                 "Aberration-ProperDirection-Relativity1",
                                                 "Magnitude-Tabulixprovider"}));
    std::vector<std::array<NaifIdBody, 2>> pairs;
    for (int a = 501; a <= 504; ++a)
        for (int b = 501; b <= 504; ++b)
            if (a != b)
                pairs.push_back({NaifIdBody(a), NaifIdBody(b)});
    const auto events = engine->getSatMutualPhenomenaPrediction(
        ttJd(kStart), ttJd(kEnd), pairs, NaifIdBody(599), Observer(NaifIdBody(399), Frame(BCRF{})),
        ScalarQuantity<double, Second>(0.1, Second()), models);

    std::vector<int> matched(events.size(), 0);
    double worstGreatest = 0, worstContact = 0, worstOccultationDrop = 0, worstEclipseDrop = 0;
    int compared = 0;
    for (const Reference& r : kReference) {
        if (!inner(r.greatest))
            continue;
        SCOPED_TRACE(::testing::Message() << std::fixed << r.type << " " << r.eclipsed << " by " << r.eclipsing
                                          << " at " << r.greatest);
        int found = 0;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const SatMutualPhenomenaDescription& e = events[i];
            if (static_cast<int>(e.type) != r.type || e.eclipsedBody.getCode() != r.eclipsed ||
                e.eclipsingBody.getCode() != r.eclipsing || std::abs(jd(e.greatest.date) - r.greatest) > 0.01)
                continue;
            ++found;
            ++matched[i];
            const double sg = e.greatest.planePosition.cvalue<0>();
            EXPECT_NEAR(jd(e.greatest.date), r.greatest, 2.0 / 86400) << "separation at the greatest phase " << sg;
            EXPECT_NEAR(jd(e.begin.date), r.begin, 5.0 / 86400);
            EXPECT_NEAR(jd(e.end.date), r.end, 5.0 / 86400);
            EXPECT_NEAR(e.dropNormalizedFlux, r.drop, r.type == 1 ? 0.002 : 0.01);
            ++compared;
            worstGreatest = std::max(worstGreatest, 86400 * std::abs(jd(e.greatest.date) - r.greatest));
            worstContact = std::max({worstContact, 86400 * std::abs(jd(e.begin.date) - r.begin),
                                     86400 * std::abs(jd(e.end.date) - r.end)});
            double& worstDrop = r.type == 1 ? worstOccultationDrop : worstEclipseDrop;
            worstDrop = std::max(worstDrop, std::abs(e.dropNormalizedFlux - r.drop));
            EXPECT_TRUE(std::isfinite(e.greatest.combinedMagnitude));
            EXPECT_GE(e.deltaCombinedMagnitude, 0.0);
        }
        EXPECT_EQ(found, 1);
    }
    RecordProperty("compared", std::to_string(compared));
    RecordProperty("worstGreatestSeconds", std::to_string(worstGreatest));
    RecordProperty("worstContactSeconds", std::to_string(worstContact));
    RecordProperty("worstOccultationDrop", std::to_string(worstOccultationDrop));
    RecordProperty("worstEclipseDrop", std::to_string(worstEclipseDrop));
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (inner(jd(events[i].greatest.date))) {
            EXPECT_EQ(matched[i], 1) << "not in the reference: " << static_cast<int>(events[i].type) << " "
                                     << events[i].eclipsedBody << " by " << events[i].eclipsingBody << " at "
                                     << std::fixed << jd(events[i].greatest.date);
        }
    }
}

} // namespace
} // namespace ambrix::test
