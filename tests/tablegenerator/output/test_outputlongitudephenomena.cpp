// The quadratures and stationary points of Mars and the Moon-Earth angle from
// the Sun against Skyfield on DE405, and the conjunctions of two satellites
// about a planet on a test-written SPK of circular orbits, whose dates and
// kinds follow from the geometry.
#include "eventcolumnsupport.h"

#include "dafwriter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::VectorDates;

class LongitudePhenomenaOnDE405 : public SuiteEngine<&makeEventEngine> {};

struct SkyfieldLongitudeEvent {
    int kind; // 0 quadrature, 1 stationary point
    double whole, fraction;
};
const std::vector<SkyfieldLongitudeEvent> kSkyfieldQuadratures{
#include "reference/quadraturereference.inc"
};

std::vector<SkyfieldLongitudeEvent> ofKind(int kind)
{
    std::vector<SkyfieldLongitudeEvent> kept;
    for (const auto& e : kSkyfieldQuadratures)
        if (e.kind == kind)
            kept.push_back(e);
    return kept;
}

TEST_F(LongitudePhenomenaOnDE405, QuadraturesAndStationaryPointsOfMarsAsSkyfield)
{
    const Observer geocentre(NaifIdBody(399), Frame(EclipticJ2000{}));
    const struct {
        const char* element;
        int kind;
        double first;
        int days;
        double seconds;
        const char* text;
    } cases[] = {
        {R"({"type": "Quadrature", "reference": 10, "accuracy": 0.1})", 0, 2436934.5, 36525, 1.0, "Quadrature"},
        {R"({"type": "Stationary", "accuracy": 0.1})", 1, 2458849.5, 367, 60.0, "Stationary"},
    };
    for (const auto& c : cases) {
        const VectorDates dates = dailyDates(c.first, c.days);
        const auto result = run(*engine, c.element, dates, Place(NaifIdBody(499)), geocentre, eventModels(*engine));
        const auto reference = ofKind(c.kind);
        ASSERT_EQ(result.datesOfEvents.size(), reference.size()) << c.text;
        double worst = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            const double dt = secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction));
            worst = std::max(worst, std::abs(dt));
            EXPECT_NEAR(dt, 0.0, c.seconds) << c.text << " " << i;
            EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)), c.text) << i;
        }
        RecordProperty(std::string("worst_seconds_") + c.text, std::to_string(worst));
    }
}

struct SkyfieldSeparationExtremum {
    int kind; // 0 minimum, 1 maximum
    double whole, fraction;
    double arcseconds;
};
const std::vector<SkyfieldSeparationExtremum> kMoonEarthFromTheSun{
#include "reference/moonearthreference.inc"
};

// The Moon and the Earth, a satellite and its planet, are searched on the
// 0.05-day step, in either order: seen from the Sun their angle has
// Skyfield's minima (near new and full moon) and maxima, each once.
TEST_F(LongitudePhenomenaOnDE405, MoonAndEarthElongationsFromTheSunAsSkyfield)
{
    const VectorDates dates = dailyDates(2459215.5, 366); // 2021
    const Observer sun(NaifIdBody(10), Frame(BCRF{}));
    const AppliedModel models = lightTimeModels(*engine);
    for (const int kind : {0, 1})
        for (const auto& [target, reference] : {std::pair{301, 399}, std::pair{399, 301}}) {
            const std::string element = std::string(R"({"type": ")") + (kind == 0 ? "MinElongation" : "MaxElongation") +
                                        R"(", "reference": )" + std::to_string(reference) +
                                        R"(, "unit": ["JD", "Integer", "String", "Arcsec"], "accuracy": 0.1})";
            const auto result = run(*engine, element, dates, Place(NaifIdBody(target)), sun, models);
            std::vector<SkyfieldSeparationExtremum> expected;
            for (const auto& e : kMoonEarthFromTheSun)
                if (e.kind == kind)
                    expected.push_back(e);
            ASSERT_EQ(result.datesOfEvents.size(), expected.size()) << element;
            double worstSeconds = 0, worstArcseconds = 0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const double dt =
                    secondsBetween(result.datesOfEvents[i], ttDay(expected[i].whole, expected[i].fraction));
                const double da = angleValue(result.columns[3].cells.cell(i)) - expected[i].arcseconds;
                worstSeconds = std::max(worstSeconds, std::abs(dt));
                worstArcseconds = std::max(worstArcseconds, std::abs(da));
                EXPECT_NEAR(dt, 0.0, 10.0) << element << " " << i;
                EXPECT_NEAR(da, 0.0, 0.1) << element << " " << i;
            }
            const std::string name = std::to_string(kind) + "_" + std::to_string(target);
            RecordProperty("worst_seconds_" + name, std::to_string(worstSeconds));
            RecordProperty("worst_arcseconds_" + name, std::to_string(worstArcseconds));
        }
}

// Two satellites on circular orbits of one radius about planet 599 (at its
// system barycentre), seen geometrically from a body at rest far from it: A in
// the planet's equator, B in a plane inclined about the line of the equator
// across the sky. Their coordinates along the projected equator are r cos(A)
// and r cos(B) (to r / D), so they meet when A = B or A = -B (mod 2 pi).
struct Vector3 {
    double x, y, z;
};
Vector3 operator*(double k, const Vector3& v) { return {k * v.x, k * v.y, k * v.z}; }
Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 unit(const Vector3& v) { return (1.0 / std::sqrt(dot(v, v))) * v; }

struct CircularSatellites {
    static constexpr double kRadius = 1000.0;     // km
    static constexpr double kDistance = 1.0e9;    // km, observer to planet
    static constexpr double kInclination = 0.5;   // rad, of B's plane
    static constexpr double kEpoch = 2459366.5;   // TDB, zero of the angles
    static constexpr double kPeriodA = 0.9, kPhaseA = 0.3;
    static constexpr double kPeriodB = 1.7, kPhaseB = 2.1;
    Vector3 pole, toPlanet, node, inEquator, inclined;

    CircularSatellites()
    {
        // Jupiter's pole of pck00010 in 2021 without its periodic terms, which move
        // it by 4e-5 rad at most: 0.5 s in the dates here.
        const double t = (kEpoch - 2451545.0) / 36525.0;
        const double ra = (268.056595 - 0.006499 * t) * std::numbers::pi / 180.0;
        const double dec = (64.495303 + 0.002413 * t) * std::numbers::pi / 180.0;
        pole = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
        toPlanet = unit(Vector3{0.3, -0.8, 0.2});
        node = unit(cross(pole, toPlanet));
        inEquator = cross(pole, node);
        inclined = std::cos(kInclination) * inEquator + std::sin(kInclination) * pole;
    }
    static double angle(double period, double phase, double tdb)
    {
        return 2.0 * std::numbers::pi * (tdb - kEpoch) / period + phase;
    }
    Vector3 a(double tdb) const
    {
        const double u = angle(kPeriodA, kPhaseA, tdb);
        return (kRadius * std::cos(u)) * node + (kRadius * std::sin(u)) * inEquator;
    }
    Vector3 b(double tdb) const
    {
        const double u = angle(kPeriodB, kPhaseB, tdb);
        return (kRadius * std::cos(u)) * node + (kRadius * std::sin(u)) * inclined;
    }
    Vector3 observer() const { return (-kDistance) * toPlanet; }
    // The dates of A = +-B between two TDB dates, ascending.
    std::vector<double> meetings(double t0, double t1) const
    {
        const double two = 2.0 * std::numbers::pi;
        const double nA = two / kPeriodA, nB = two / kPeriodB;
        std::vector<double> dates;
        for (const double sign : {-1.0, 1.0}) {
            // nA (t - e) + phaseA - sign (nB (t - e) + phaseB) = 2 pi k
            const double rate = nA - sign * nB;
            const double offset = kPhaseA - sign * kPhaseB;
            for (int k = -1000; k <= 1000; ++k) {
                const double t = kEpoch + (two * k - offset) / rate;
                if (t > t0 && t < t1)
                    dates.push_back(t);
            }
        }
        std::sort(dates.begin(), dates.end());
        return dates;
    }
    // Y along the projected pole of A minus that of B.
    double yDifference(double tdb) const
    {
        const Vector3 sky = unit(pole - dot(pole, toPlanet) * toPlanet);
        return dot(a(tdb) - b(tdb), sky);
    }
};

// Type 8 states every step seconds from start, n of them, of position(t).
template <class F>
tabulixtest::DafSegment statesSegment(int target, int centre, double start, double step, int n, F position)
{
    std::vector<double> states;
    for (int i = 0; i < n; ++i) {
        const double t = start + step * i;
        const Vector3 p = position(t);
        const double h = 1.0;
        const Vector3 v = (1.0 / (2.0 * h)) * (position(t + h) - position(t - h));
        states.insert(states.end(), {p.x, p.y, p.z, v.x, v.y, v.z});
    }
    tabulixtest::DafSegment s;
    s.target = target;
    s.centre = centre;
    s.type = 8;
    s.begin = start;
    s.end = start + step * (n - 1);
    s.words = tabulixtest::equalStepWords(states, start, step, 7);
    return s;
}

TEST(SatelliteConjunctionsOnATestSpk, DatesAndKindsOfTheGeometry)
{
    const CircularSatellites g;
    const double first = 2459366.5, days = 20.0;
    const double start = (first - 1.0 - 2451545.0) * 86400.0, step = 600.0;
    const int n = static_cast<int>((days + 2.0) * 86400.0 / step) + 1;
    const auto tdb = [](double seconds) { return 2451545.0 + seconds / 86400.0; };
    tabulixtest::DafSpec spec;
    spec.segments.push_back(statesSegment(599, 5, start, step, n, [](double) { return Vector3{0, 0, 0}; }));
    spec.segments.push_back(statesSegment(551, 599, start, step, n, [&](double s) { return g.a(tdb(s)); }));
    spec.segments.push_back(statesSegment(552, 599, start, step, n, [&](double s) { return g.b(tdb(s)); }));
    spec.segments.push_back(statesSegment(553, 599, start, step, n, [&](double) { return g.observer(); }));
    const TempDir dir;
    const std::string spk = dir.write("circular.bsp", tabulixtest::writeDaf(spec).bytes);
    const auto engine = makeEngine(true, R"(,
        "OrientationBody-Tabulixprovider": {},
        "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                       "default": "OrientationBody-Tabulixprovider"})",
                                   {}, {spk});
    const AppliedModel geometric(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
    const Observer far(NaifIdBody(553), Frame(BCRF{}));
    const VectorDates dates = dailyDates(first, static_cast<int>(days) + 1);

    const std::vector<double> expected = g.meetings(first, first + days);
    // The design keeps the meetings apart and away from the line of nodes,
    // where the two orbits cross.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        ASSERT_GT(expected[i + 1] - expected[i], 0.02) << i;
    const char* element = R"({"type": "ConjunctionEqPlanet", "reference": 552, "planet": 599, "unit": ["JD", "Integer", "String", "Rad"], "accuracy": 0.1})";
    const auto result = run(*engine, element, dates, Place(NaifIdBody(551)), far, geometric);
    ASSERT_EQ(result.datesOfEvents.size(), expected.size());
    double worst = 0;
    int superior = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // TDB and TT differ by 2 ms at most.
        const double dt = (jd(result.datesOfEvents[i]) - expected[i]) * 86400.0;
        worst = std::max(worst, std::abs(dt));
        EXPECT_NEAR(dt, 0.0, 1.0) << i;
        const std::string kind = g.yDifference(expected[i]) > 0 ? "SuperiorConjunction" : "InferiorConjunction";
        superior += kind == "SuperiorConjunction";
        EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)), kind) << i;
        // The separation: the two offsets across the line of sight over the
        // distance (to r / D), within what the arc cosine of a product this
        // near 1 resolves (a few 1e-16 over the angle).
        const Vector3 d = g.a(expected[i]) - g.b(expected[i]);
        const double across = std::sqrt(dot(d, d) - dot(d, g.toPlanet) * dot(d, g.toPlanet));
        const double angle = across / CircularSatellites::kDistance;
        EXPECT_NEAR(angleValue(result.columns[3].cells.cell(i)), angle, 1e-15 / angle + 1e-10) << i;
    }
    EXPECT_GT(superior, 0);
    EXPECT_LT(superior, static_cast<int>(expected.size()));
    RecordProperty("events", std::to_string(expected.size()));
    RecordProperty("worst_seconds", std::to_string(worst));

    // The bodies exchanged: the same dates, the opposite kinds.
    const auto exchanged = run(*engine, R"({"type": "ConjunctionEqPlanet", "reference": 551, "planet": 599, "accuracy": 0.1})",
                               dates, Place(NaifIdBody(552)), far, geometric);
    ASSERT_EQ(exchanged.datesOfEvents.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(secondsBetween(exchanged.datesOfEvents[i], result.datesOfEvents[i]), 0.0, 0.2) << i;
        EXPECT_NE(std::get<std::string>(exchanged.columns[2].cells.cell(i)),
                  std::get<std::string>(result.columns[2].cells.cell(i)))
            << i;
    }
}

} // namespace
} // namespace ambrix::test
