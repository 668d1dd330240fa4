// The mutual-event searches on the analytic fixture: greatest phases and
// contacts against the fixture's own geometry (roots found here by
// bisection), the two time lines, begin and end, the removal of an event
// hidden by the planet or whose eclipsed (occulted) satellite lies in the
// planet's shadow, the light curve, the magnitudes without a magnitude
// law and the constructor's failures.
#include "mutualfixture.h"

#include "astro/satmutual/mutualeclipsesearch.h"
#include "astro/satmutual/mutualoccultationsearch.h"
#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace ambrix::test {
namespace {

using namespace mutualfixture;

using Sub = SatMutualPhenomenaSubType;
using Type = SatMutualPhenomenaType;
constexpr double kSecond = 1.0 / 86400;
const ScalarQuantity<double, Second> kPrecision(0.01, Second());

// The root of f in [a, b] (f(a) and f(b) of opposite signs), to 1e-7 s.
double bisect(const std::function<double(double)>& f, double a, double b)
{
    double fa = f(a);
    for (int i = 0; i < 200 && (b - a) > 1e-12; ++i) {
        const double c = 0.5 * (a + b);
        const double fc = f(c);
        if ((fc < 0) == (fa < 0)) {
            a = c;
            fa = fc;
        } else {
            b = c;
        }
    }
    return 0.5 * (a + b);
}

// The shadow that body A casts from source S on the plane through target B,
// in km: the distance m of B's centre from the axis S - A, and the penumbral
// and umbral radii on that plane; S and A seen from B with light time; off
// the vector from the axis to B's centre.
struct ShadowAtB {
    double m, l1, l2;
    Vec off;
};
ShadowAtB shadowAt(const MutualFixtureGeometry& g, int eclipsed, int eclipsing, double jd, int source = 10)
{
    const Vec b = g.at(eclipsed, jd);
    const auto seen = [&](int body) {
        double tau = 0;
        for (int i = 0; i < 4; ++i)
            tau = norm(sub(g.at(body, jd - tau), b)) / kSpeedOfLight / 86400;
        return g.at(body, jd - tau);
    };
    const Vec s = seen(source), a = seen(eclipsing);
    const double rs = MutualFixtureProvider::radiusOf(source);
    const Vec as = sub(a, s);
    const double d = norm(as);
    const Vec u{as[0] / d, as[1] / d, as[2] / d};
    const Vec ab = sub(b, a);
    const double z = dot(ab, u);
    const Vec off{ab[0] - z * u[0], ab[1] - z * u[1], ab[2] - z * u[2]};
    const double ra = MutualFixtureProvider::radiusOf(eclipsing);
    const double sin1 = (rs + ra) / d, sin2 = (rs - ra) / d;
    const double tan1 = sin1 / std::sqrt(1 - sin1 * sin1), tan2 = -sin2 / std::sqrt(1 - sin2 * sin2);
    return {norm(off), (ra / sin1 + z) * tan1, (z - ra / sin2) * tan2, off};
}

// The light time (days) from body at jd to the fixed observer.
double lightTimeToObserver(const MutualFixtureGeometry& g, int body, double jd)
{
    return norm(sub(g.at(kObserverBody, jd), g.at(body, jd))) / kSpeedOfLight / 86400;
}

// The angle between two bodies seen by the observer at the observer's date jd.
double separationSeen(const MutualFixtureGeometry& g, int first, int second, double jd)
{
    const auto seen = [&](int body) {
        double tau = 0;
        for (int i = 0; i < 4; ++i)
            tau = norm(sub(g.at(body, jd - tau), g.at(kObserverBody, jd))) / kSpeedOfLight / 86400;
        return sub(g.at(body, jd - tau), g.at(kObserverBody, jd));
    };
    const Vec p = seen(first), q = seen(second);
    return std::acos(std::clamp(dot(p, q) / (norm(p) * norm(q)), -1.0, 1.0));
}

double apparentRadius(const MutualFixtureGeometry& g, int body, double jd)
{
    return std::asin(MutualFixtureProvider::radiusOf(body) / norm(sub(g.at(body, jd), g.at(kObserverBody, jd))));
}

class MutualFixtureSearch : public ::testing::Test {
protected:
    void setUpAt(double theta0) { setUpAt(MutualFixtureGeometry{theta0, 0.0}); }
    void setUpAt(const MutualFixtureGeometry& g)
    {
        geometry = g;
        engine = makeMutualFixtureEngine(g);
        models = std::make_unique<AppliedModel>(mutualFixtureModels(*engine));
    }
    std::vector<SatMutualPhenomenaDescription> predict(std::vector<std::array<NaifIdBody, 2>> pairs)
    {
        return engine->getSatMutualPhenomenaPrediction(ttOf(kT0 - 0.15), ttOf(kT0 + 0.15), pairs,
                                                       NaifIdBody(kPlanet), fixtureObserver(), kPrecision, *models);
    }
    MutualFixtureGeometry geometry;
    std::unique_ptr<Ambrix> engine;
    std::unique_ptr<AppliedModel> models;
};

TEST_F(MutualFixtureSearch, EclipseOfTheOuterSatelliteByTheInner)
{
    setUpAt(litEclipse()); // in line with the Sun at kT0, beside the planet's shadow
    const auto events = predict({{NaifIdBody(kOuter), NaifIdBody(kInner)}, {NaifIdBody(kInner), NaifIdBody(kOuter)}});
    ASSERT_EQ(events.size(), 1u);
    const SatMutualPhenomenaDescription& e = events[0];
    EXPECT_EQ(e.type, Type::Eclipse);
    EXPECT_EQ(e.eclipsedBody.getCode(), kOuter);
    EXPECT_EQ(e.eclipsingBody.getCode(), kInner);
    EXPECT_EQ(e.countLocalGreatest, 1);

    // The umbra is wider than the disc and central: total, drop 1.
    const ShadowAtB central = shadowAt(geometry, kOuter, kInner, kT0);
    ASSERT_GT(central.l2, kOuterOrbit.radius);
    EXPECT_EQ(e.subType, Sub::Total);
    EXPECT_NEAR(e.dropNormalizedFlux, 1.0, 1e-12);

    // Geometry dates: the greatest phase at kT0, the contacts where the
    // fixture's own cone geometry puts them.
    const double tol = 2 * 0.01 * kSecond;
    EXPECT_NEAR(jdOf(e.greatest.geometryDate), kT0, tol);
    const auto contact = [&](double sign, double radius) {
        return bisect(
            [&](double jd) {
                const ShadowAtB s = shadowAt(geometry, kOuter, kInner, jd);
                return s.m - (radius < 0 ? s.l1 : std::abs(s.l2)) - kOuterOrbit.radius;
            },
            sign < 0 ? kT0 - 0.1 : kT0, sign < 0 ? kT0 : kT0 + 0.1);
    };
    const double p1 = contact(-1, -1), p4 = contact(1, -1);
    EXPECT_NEAR(jdOf(e.begin.geometryDate), p1, tol);
    EXPECT_NEAR(jdOf(e.end.geometryDate), p4, tol);
    EXPECT_LT(p1, contact(-1, 1)); // U1 after P1
    // The impact factor of the straight chord between the first and the last
    // contact: off the centre by the sagitta of the curved relative path,
    // the satellites' radial directions lying 20 and 12 degrees off the
    // shadow's axis.
    const Vec first = shadowAt(geometry, kOuter, kInner, p1).off, last = shadowAt(geometry, kOuter, kInner, p4).off;
    const Vec chord = sub(first, last);
    const double halfChord2 = dot(chord, chord) / 4, r2 = dot(first, first);
    EXPECT_NEAR(e.impactFactor, std::sqrt(std::abs(halfChord2 - r2) / r2), 1e-3);
    EXPECT_GT(e.impactFactor, 0.01);

    // Observer's dates: the geometry date plus the light time from the eclipsed satellite.
    for (const SatMutualPhenomenaEvent* ev : {&e.begin, &e.greatest, &e.end}) {
        const double tau = lightTimeToObserver(geometry, kOuter, jdOf(ev->geometryDate));
        EXPECT_NEAR((ev->date - ev->geometryDate).data(), tau, 1e-10);
        EXPECT_GT(tau, 1.9 * kSecond);
    }
    EXPECT_NEAR(e.duration.data(), (e.end.date - e.begin.date).data() * 1440, 1e-9);
    // No magnitude law in the fixture: the magnitudes stay NaN, the event stays.
    EXPECT_TRUE(std::isnan(e.greatest.combinedMagnitude));
    EXPECT_TRUE(std::isnan(e.deltaCombinedMagnitude));
    // Seen off the planet's disc.
    EXPECT_TRUE(e.greatest.visibility);
    EXPECT_GT(e.greatest.distanceLimbRadiusPlanet, 0.0);
}

TEST_F(MutualFixtureSearch, OccultationInFrontOfThePlanet)
{
    setUpAt(-kPi / 2); // both between the planet and the observer at kT0: the outer hides the inner
    const auto events = predict({{NaifIdBody(kInner), NaifIdBody(kOuter)}, {NaifIdBody(kOuter), NaifIdBody(kInner)}});
    ASSERT_EQ(events.size(), 1u);
    const SatMutualPhenomenaDescription& e = events[0];
    EXPECT_EQ(e.type, Type::Occultation);
    EXPECT_EQ(e.eclipsedBody.getCode(), kInner);
    EXPECT_EQ(e.eclipsingBody.getCode(), kOuter);
    for (const SatMutualPhenomenaEvent* ev : {&e.begin, &e.greatest, &e.end})
        EXPECT_EQ(ev->date, ev->geometryDate);

    // Greatest phase: the two directions cross (within the 1.5e-8 rad to
    // which the elongation's arc cosine resolves them, 9 km at the fixture's
    // distance, a few tenths of a second); contacts: the shadow of the
    // occulting satellite in the light of the occulted one touches the
    // observer's body (the discs touch seen from its limb, 0.4 s before and
    // after they touch seen from its centre).
    const double tol = 2 * 0.01 * kSecond;
    const auto gap = [&](double jd) {
        const ShadowAtB s = shadowAt(geometry, kObserverBody, kOuter, jd, kInner);
        return s.m - s.l1 - MutualFixtureProvider::radiusOf(kObserverBody);
    };
    EXPECT_LT(bisect(gap, kT0 - 0.1, kT0), bisect([&](double jd) {
        return separationSeen(geometry, kInner, kOuter, jd) - apparentRadius(geometry, kInner, jd) -
               apparentRadius(geometry, kOuter, jd);
    }, kT0 - 0.1, kT0));
    const auto crossing = [&](double jd) {
        const Vec p = sub(geometry.at(kInner, jd - 2.0 * kSecond), geometry.at(kObserverBody, jd));
        const Vec q = sub(geometry.at(kOuter, jd - 2.0 * kSecond), geometry.at(kObserverBody, jd));
        return p[0] * q[1] - p[1] * q[0];
    };
    const double greatest = bisect(crossing, kT0 - 0.01, kT0 + 0.01);
    EXPECT_NEAR(jdOf(e.greatest.date), greatest, 1.0 * kSecond);
    EXPECT_NEAR(jdOf(e.begin.date), bisect(gap, kT0 - 0.1, greatest), tol);
    EXPECT_NEAR(jdOf(e.end.date), bisect(gap, greatest, kT0 + 0.1), tol);
    EXPECT_LT(e.begin.date, e.end.date);

    // The nearer outer disc is the smaller: annular at the greatest phase, the
    // inner keeping the ring 1 - ro2 / rt2 of its disc; F = (K2 R + 1) / (R + 1),
    // R the inner's share of the light over the outer's.
    EXPECT_EQ(e.subType, Sub::Annular);
    const double rt = apparentRadius(geometry, kInner, greatest), ro = apparentRadius(geometry, kOuter, greatest);
    const double r = rt * rt * kInnerOrbit.albedo / (ro * ro * kOuterOrbit.albedo);
    const double k2 = 1 - ro * ro / (rt * rt);
    EXPECT_NEAR(e.dropNormalizedFlux, 1 - (k2 * r + 1) / (r + 1), 1e-6);
    // The impact factor of a central event is the square root of a rounding-sized difference.
    EXPECT_NEAR(e.impactFactor, 0.0, 1e-2);
    EXPECT_NEAR(e.greatest.planePosition.cvalue<0>(), 0.0, 3e-8);

    // The light curve: 1 outside, lowest at the greatest phase, 1 - drop at each date.
    std::vector<JulianDay<double, TT>> dates;
    for (const double dt : {-0.05, -0.001, 0.0, 0.001, 0.05})
        dates.push_back(ttOf(jdOf(e.greatest.date) + dt));
    const std::vector<double> flux =
        engine->getSatMutualPhenomenaFlux(dates, e, NaifIdBody(kPlanet), fixtureObserver(), *models);
    ASSERT_EQ(flux.size(), dates.size());
    EXPECT_EQ(flux[0], 1.0);
    EXPECT_EQ(flux[4], 1.0);
    EXPECT_NEAR(flux[2], 1 - e.dropNormalizedFlux, 1e-9);
    EXPECT_LE(flux[2], flux[1]);
    EXPECT_LE(flux[2], flux[3]);
    const MutualOccultationSearch search(*engine, NaifIdBody(kPlanet), NaifIdBody(kInner), NaifIdBody(kOuter),
                                         fixtureObserver(), kPrecision, *models);
    for (std::size_t i = 0; i < dates.size(); ++i)
        EXPECT_EQ(flux[i], 1 - search.computeDropNormalizedFlux(dates[i])) << i;
    EXPECT_TRUE(engine->getSatMutualPhenomenaFlux({}, e, NaifIdBody(kPlanet), fixtureObserver(), *models).empty());
}

TEST_F(MutualFixtureSearch, EclipseLightCurveFollowsTheObserversDates)
{
    setUpAt(litEclipse());
    const auto events = predict({{NaifIdBody(kOuter), NaifIdBody(kInner)}});
    ASSERT_EQ(events.size(), 1u);
    const SatMutualPhenomenaDescription& e = events[0];
    const double g = jdOf(e.greatest.date);
    const std::vector<double> flux = engine->getSatMutualPhenomenaFlux(
        {ttOf(jdOf(e.begin.date) - 0.01), e.greatest.date, e.greatest.geometryDate, ttOf(jdOf(e.end.date) + 0.01)}, e,
        NaifIdBody(kPlanet), fixtureObserver(), *models);
    EXPECT_EQ(flux[0], 1.0);
    EXPECT_NEAR(flux[1], 0.0, 1e-9); // total at the observer's date of the greatest phase
    EXPECT_EQ(flux[3], 1.0);
    // The geometry date is 2 s earlier on the observer's line: still inside the total phase.
    EXPECT_LT(flux[2], 1e-6);
    EXPECT_GT(g, jdOf(e.greatest.geometryDate));
}

TEST_F(MutualFixtureSearch, EventBehindThePlanetIsRemoved)
{
    setUpAt(kPi / 2); // both behind the planet at kT0: the inner hides the outer there
    EXPECT_TRUE(predict({{NaifIdBody(kOuter), NaifIdBody(kInner)}, {NaifIdBody(kInner), NaifIdBody(kOuter)}}).empty());
    // The same candidate, kept by the search, is hidden.
    const MutualOccultationSearch search(*engine, NaifIdBody(kPlanet), NaifIdBody(kOuter), NaifIdBody(kInner),
                                         fixtureObserver(), kPrecision, *models);
    EXPECT_TRUE(search.isValid(ttOf(kT0)));
    const SatMutualPhenomenaEvent hidden = search.computeEventData(ttOf(kT0));
    EXPECT_FALSE(hidden.visibility);
    EXPECT_LT(hidden.distanceLimbRadiusPlanet, 0.0);
}

// Whether a point lies in the shadow that the spherical planet at the origin
// casts from the fixture's point Sun: beyond the planet, inside the cone
// tangent to it from the Sun.
bool inPlanetShadow(const Vec& p)
{
    const Vec sun{-kSunDistance, 0.0, 0.0};
    const Vec axis{1.0, 0.0, 0.0}; // from the Sun through the planet
    const Vec sp = sub(p, sun);
    const double along = dot(sp, axis);
    const double across = std::sqrt(dot(sp, sp) - along * along);
    const double halfAngle = std::asin(kPlanetRadius / kSunDistance);
    return along > kSunDistance && across < along * std::tan(halfAngle);
}

TEST_F(MutualFixtureSearch, EclipseOfASatelliteInThePlanetsShadowIsRemoved)
{
    // The outer satellite on the anti-solar axis, then its centre 0.3 % of
    // the planet's radius inside and outside the shadow's edge at the greatest
    // phase (the eclipse is seen off the planet's disc every time).
    const double edge = kPlanetRadius * (1 + kInnerOrbit.a / kSunDistance);
    const struct {
        const char* name;
        MutualFixtureGeometry geometry;
        bool inShadow;
    } cases[] = {
        {"on the anti-solar axis", MutualFixtureGeometry{0.0, 0.0}, true},
        {"just inside the edge", litEclipse(0.997 * edge), true},
        {"just outside the edge", litEclipse(1.003 * edge), false},
        {"two radii off the axis", litEclipse(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUpAt(c.geometry);
        ASSERT_EQ(inPlanetShadow(geometry.at(kOuter, kT0)), c.inShadow);
        const auto events = predict({{NaifIdBody(kOuter), NaifIdBody(kInner)}});
        ASSERT_EQ(events.size(), c.inShadow ? 0u : 1u);
        const MutualEclipseSearch search(*engine, NaifIdBody(kPlanet), NaifIdBody(kOuter), NaifIdBody(kInner),
                                         fixtureObserver(), kPrecision, *models);
        ASSERT_TRUE(search.isValid(ttOf(kT0)));
        EXPECT_EQ(search.isInPlanetShadow(ttOf(kT0)), c.inShadow);
        const SatMutualPhenomenaEvent greatest = search.computeEventData(ttOf(kT0));
        EXPECT_EQ(greatest.visibility, !c.inShadow);
        EXPECT_GT(greatest.distanceLimbRadiusPlanet, 0.0); // not hidden by the disc
        if (!c.inShadow) {
            EXPECT_NEAR(jdOf(events[0].greatest.geometryDate), kT0, 2 * 0.01 * kSecond);
            EXPECT_TRUE(events[0].greatest.visibility);
        }
    }
}

TEST_F(MutualFixtureSearch, OccultationOfASatelliteInThePlanetsShadowIsRemoved)
{
    // Both satellites 421000 km along +x at kT0, in line with the observer:
    // the inner 25966 km off the anti-solar axis, in the planet's shadow, the
    // outer 522627 km off it, lit. The occultation of the inner (the farther
    // one) is removed; that of the outer by the inner stays, the occulted
    // satellite being lit.
    const double x = 421000.0;
    const double yInner = std::sqrt(kInnerOrbit.a * kInnerOrbit.a - x * x);
    const double yOuter = std::sqrt(kOuterOrbit.a * kOuterOrbit.a - x * x);
    const auto aligned = [&](double innerSide) {
        const double inner = std::atan2(innerSide * yInner, x), outer = std::atan2(-innerSide * yOuter, x);
        return MutualFixtureGeometry{inner, outer - inner};
    };
    const std::array<NaifIdBody, 2> innerHidden{NaifIdBody(kInner), NaifIdBody(kOuter)};
    const std::array<NaifIdBody, 2> outerHidden{NaifIdBody(kOuter), NaifIdBody(kInner)};

    setUpAt(aligned(+1)); // the inner beyond the planet's centre plane, the outer towards the observer
    ASSERT_TRUE(inPlanetShadow(geometry.at(kInner, kT0)));
    EXPECT_TRUE(predict({innerHidden, outerHidden}).empty());
    const MutualOccultationSearch hidden(*engine, NaifIdBody(kPlanet), NaifIdBody(kInner), NaifIdBody(kOuter),
                                         fixtureObserver(), kPrecision, *models);
    ASSERT_TRUE(hidden.isValid(ttOf(kT0)));
    const SatMutualPhenomenaEvent unlit = hidden.computeEventData(ttOf(kT0));
    EXPECT_FALSE(unlit.visibility);
    EXPECT_GT(unlit.distanceLimbRadiusPlanet, 0.0);
    EXPECT_TRUE(hidden.isInPlanetShadow(ttOf(kT0)));

    setUpAt(aligned(-1)); // the inner towards the observer, in the shadow; the outer beyond, lit
    ASSERT_TRUE(inPlanetShadow(geometry.at(kInner, kT0)));
    ASSERT_FALSE(inPlanetShadow(geometry.at(kOuter, kT0)));
    const auto events = predict({innerHidden, outerHidden});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::Occultation);
    EXPECT_EQ(events[0].eclipsedBody.getCode(), kOuter);
    EXPECT_EQ(events[0].eclipsingBody.getCode(), kInner);
    EXPECT_TRUE(events[0].greatest.visibility);
}

TEST_F(MutualFixtureSearch, UnknownTypeOfTheLightCurve)
{
    setUpAt(0.0);
    SatMutualPhenomenaDescription d;
    d.type = static_cast<SatMutualPhenomenaType>(2);
    EXPECT_EQ(messageOf<std::logic_error>([&] {
                  engine->getSatMutualPhenomenaFlux({}, d, NaifIdBody(kPlanet), fixtureObserver(), *models);
              }),
              "Unknown type of phenomena in Ambrix::getSatMutualPhenomenaFlux");
}

TEST(MutualSearchConstruction, FailuresInOrder)
{
    // No ephemeris provider.
    {
        Ambrix engine;
        engine.loadConfig(readerOf(R"({"data": {}, "TimeScale-GeocentricTTmTDB-Zero": {}})"));
        const AppliedModel models(engine.getModels({"TimeScale-GeocentricTTmTDB-Zero"}));
        EXPECT_EQ(messageOf<std::runtime_error>([&] {
                      MutualEclipseSearch(engine, NaifIdBody(kPlanet), NaifIdBody(kOuter), NaifIdBody(kInner),
                                          fixtureObserver(), kPrecision, models);
                  }),
                  "No available provider  (DataManager::getProvider)");
    }
    // No albedo: the eclipsing satellite's is asked first.
    const auto engine = makeMutualFixtureEngine(0.0, false, {});
    const AppliedModel models = mutualFixtureModels(*engine);
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  MutualEclipseSearch(*engine, NaifIdBody(kPlanet), NaifIdBody(kOuter), NaifIdBody(kInner),
                                      fixtureObserver(), kPrecision, models);
              }),
              "BODY501_ALBEDO not found");
    const auto onlyInner = makeMutualFixtureEngine(0.0, false, {{"BODY501_ALBEDO", 0.6}});
    const AppliedModel innerModels = mutualFixtureModels(*onlyInner);
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  MutualOccultationSearch(*onlyInner, NaifIdBody(kPlanet), NaifIdBody(kOuter), NaifIdBody(kInner),
                                          fixtureObserver(), kPrecision, innerModels);
              }),
              "BODY502_ALBEDO not found");
}

} // namespace
} // namespace ambrix::test
