// The mutual events of the Galilean satellites of 2021 from the geocentre,
// the whole season about Jupiter's equinox (the reference finds its first
// event on 2021-01-03 and its last on 2021-11-07 between 2020-06 and 2022-03),
// on the Galilean SPK with DE405, against an independent Skyfield geometry on
// the same files (reference/make_skyfield_mutual.py): every event found once,
// greatest phase within 2 s, contacts within 5 s (the search's contacts are
// those of the whole Earth, a fraction of a second outside the geocentre's),
// the occultation drop within 0.002, the eclipse drop of the ring model within 0.01;
// and the magnitude change of every eclipse of the season the light its flux
// drop takes from the eclipsed satellite. No event of the season has its
// eclipsed (occulted) satellite in Jupiter's shadow at the greatest phase,
// between its entry and exit as the satellite-planet search finds them.
#include "../eclipsesupport.h"

#include "astro/satmutual/mutualeclipsesearch.h"
#include "astro/satmutual/mutualoccultationsearch.h"
#include "astro/satmutual/satmutualphenomenarecords.h"
#include "phenomena/satplanetphenomenaprediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

Observer geocentre() { return Observer(NaifIdBody(399), Frame(BCRF{})); }

// The engine, its models and the events of the season, found once for the tests below.
struct Season {
    std::unique_ptr<Ambrix> engine = makeGalileanEngine();
    AppliedModel models{engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT,
                                           "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                           "Aberration-ProperDirection-Relativity1", "Magnitude-Tabulixprovider"})};
    std::vector<SatMutualPhenomenaDescription> events;

    Season()
    {
        std::vector<std::array<NaifIdBody, 2>> pairs;
        for (int a = 501; a <= 504; ++a)
            for (int b = 501; b <= 504; ++b)
                if (a != b)
                    pairs.push_back({NaifIdBody(a), NaifIdBody(b)});
        events = engine->getSatMutualPhenomenaPrediction(ttJd(kStart), ttJd(kEnd), pairs, NaifIdBody(599),
                                                         geocentre(), ScalarQuantity<double, Second>(0.1, Second()),
                                                         models);
    }
};

const Season& season()
{
    static const Season s;
    return s;
}

// The flux of a satellite as the search's magnitude step takes it: 10^(-m / 2.5)
// of its apparent magnitude at the date, for the geocentre with the season's models.
double fluxOf(const Season& s, NaifIdBody body, const JulianDay<double, TT>& date)
{
    return std::pow(10.0, -s.engine->getAppMagnitude(date, Place(body), geocentre(), s.models) / 2.5);
}

TEST(MutualGalilean, EveryEventOfThe2021SeasonAgainstSkyfield)
{
    const auto& events = season().events;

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

// The spans (observer's JD TT) that a satellite spends in Jupiter's shadow
// over [t0, t1]: from each ECD to the next ECR as the satellite-planet search
// finds them (its eclipse rows: the eclipse equation sampled every 0.1 day,
// zeros to 0.01 s, observed at the satellite's light time), every one of
// them, before the events hidden behind the disc are cleared.
std::vector<std::pair<double, double>> shadowSpans(const Season& s, int satellite, double t0, double t1)
{
    using JD = JulianDay<double, TT>;
    const EqEvalPhPredSat evaluator(*s.engine, NaifIdBody(599), geocentre(), SatPlanetPhenomenaRequest::Minimal,
                                    s.models);
    const NaifIdBody body(satellite);
    const std::function<PredictionData(JD)> value = [&](JD t) { return evaluator.getEquation2(t, body); };
    const std::function<EqEvalPhPredSat::Description(JD, SatPlanetPhenomenaType, PredictionData)> convert =
        [&](JD t, SatPlanetPhenomenaType type, PredictionData) {
            return evaluator.getObservedTimeEquation2(t, body, type);
        };
    const std::function<double(PredictionData)> toFloat = [](PredictionData d) { return d.equationValue; };
    using L = std::less<double>;
    using G = std::greater<double>;
    const std::function<int(PredictionData, PredictionData)> entering = PredictionData::getCheckFunction<L, L, G>();
    const std::function<int(PredictionData, PredictionData)> leaving = PredictionData::getCheckFunction<L, G, L>();
    using Functions = SearchEventFunctions<double, SatPlanetPhenomenaType, PredictionData,
                                           EqEvalPhPredSat::Description, JD>;
    SearchPhenomenaPredictionSat search(ScalarQuantity<double, Day>(0.01 / 86400, Day()));
    const ScalarQuantity<double, Day> step(0.1, Day()), skip(0.0, Day());
    search.findSequential(SatPlanetPhenomenaType::ECD, ttJd(t0), ttJd(t1), step, skip,
                          Functions{value, convert, toFloat, entering});
    search.findSequential(SatPlanetPhenomenaType::ECR, ttJd(t0), ttJd(t1), step, skip,
                          Functions{value, convert, toFloat, leaving});
    search.sortResult();
    std::vector<std::pair<double, double>> spans;
    double entry = -std::numeric_limits<double>::infinity();
    for (const auto& d : search.results()) {
        if (d.type == SatPlanetPhenomenaType::ECD) {
            entry = jd(d.greatest.date);
        } else {
            EXPECT_FALSE(std::isnan(entry)) << satellite << ": two exits in a row at " << jd(d.greatest.date);
            spans.emplace_back(entry, jd(d.greatest.date));
            entry = std::nan("");
        }
    }
    if (!std::isnan(entry))
        spans.emplace_back(entry, std::numeric_limits<double>::infinity());
    return spans;
}

// No event of the season has its greatest phase inside a shadow span of its
// eclipsed (occulted) satellite (five did before the shadow was asked: Io
// eclipsing Callisto on 2021-03-09 and 03-26 and Ganymede on 06-01 and 06-08,
// Io occulting Ganymede on 03-21); events whose greatest phase lies just
// outside such a span stay (the nearest, 4 minutes from it).
TEST(MutualGalilean, NoEventOfASatelliteInJupitersShadow)
{
    const Season& s = season();
    std::map<int, std::vector<std::pair<double, double>>> spans;
    for (int satellite = 501; satellite <= 504; ++satellite) {
        spans[satellite] = shadowSpans(s, satellite, kStart - 1, kEnd + 1);
        EXPECT_GT(spans[satellite].size(), 20u) << satellite; // Callisto's period is 16.7 days
    }
    // The distance (days) of a date outside every span of the satellite to the nearest one; 0 inside one.
    const auto outside = [&](int satellite, double date) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& [entry, exit] : spans.at(satellite)) {
            if (date > entry && date < exit)
                return 0.0;
            nearest = std::min({nearest, std::abs(date - entry), std::abs(date - exit)});
        }
        return nearest;
    };
    double closest = std::numeric_limits<double>::infinity();
    for (const SatMutualPhenomenaDescription& e : s.events) {
        const double g = jd(e.greatest.date);
        const double margin = outside(e.eclipsedBody.getCode(), g);
        EXPECT_GT(margin, 0.0) << static_cast<int>(e.type) << " " << e.eclipsedBody << " by " << e.eclipsingBody
                               << " at " << std::fixed << g;
        closest = std::min(closest, margin);
    }
    EXPECT_LT(closest, 10.0 / 1440);
    RecordProperty("closestMinutes", std::to_string(closest * 1440));
}

// The change of the pair's magnitude at the greatest phase of an eclipse is
// the light that the row's flux drop D takes from the eclipsed satellite:
// 10^(-0.4 dm) = (F1 (1 - D) + F2) / (F1 + F2) = 1 - D F1 / (F1 + F2), F1 and F2
// the fluxes of the eclipsed and of the eclipsing satellite; so every eclipse
// that dims its satellite (the penumbral ones too) changes the magnitude.
TEST(MutualGalilean, EclipseMagnitudeChangeIsTheLightOfTheFluxDrop)
{
    const Season& s = season();
    double worst = 0;
    int eclipses = 0, penumbral = 0;
    for (const SatMutualPhenomenaDescription& e : s.events) {
        if (e.type != SatMutualPhenomenaType::Eclipse)
            continue;
        SCOPED_TRACE(::testing::Message() << std::fixed << e.eclipsedBody << " by " << e.eclipsingBody << " at "
                                          << jd(e.greatest.date) << " drop " << e.dropNormalizedFlux);
        ++eclipses;
        const double f1 = fluxOf(s, e.eclipsedBody, e.greatest.date);
        const double f2 = fluxOf(s, e.eclipsingBody, e.greatest.date);
        EXPECT_NEAR(e.begin.combinedMagnitude, -2.5 * std::log10(f1 + f2), 1e-12);
        const double residual =
            std::pow(10.0, -0.4 * e.deltaCombinedMagnitude) - (1 - e.dropNormalizedFlux * f1 / (f1 + f2));
        EXPECT_NEAR(residual, 0, 1e-9);
        worst = std::max(worst, std::abs(residual));
        if (e.dropNormalizedFlux > 0) {
            EXPECT_GT(e.deltaCombinedMagnitude, 0.0);
            if (e.subType == SatMutualPhenomenaSubType::Penumbral)
                ++penumbral;
        }
    }
    EXPECT_GT(eclipses, 100);
    EXPECT_GT(penumbral, 0);
    RecordProperty("eclipses", std::to_string(eclipses));
    RecordProperty("penumbral", std::to_string(penumbral));
    RecordProperty("worstResidual", std::to_string(worst));
}

// The magnitude step on its own: an eclipse takes k = 1 - its drop, whatever
// the shadow at the date (here none, so the umbral disc alone would give no
// change); an occultation keeps the uncovered part of the apparent disc.
TEST(MutualGalilean, MagnitudeStepOfAGivenDrop)
{
    const Season& s = season();
    const ScalarQuantity<double, Second> precision(0.1, Second());
    const MutualEclipseSearch eclipse(*s.engine, NaifIdBody(599), NaifIdBody(503), NaifIdBody(501), geocentre(),
                                      precision, s.models);
    const JulianDay<double, TT> date = ttJd(2459300.3);
    const double f1 = fluxOf(s, NaifIdBody(503), date), f2 = fluxOf(s, NaifIdBody(501), date);
    for (const auto subType : {SatMutualPhenomenaSubType::Penumbral, SatMutualPhenomenaSubType::Partial}) {
        for (const double drop : {0.0, 0.004, 0.25, 1.0}) {
            SatMutualPhenomenaDescription d;
            d.type = SatMutualPhenomenaType::Eclipse;
            d.subType = subType;
            d.greatest.date = date;
            d.greatest.geometryDate = date;
            d.dropNormalizedFlux = drop;
            eclipse.computeMagnitudes(d);
            EXPECT_NEAR(d.deltaCombinedMagnitude, -2.5 * std::log10(1 - drop * f1 / (f1 + f2)), 1e-12) << drop;
            EXPECT_EQ(d.deltaCombinedMagnitude > 0, drop > 0) << drop;
            EXPECT_EQ(d.begin.combinedMagnitude, d.end.combinedMagnitude);
        }
    }
    // The discs of Ganymede and Io apart at that date: k = 1 and no change, whatever the drop says.
    const MutualOccultationSearch occultation(*s.engine, NaifIdBody(599), NaifIdBody(503), NaifIdBody(501),
                                              geocentre(), precision, s.models);
    SatMutualPhenomenaDescription d;
    d.type = SatMutualPhenomenaType::Occultation;
    d.subType = SatMutualPhenomenaSubType::Partial;
    d.greatest.date = date;
    d.greatest.geometryDate = date;
    d.dropNormalizedFlux = 0.25;
    const auto [separation, covering, covered] = occultation.getDistances(d.greatest);
    ASSERT_GT(separation, covering + covered);
    occultation.computeMagnitudes(d);
    EXPECT_NEAR(d.deltaCombinedMagnitude, 0.0, 1e-12);
}

} // namespace
} // namespace ambrix::test
