// The satellite-planet prediction on the analytic system of
// satellitefixture.h: every phenomenon at the date that plain ray geometry
// gives, the light time where each kind places it, the contact half-duration,
// the levels of detail and the threads.
#include "phenomena/satplanetphenomenaprediction.h"

#include "budgetscope.h"
#include "exceptiontext.h"
#include "satellitefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ambrix::test {
namespace {

using T = SatPlanetPhenomenaType;
using JD = JulianDay<double, TT>;
using Descriptions = std::vector<SatPlanetPhenomenaDescription<JD>>;

const Observer kGeocentre(NaifIdBody(399), Frame(BCRF{}));
constexpr double kStart = 2451545.0; // TT
constexpr double kSpanDays = 4.0;

double whole(const JD& t) { return t.date1() + t.date2(); }

Descriptions predict(CircularEngine& e, const std::vector<NaifIdBody>& satellites, SatPlanetPhenomenaRequest request,
                     double spanDays = kSpanDays)
{
    return e.engine->getSatPlanetPhenomenaPrediction(JD(kStart, 0.0), JD(kStart, spanDays), satellites, 599,
                                                     kGeocentre, request, ScalarQuantity<double, Second>(0.001, Second()),
                                                     e.models);
}

// The geometric phenomena of the satellites observed in [start, start + span] (TT), sorted.
std::vector<std::pair<T, double>> expected(const CircularEngine& e, const std::vector<int>& satellites,
                                           double spanDays = kSpanDays)
{
    std::vector<std::pair<T, double>> out;
    for (int s : satellites)
        for (const GeometricEvent& g : geometricPhenomena(*e.system, s, kStart - 0.5, kStart + spanDays + 0.5)) {
            const double tt = e.toTt(g.observedTdb);
            if (tt >= kStart && tt <= kStart + spanDays)
                out.emplace_back(g.type, tt);
        }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

void expectSamePhenomena(const Descriptions& found, const std::vector<std::pair<T, double>>& wanted, double seconds)
{
    ASSERT_EQ(found.size(), wanted.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].type, wanted[i].first) << i;
        EXPECT_NEAR(whole(found[i].greatest.date), wanted[i].second, seconds / 86400)
            << i << " " << getSatPlanetPhenomenaCode(found[i].type);
    }
}

// Two observers, 25 and 60 degrees from the Sun's direction (phase angles
// below 90 degrees, as for an outer planet seen from the Earth): eclipses and
// occultations apart; transits enter the lit disc at its limb (tangency form)
// and leave it at the terminator (limb-plane form); shadows enter the visible
// disc at the limb seen from the observer (limb-plane form) and leave the
// planet where the Sun's rays graze it (tangency form).
TEST(SatPlanetAnalytic, EveryKindAtItsGeometricDate)
{
    struct Case {
        const char* name;
        V3 observer;
    };
    for (const Case& c : {Case{"60 degrees", {-3.15e8, -5.4559e8, 0}}, Case{"25 degrees", {-5.70974e8, -2.66249e8, 0}}}) {
        SCOPED_TRACE(c.name);
        CircularEngine e;
        e.system->observer = c.observer;
        const Descriptions found = predict(e, {501, 502}, SatPlanetPhenomenaRequest::Minimal);
        const auto wanted = expected(e, {501, 502});
        std::vector<int> kinds(8, 0);
        for (const auto& w : wanted)
            ++kinds[static_cast<std::size_t>(w.first)];
        for (int k = 0; k < 8; ++k)
            EXPECT_GT(kinds[static_cast<std::size_t>(k)], 0) << "fixture lacks kind " << k;
        expectSamePhenomena(found, wanted, 0.01);
        for (const auto& d : found) {
            EXPECT_EQ(d.planet.getCode(), 599);
            EXPECT_FALSE(d.begin.date.isFinite());
            EXPECT_FALSE(d.end.date.isFinite());
            EXPECT_TRUE(std::isnan(d.duration.data()));
            EXPECT_TRUE(std::isnan(d.deltaCombinedMagnitude));
            EXPECT_FALSE(d.greatest.visibility);
        }
    }
}

// The observer close to the Sun's direction: eclipses and occultations
// overlap and the removal keeps only what can be seen.
TEST(SatPlanetAnalytic, HiddenEventsRemovedWhenEclipseAndOccultationOverlap)
{
    CircularEngine e;
    e.system->observer = {-6.2e8, -0.6e8, 0};
    const Descriptions found = predict(e, {501}, SatPlanetPhenomenaRequest::Minimal);
    // Seen from near the Sun, Io disappears in the shadow and reappears from
    // behind the disc: only ECD and OCR of each passage behind the planet.
    std::vector<std::pair<T, double>> visible;
    for (const auto& w : expected(e, {501}))
        if (w.first != T::ECR && w.first != T::OCD)
            visible.push_back(w);
    expectSamePhenomena(found, visible, 0.01);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const auto& d) { return d.type == T::OCR; }));
}

// Seen from near the Sun, a passage behind the planet gives ECD, then OCD and
// ECR (both hidden), then OCR. A span holding only the hidden OCD, its ECD a
// few minutes before the span (inside the search margin): the ECD found in the
// margin hides the OCD and is dropped itself, so nothing is returned; taken
// alone the OCD would start the removal with no eclipse and stay. Opened
// before the ECD, the same span returns the ECD alone.
TEST(SatPlanetAnalytic, MarginEventsTakePartInTheRemovalAndAreDropped)
{
    CircularEngine e;
    e.system->observer = {-6.2e8, -0.6e8, 0};
    std::vector<std::pair<T, double>> passage;
    for (const GeometricEvent& g : geometricPhenomena(*e.system, 501, kStart, kStart + 3.0))
        passage.emplace_back(g.type, e.toTt(g.observedTdb));
    std::sort(passage.begin(), passage.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto ecd = std::find_if(passage.begin(), passage.end(),
                                  [](const auto& p) { return p.first == T::ECD && p.second > kStart + 0.5; });
    ASSERT_NE(ecd, passage.end());
    ASSERT_GE(passage.end() - ecd, 4);
    ASSERT_EQ(ecd[1].first, T::OCD);
    ASSERT_EQ(ecd[2].first, T::ECR);
    ASSERT_EQ(ecd[3].first, T::OCR);
    const double ecdDate = ecd[0].second, ocdDate = ecd[1].second, ecrDate = ecd[2].second;
    // The OCD comes 20 to 60 minutes after the ECD: well inside the margin of some three hours.
    ASSERT_GT((ocdDate - ecdDate) * 1440, 20.0);
    ASSERT_LT((ocdDate - ecdDate) * 1440, 60.0);
    const double to = 0.5 * (ocdDate + ecrDate);
    const auto between = [&](double from) {
        return e.engine->getSatPlanetPhenomenaPrediction(JD(from, 0.0), JD(to, 0.0), {501}, 599, kGeocentre,
                                                         SatPlanetPhenomenaRequest::Minimal,
                                                         ScalarQuantity<double, Second>(0.001, Second()), e.models);
    };
    EXPECT_TRUE(between(0.5 * (ecdDate + ocdDate)).empty());
    const Descriptions opened = between(ecdDate - 10.0 / 1440);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, T::ECD);
    EXPECT_NEAR(whole(opened[0].greatest.date), ecdDate, 0.01 / 86400);
}

// Without an ephemeris provider the evaluator cannot take the planet's radii,
// and the prediction fails before any search, with the data manager's message.
TEST(SatPlanetAnalytic, NoProviderFailsWithTheDataManagersMessage)
{
    Ambrix engine;
    engine.loadConfig(readerOf(std::string(R"({"data": {},
        "Aberration-LightTime-Newton": {"maxIteration": 6, "tolerance": 1E-20},
        "TimeScale-GeocentricTTmTDB-SOFA": {}, "OrientationBody-Tabulixprovider": {}})")));
    const AppliedModel models(engine.getModels(
        {"Aberration-LightTime-Newton", "TimeScale-GeocentricTTmTDB-SOFA", "OrientationBody-Tabulixprovider"}));
    const std::string message = "No available provider  (DataManager::getProvider)";
    EXPECT_EQ(errorOf([&] { EqEvalPhPredSat(engine, 599, kGeocentre, SatPlanetPhenomenaRequest::Minimal, models); }),
              message);
    EXPECT_EQ(errorOf([&] {
                  engine.getSatPlanetPhenomenaPrediction(JD(kStart, 0.0), JD(kStart, 1.0), {501}, 599, kGeocentre,
                                                         SatPlanetPhenomenaRequest::Minimal,
                                                         ScalarQuantity<double, Second>(0.001, Second()), models);
              }),
              message);
}

// |Tq| is the satellite's radius over the speed at which its centre crosses
// the shadow's edge; NaN with the Sun above the pole; "map::at" past SHE.
TEST(SatPlanetAnalytic, ContactHalfDurationIsRadiusOverCrossingSpeed)
{
    CircularEngine e;
    const EqEvalPhPredSat evaluator(*e.engine, 599, kGeocentre, SatPlanetPhenomenaRequest::DetailedContact, e.models);
    const CircularOrbit io = e.system->satellites.at(501);
    // The first eclipse disappearance at the satellite (TDB), by geometry.
    double zero = 0;
    for (const GeometricEvent& g : geometricPhenomena(*e.system, 501, kStart, kStart + 2))
        if (g.type == T::ECD) {
            zero = g.observedTdb - norm3(sub3(e.system->at(501, g.observedTdb), e.system->observer)) / kLight / 86400;
            break;
        }
    ASSERT_GT(zero, 0);
    // The Sun lies on the x axis: the shadow's edge runs along x, crossed at dy/dt.
    const double angle = io.phase + 2 * M_PI * (zero - kEpochTdb) / io.period;
    const double vy = io.radius * (2 * M_PI / (io.period * 86400)) * std::cos(angle);
    const double tq = evaluator.getEquationLieskeTq(JulianDay<double, TDB>(zero, 0.0), 501, T::ECD).data();
    EXPECT_NEAR(std::abs(tq), io.bodySize / std::abs(vy), 1e-3 * io.bodySize / std::abs(vy));
    EXPECT_EQ(messageOf<std::out_of_range>([&] {
                  evaluator.getEquationLieskeTq(JulianDay<double, TDB>(zero, 0.0), 501, static_cast<T>(8));
              }),
              "map::at");
    // A source above the pole leaves the crossing direction undefined.
    e.system->sun = {0, 0, 7.8e8};
    EXPECT_TRUE(std::isnan(evaluator.getEquationLieskeTq(JulianDay<double, TDB>(zero, 0.0), 501, T::ECD).data()));
}

// The detailed level: contacts symmetric about the zero by |Tq|, each placed
// by the same light time as the observed instant; the duration, the
// magnitude drop for the kinds 0 to 3 only, and the three events filled.
TEST(SatPlanetAnalytic, DetailedContactsAroundTheObservedInstant)
{
    CircularEngine e;
    const Descriptions minimal = predict(e, {501}, SatPlanetPhenomenaRequest::Minimal, 2.0);
    const Descriptions detailed = predict(e, {501}, SatPlanetPhenomenaRequest::DetailedContact, 2.0);
    ASSERT_EQ(detailed.size(), minimal.size());
    ASSERT_FALSE(detailed.empty());
    const double radius = e.system->planetRadius;
    for (std::size_t i = 0; i < detailed.size(); ++i) {
        const auto& d = detailed[i];
        SCOPED_TRACE(getSatPlanetPhenomenaCode(d.type));
        EXPECT_EQ(d.greatest.date, minimal[i].greatest.date);
        EXPECT_LT(d.begin.date, d.greatest.date);
        EXPECT_LT(d.greatest.date, d.end.date);
        const double minutes = (whole(d.end.date) - whole(d.begin.date)) * 1440;
        EXPECT_NEAR(d.duration.data(), minutes, 1e-6);
        // A few minutes for Io's 1822 km at 17 km/s across an edge.
        EXPECT_GT(d.duration.data(), 2.0);
        EXPECT_LT(d.duration.data(), 30.0);
        for (const auto* ev : {&d.begin, &d.greatest, &d.end}) {
            EXPECT_TRUE(ev->visibility);
            EXPECT_TRUE(std::isfinite(ev->combinedMagnitude));
            EXPECT_TRUE(std::isfinite(ev->planePosition.cvalue<0>()));
            // At a contact the satellite's centre is near the disc's edge
            // (or, for shadows and eclipses, somewhere off the disc's centre).
            EXPECT_GT(ev->distanceLimbRadiusPlanet, -1.0);
            EXPECT_NEAR(ev->distanceLimbAngle.data() / ev->distanceLimbRadiusPlanet,
                        std::asin(radius / norm3(e.system->observer)), 1e-6 * std::asin(radius / norm3(e.system->observer)));
        }
        if (isSatelliteHidden(d.type))
            EXPECT_EQ(d.deltaCombinedMagnitude, d.begin.combinedMagnitude);
        else
            EXPECT_TRUE(std::isnan(d.deltaCombinedMagnitude));
        // Occultations and transit ingress at the disc's limb; transit egress
        // at the terminator, cos(60 degrees) radii from the centre.
        if (d.type == T::OCD || d.type == T::OCR || d.type == T::TRI) {
            EXPECT_NEAR(d.greatest.distanceLimbRadiusPlanet, 0.0, 1e-3);
        } else if (d.type == T::TRE) {
            EXPECT_NEAR(d.greatest.distanceLimbRadiusPlanet, -0.5, 1e-3);
        }
    }
}

// The conversions of one zero date: eclipses add the light time from the
// satellite, shadows that from the planet, occultations and transits nothing.
TEST(SatPlanetAnalytic, LightTimeOfEachConversion)
{
    CircularEngine e;
    const EqEvalPhPredSat evaluator(*e.engine, 599, kGeocentre, SatPlanetPhenomenaRequest::Minimal, e.models);
    const JD t(kStart, 0.25);
    const double fromSatellite = norm3(sub3(e.system->at(501, whole(t)), e.system->observer)) / kLight / 86400;
    const double fromPlanet = norm3(e.system->observer) / kLight / 86400;
    EXPECT_NEAR(whole(evaluator.getObservedTimeEquation2(t, 501, T::ECD).greatest.date), whole(t) + fromSatellite,
                1e-3 / 86400);
    EXPECT_NEAR(whole(evaluator.getObservedTimeShadowEquation4(t, 501, T::SHI).greatest.date), whole(t) + fromPlanet,
                1e-3 / 86400);
    EXPECT_EQ(evaluator.getObservedTimeEquation3(t, 501, T::OCD).greatest.date, t);
    EXPECT_EQ(evaluator.getObservedTimeEquation3(t, 501, T::TRE).greatest.date, t);
}

// The light times take the observer's place in BCRF whatever its frame, so a
// geocentric observer in GCRF sees the same phenomena.
TEST(SatPlanetAnalytic, ObserverFrameDoesNotChangeThePhenomena)
{
    CircularEngine e;
    const auto bcrf = predict(e, {501}, SatPlanetPhenomenaRequest::Minimal, 2.0);
    const auto gcrf = e.engine->getSatPlanetPhenomenaPrediction(
        JD(kStart, 0.0), JD(kStart, 2.0), {501}, 599, Observer(NaifIdBody(399), Frame(GCRF{})),
        SatPlanetPhenomenaRequest::Minimal, ScalarQuantity<double, Second>(0.001, Second()), e.models);
    ASSERT_EQ(gcrf.size(), bcrf.size());
    for (std::size_t i = 0; i < bcrf.size(); ++i) {
        EXPECT_EQ(gcrf[i].type, bcrf[i].type);
        EXPECT_EQ(gcrf[i].greatest.date, bcrf[i].greatest.date);
    }
}

TEST(SatPlanetAnalytic, EmptySatelliteListGivesNothing)
{
    CircularEngine e;
    EXPECT_TRUE(predict(e, {}, SatPlanetPhenomenaRequest::Minimal).empty());
}

// The same phenomena to the last bit with the switch off and on, for every
// budget, with one satellite and with several.
TEST(SatPlanetAnalytic, SameResultOnThreads)
{
    CircularEngine sequential(false);
    for (const std::vector<NaifIdBody>& satellites : {std::vector<NaifIdBody>{501}, std::vector<NaifIdBody>{501, 502}}) {
        const Descriptions reference = predict(sequential, satellites, SatPlanetPhenomenaRequest::Minimal);
        ASSERT_FALSE(reference.empty());
        for (int budget : {1, 2, 16}) {
            const testing::BudgetScope scope(budget);
            CircularEngine parallel(true);
            const Descriptions found = predict(parallel, satellites, SatPlanetPhenomenaRequest::Minimal);
            ASSERT_EQ(found.size(), reference.size()) << budget;
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].type, reference[i].type) << budget << " " << i;
                EXPECT_EQ(found[i].satellite.getCode(), reference[i].satellite.getCode()) << budget << " " << i;
                EXPECT_EQ(found[i].greatest.date, reference[i].greatest.date) << budget << " " << i;
            }
        }
    }
}

// A position failing at one date of one block of one satellite: the failure
// comes out once, after every thread was joined, and the budget is back.
TEST(SatPlanetAnalytic, FailureInOneBlockRethrownAfterTheJoins)
{
    for (int budget : {1, 16}) {
        const testing::BudgetScope scope(budget);
        CircularEngine e(true);
        e.system->failingBody = 502;
        e.system->failFrom = kStart + 2.0;
        e.system->failTo = kStart + 2.2;
        const std::int32_t before = execution::getConcurrency();
        EXPECT_EQ(errorOf([&] { predict(e, {501, 502}, SatPlanetPhenomenaRequest::Minimal); }),
                  "circular system: no position")
            << budget;
        EXPECT_EQ(execution::getConcurrency(), before) << budget;
    }
}

TEST(SatPlanetAnalytic, MissingModelsFailBeforeAnySearch)
{
    CircularEngine e;
    const AppliedModel noLightTime(e.engine->getModels({"TimeScale-GeocentricTTmTDB-SOFA", "OrientationBody-Tabulixprovider"}));
    EXPECT_EQ(errorOf([&] {
                  e.engine->getSatPlanetPhenomenaPrediction(JD(kStart, 0.0), JD(kStart, 1.0), {501}, 599, kGeocentre,
                                                            SatPlanetPhenomenaRequest::Minimal,
                                                            ScalarQuantity<double, Second>(0.001, Second()), noLightTime);
              }),
              "A Aberration-LightTime model should be provided.");
    const AppliedModel noOrientation(e.engine->getModels({"Aberration-LightTime-Newton", "TimeScale-GeocentricTTmTDB-SOFA"}));
    EXPECT_EQ(errorOf([&] {
                  e.engine->getSatPlanetPhenomenaPrediction(JD(kStart, 0.0), JD(kStart, 1.0), {501}, 599, kGeocentre,
                                                            SatPlanetPhenomenaRequest::Minimal,
                                                            ScalarQuantity<double, Second>(0.001, Second()), noOrientation);
              }),
              "A OrientationBody model should be provided.");
}

} // namespace
} // namespace ambrix::test
