// The Besselian geometry and the minute-tabulation contact search: contacts
// of straight-line shadow paths (closed-form dates), the tables that stop at
// a degenerate value or after ten days, phase durations, the rates across
// the wrap of mu, the velocity of a ground point against a numerical rate,
// ground points through the fundamental system and back, the star-source
// elements, the elements against Skyfield, the Earth-wide eclipse test
// and the tabulated contacts against the zero search on DE405.
#include "eclipsesupport.h"

#include "astro/solareclipse/besselplanecontacts.h"
#include "astro/solareclipse/solareclipse.h"
#include "exceptiontext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using E = EclipseEvent;
using Elements = BesselPlaneEclipse::BesselianElements;
using Auxiliary = BesselPlaneEclipse::AuxiliaryElements;
using Date = JulianDay<double, TT>;
using Search = internal::BesselContactSearch;
using Radians = BesselPlaneEclipse::Radians;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

// ---- Straight-line geometry on a spherical target: the axis crosses the
// plane along y = y0 at speed v radii per hour, through x = 0 at t0; the
// contacts of a circle of radius L are at |x| = sqrt((1 + L)2 - y02).

const Date kT0 = ttJd(2451545.25);

struct Line {
    double y0, l1, l2;
    double speed = 1.0; // radii per hour
};

std::tuple<Elements, Auxiliary> lineElementsAt(const Line& line, Date t)
{
    const double hours = (t - kT0).data() * 24.0;
    Elements e{line.speed * hours, line.y0, 60.0, 0.0, 1.0, 0.0, line.l1, line.l2, 0.0, 0.0};
    const Auxiliary a{1.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0, std::hypot(e.x, e.y), std::atan2(e.x, e.y)};
    return {e, a};
}

Search lineSearch(const Line& line)
{
    return Search([line](Date t) { return lineElementsAt(line, t); });
}

// The closed-form date of a contact of radius L before (sign -1) or after the crossing.
std::optional<double> lineContactHours(const Line& line, double L, double sign)
{
    const double r2 = (1 + L) * (1 + L) - line.y0 * line.y0;
    if (r2 <= 0)
        return std::nullopt;
    return sign * std::sqrt(r2) / line.speed;
}

std::optional<double> expectedHours(const Line& line, E code)
{
    const double l2 = std::abs(line.l2);
    switch (code) {
    case E::P1: return lineContactHours(line, line.l1, -1);
    case E::P4: return lineContactHours(line, line.l1, 1);
    case E::U1: return lineContactHours(line, l2, -1);
    case E::U4: return lineContactHours(line, l2, 1);
    case E::C1: return lineContactHours(line, 0, -1);
    case E::C2: return lineContactHours(line, 0, 1);
    case E::U2: return lineContactHours(line, -l2, -1);
    case E::U3: return lineContactHours(line, -l2, 1);
    case E::P2: return lineContactHours(line, -line.l1, -1);
    case E::P3: return lineContactHours(line, -line.l1, 1);
    default: return 0.0;
    }
}

struct LineCase {
    const char* name;
    Line line;
    std::vector<E> codes;
    std::vector<E> expected;
};

TEST(BesselContacts, StraightLineContactsAtTheirClosedFormDates)
{
    const std::vector<E> all{E::P1, E::U1, E::C1, E::U2, E::P2, E::Greatest, E::P3, E::U3, E::C2, E::U4, E::P4};
    const std::vector<LineCase> cases{
        {"central, every contact", {0.3, 0.55, 0.02}, all, all},
        {"central annular (l2 < 0)", {-0.2, 0.54, -0.015}, all, all},
        {"partial: request order kept, no C1 or U1",
         {1.2, 0.55, 0.02},
         {E::P1, E::P4, E::C1, E::U1, E::Greatest},
         {E::P1, E::P4, E::Greatest}},
        {"a code twice comes back twice", {0.3, 0.55, 0.02}, {E::P4, E::P1, E::P4}, {E::P4, E::P1, E::P4}},
        {"umbra passes outside the axis's reach: no inner or central contact",
         {1.01, 0.55, 0.02},
         all,
         {E::P1, E::U1, E::Greatest, E::U4, E::P4}},
        {"slow shadow", {0.5, 0.55, 0.02, 0.05}, {E::P1, E::C1, E::C2, E::P4}, {E::P1, E::C1, E::C2, E::P4}},
    };
    const ScalarQuantity<double, Second> precision(0.01, Second());
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BesselPlaneEclipse::Contact> found = lineSearch(c.line).getEvent(kT0, precision, c.codes);
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t k = 0; k < found.size(); ++k) {
            const E code = std::get<1>(found[k]);
            EXPECT_EQ(code, c.expected[k]) << k;
            const std::optional<double> hours = expectedHours(c.line, code);
            ASSERT_TRUE(hours.has_value()) << static_cast<int>(code);
            EXPECT_NEAR((std::get<0>(found[k]) - kT0).data() * 86400.0, *hours * 3600.0, 0.02)
                << static_cast<int>(code);
        }
    }
}

TEST(BesselContacts, NothingWhenThePenumbraMissesAtTheReferenceDate)
{
    const Line line{0.3, 0.55, 0.02};
    const ScalarQuantity<double, Second> precision(0.01, Second());
    // Two hours after the crossing the penumbra has left; the event lies an hour away.
    EXPECT_TRUE(lineSearch(line).getEvent(kT0 + ScalarQuantity<double, Day>(2.0 / 24, Day()), precision,
                                          {E::P1, E::Greatest, E::P4})
                    .empty());
    // An axis that never comes near.
    EXPECT_TRUE(lineSearch({2.0, 0.55, 0.02}).getEvent(kT0, precision, {E::P1, E::Greatest}).empty());
}

TEST(BesselContacts, UnknownCodeIsALogicError)
{
    const Search search = lineSearch({0.3, 0.55, 0.02});
    EXPECT_EQ(messageOf<std::logic_error>([&] {
                  search.getEvent(kT0, ScalarQuantity<double, Second>(1.0, Second()),
                                  {E::P1, static_cast<E>(11)});
              }),
              "EclipseEvent is missing in mapBeforeFEval or mapAfterFEval");
}

TEST(BesselContacts, TableEndsAtTheFirstMinuteOutside)
{
    const Line line{0.0001, 0.5, 0.02};
    const Search search = lineSearch(line);
    const Search::Table after = search.findLimitEvent(kT0, ScalarQuantity<double, Minute>(1.0, Minute()),
                                                      Search::penumbralExternal);
    // Outside from |x| = 1.5 radii, 90 minutes after the crossing.
    ASSERT_EQ(after.size(), 91u);
    EXPECT_EQ(std::get<0>(after.front()).data(), kT0.data());
    EXPECT_GT(Search::penumbralExternal(after.back()), 0);
    EXPECT_LT(Search::penumbralExternal(after[after.size() - 2]), 0);
    const Search::Table before = search.findLimitEvent(kT0, ScalarQuantity<double, Minute>(-1.0, Minute()),
                                                       Search::penumbralExternal);
    ASSERT_EQ(before.size(), 91u);
    EXPECT_NEAR((std::get<0>(before.back()) - kT0).data() * 1440.0, -90.0, 1e-6);
}

TEST(BesselContacts, FoundEntryLastOfAClosedTableIsALogicError)
{
    const Search search = lineSearch({0.3, 0.55, 0.02});
    const Search::Table table = search.findLimitEvent(kT0, ScalarQuantity<double, Minute>(1.0, Minute()),
                                                      Search::penumbralExternal);
    // A function negative everywhere on a table the penumbra closed.
    const Search::ContactFunction alwaysInside = [](const Search::TableEntry&) { return -1.0; };
    EXPECT_EQ(messageOf<std::logic_error>([&] {
                  search.findSingleEvent(kT0, E::P4, table, alwaysInside, ScalarQuantity<double, Second>(1.0, Second()));
              }),
              "Event of the eclipse is before the last element");
}

// Degenerate elements (not numbers from 30 minutes on) and a penumbra that
// never leaves the target: the tables end, the contacts they do not bracket
// are absent (without the stop both calls never return).
TEST(BesselContacts, TablesStopAtANonFiniteValueOrAfterTenDays)
{
    const ScalarQuantity<double, Second> precision(0.01, Second());
    const Search degenerate([](Date t) {
        auto elements = lineElementsAt({0.3, 0.55, 0.02}, t);
        if (std::abs((t - kT0).data()) * 1440.0 > 30.5)
            std::get<0>(elements).x = kNaN;
        return elements;
    });
    const Search::Table table = degenerate.findLimitEvent(kT0, ScalarQuantity<double, Minute>(1.0, Minute()),
                                                          Search::penumbralExternal);
    ASSERT_EQ(table.size(), 32u);
    EXPECT_TRUE(std::isnan(Search::penumbralExternal(table.back())));
    const auto found = degenerate.getEvent(kT0, precision, {E::P1, E::C1, E::P2, E::Greatest, E::P3, E::P4});
    // P2 and P3 (|x| = 0.335 radii, 20 minutes from the crossing) lie inside the tables.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(std::get<1>(found[0]), E::P2);
    EXPECT_NEAR((std::get<0>(found[0]) - kT0).data() * 24.0, *expectedHours({0.3, 0.55, 0.02}, E::P2), 1e-6);
    EXPECT_EQ(std::get<1>(found[1]), E::Greatest);
    EXPECT_EQ(std::get<1>(found[2]), E::P3);

    const Search standing([](Date t) { return lineElementsAt({0.3, 0.55, 0.02, 0.0}, t); });
    const Search::Table tenDays = standing.findLimitEvent(kT0, ScalarQuantity<double, Minute>(-1.0, Minute()),
                                                          Search::penumbralExternal);
    ASSERT_EQ(tenDays.size(), Search::kMaxSteps + 1);
    EXPECT_NEAR((std::get<0>(tenDays.back()) - kT0).data(), -10.0, 1e-6);
    const auto none = standing.getEvent(kT0, precision, {E::P1, E::C1, E::Greatest, E::P4});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(std::get<1>(none[0]), E::Greatest);
}

// ---- Phase durations.

TEST(BesselContacts, DurationsFromTheFirstContactOfEachCode)
{
    using Triple = std::tuple<E, Date, int>;
    const auto at = [](double minutes) { return kT0 + ScalarQuantity<double, Day>(minutes / 1440.0, Day()); };
    struct Case {
        const char* name;
        std::vector<Triple> list;
        double umbral, penumbral;
    };
    const std::vector<Case> cases{
        {"all four", {{E::P1, at(-90), 0}, {E::U1, at(-2), 0}, {E::U4, at(2.5), 0}, {E::P4, at(95), 0}}, 4.5, 185},
        {"no umbra", {{E::P4, at(80), 0}, {E::P1, at(-70), 0}}, 0, 150},
        {"first of each code", {{E::P1, at(-10), 0}, {E::P1, at(-20), 0}, {E::P4, at(10), 0}, {E::P4, at(30), 0}}, 0, 20},
        {"second code earlier", {{E::P1, at(10), 0}, {E::P4, at(-5), 0}}, 0, -15},
        {"empty", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(BesselPlaneEclipse::findDuration(E::U1, E::U4, c.list).data(), c.umbral, 1e-6);
        EXPECT_NEAR(BesselPlaneEclipse::findDuration(E::P1, E::P4, c.list).data(), c.penumbral, 1e-6);
    }
}

// ---- Rates.

Elements elementsWith(double mu, double d, double x = 0.3, double y = -0.4)
{
    return {x, y, 60.0, std::sin(d), std::cos(d), mu, 0.54, -0.01, 0.0047, -0.0046};
}

TEST(BesselRates, MuStepAcrossItsWrap)
{
    struct Case {
        double before, after, rate;
    };
    const double step = 0.1 + 2 * kPi - 6.2;
    const std::vector<Case> cases{
        {6.2, 0.1, step / 2}, {0.1, 6.2, -step / 2}, {1.0, 1.2, 0.1}, {-3.1, 3.1, (6.2 - 2 * kPi) / 2}};
    for (const Case& c : cases) {
        const auto rates = BesselPlaneEclipse::computeDerivativesBessel(elementsWith(0.0, 0.2), elementsWith(c.before, 0.2),
                                                                        elementsWith(c.after, 0.2), 2.0,
                                                                        EclipseShadow::Penumbra);
        EXPECT_NEAR(rates.dmu, c.rate, 1e-15) << c.before << " " << c.after;
    }
}

// A point fixed on the target moves as the numerical rate of its
// fundamental-system position while mu and d change.
TEST(BesselRates, VelocityOfAGroundPointAgainstItsNumericalRate)
{
    const double h = 1e-4, muRate = 0.26, dRate = -0.003;
    const double mu0 = 1.1, d0 = 0.35;
    const Elements e = elementsWith(mu0, d0), before = elementsWith(mu0 - h * muRate, d0 - h * dRate),
                   after = elementsWith(mu0 + h * muRate, d0 + h * dRate);
    const auto rates = BesselPlaneEclipse::computeDerivativesBessel(e, before, after, 2 * h, EclipseShadow::Umbra);
    EXPECT_NEAR(rates.dmu, muRate, 1e-12);
    EXPECT_NEAR(rates.dd, dRate, 1e-12);
    for (const double lat : {-0.9, 0.0, 0.7}) {
        const PosCelestiodetic<double, Radian, Radian, Km> point({-0.4, lat, 1.5}, kWgs84);
        const auto p = BesselPlaneEclipse::toPosBessel(e, point);
        const auto pb = BesselPlaneEclipse::toPosBessel(before, point);
        const auto pa = BesselPlaneEclipse::toPosBessel(after, point);
        const auto v = BesselPlaneEclipse::getVelocityObserver(e, rates, p);
        EXPECT_NEAR(v.xi, (pa.xi - pb.xi) / (2 * h), 1e-8) << lat;
        EXPECT_NEAR(v.eta, (pa.eta - pb.eta) / (2 * h), 1e-8) << lat;
        EXPECT_NEAR(v.zeta, (pa.zeta - pb.zeta) / (2 * h), 1e-8) << lat;
    }
}

// ---- Ground points and the fundamental system, on DE405.

class BesselPlaneDE405 : public SuiteEngine<makeDefaultEclipseEngine> {};

TEST_F(BesselPlaneDE405, GroundPointsThroughTheFundamentalSystemAndBack)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(GCRF{}), eclipseModels(*engine));
    struct Point {
        double lon, lat;
    };
    const std::vector<Point> points{{0.0, 0.0},   {2.5, 0.7},    {-3.1, -1.2}, {3.14159, 0.1},
                                    {-1.0, 1.45}, {0.4, -0.05},  {1.9, -0.6},  {-2.2, 0.9}};
    int compared = 0;
    for (const double d : {-0.4, 0.0, 0.12, 0.4}) {
        for (const double mu : {-7.0, 0.3, 5.9, 13.0}) {
            Elements e = elementsWith(mu, d);
            const Auxiliary a = search.computeAuxiliaryElements(e);
            for (const Point& q : points) {
                // Put the point on the visible side of the axis so that zeta1 is well away from 0.
                const double lon = BesselPlaneEclipse::toPosBessel(e, PosCelestiodetic<double, Radian, Radian, Km>(
                                                                         {q.lon, q.lat, 0.0}, kWgs84))
                                               .zeta < 0.3
                                       ? std::remainder(q.lon + kPi - 0.2, 2 * kPi)
                                       : q.lon;
                const PosCelestiodetic<double, Radian, Radian, Km> point({lon, q.lat, 0.0}, kWgs84);
                const auto p = BesselPlaneEclipse::toPosBessel(e, point);
                if (p.zeta < 0.1)
                    continue;
                const double eta1 = p.eta / a.rho1;
                const double zeta1 = std::sqrt(1 - p.xi * p.xi - eta1 * eta1);
                const auto back = search.convertPosFundSystemToGeodetic(p.xi, eta1, zeta1, e, a);
                EXPECT_NEAR(std::remainder(back.cvalue<0>() - lon, 2 * kPi), 0.0, 1e-12) << d << " " << mu << " " << lon;
                EXPECT_NEAR(back.cvalue<1>(), q.lat, 1e-12) << d << " " << mu << " " << lon;
                EXPECT_EQ(back.cvalue<2>(), 0.0);
                EXPECT_GE(back.cvalue<0>(), -kPi);
                EXPECT_LT(back.cvalue<0>(), kPi);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100); // the visible-side filter keeps most points
}

TEST_F(BesselPlaneDE405, LimitPointsAndLongitudeRange)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(GCRF{}), eclipseModels(*engine));
    // H - mu of exactly pi comes back as -pi.
    Elements e = elementsWith(0.0, 0.0);
    Auxiliary a = search.computeAuxiliaryElements(e);
    EXPECT_EQ(search.convertPosFundSystemToGeodetic(0.0, 0.0, -1.0, e, a).cvalue<0>(), -kPi);
    e.mu = -kPi;
    EXPECT_EQ(search.convertPosFundSystemToGeodetic(0.0, 0.0, 1.0, e, a).cvalue<0>(), -kPi);
    // The limb point at position angle Q is the plane point (sin Q, cos Q).
    e = elementsWith(2.0, 0.3);
    a = search.computeAuxiliaryElements(e);
    for (const double q : {0.0, 1.0, 2.5, -2.0}) {
        const auto limb = search.convertPosFundPlaneToGeodetic(Radians(q, Radian()), e, a);
        const auto p = BesselPlaneEclipse::toPosBessel(e, limb);
        EXPECT_NEAR(p.xi, std::sin(q), 1e-12) << q;
        EXPECT_NEAR(p.eta / a.rho1, std::cos(q), 1e-12) << q;
    }
    // Without mu (another target) the coordinates are not numbers.
    e.mu = kNaN;
    const auto p = BesselPlaneEclipse::toPosBessel(e, PosCelestiodetic<double, Radian, Radian, Km>({0.1, 0.2, 0.0}, kWgs84));
    EXPECT_TRUE(std::isnan(p.xi) && std::isnan(p.eta) && std::isnan(p.zeta));
    EXPECT_TRUE(std::isnan(search.convertPosFundSystemToGeodetic(0.1, 0.2, 0.97, e, a).cvalue<0>()));
}

// Elements against the Parts' formulas over Skyfield's apparent positions
// (reference/make_skyfield_elements.py), in the true equator of date
// whatever the frame given.
struct SkyfieldElements {
    double jd, x, y, d, mu, l1, l2;
};
const SkyfieldElements kSkyfieldElements[]{
#define SKYFIELD_ELEMENTS
#include "reference/skyfieldelements.inc"
#undef SKYFIELD_ELEMENTS
};
// The roots of the Parts' contact functions over Skyfield's positions: P1, P4, C1, C2 (TT; 0 none).
struct SkyfieldContacts {
    double greatest;
    double jd[4];
};
const SkyfieldContacts kSkyfieldContacts[]{
#define SKYFIELD_CONTACTS
#include "reference/skyfieldelements.inc"
#undef SKYFIELD_CONTACTS
};
// Every solar eclipse of 2001-2030, around Skyfield's greatest eclipse.
const SkyfieldContacts kSkyfieldContacts2001To2030[]{
#include "reference/skyfieldcontacts20012030.inc"
};

TEST_F(BesselPlaneDE405, ElementsAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const Frame& frame : {Frame(GCRF{}), Frame(TrueOfDate{})}) {
        const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, frame, eclipseModels(*engine));
        for (const SkyfieldElements& r : kSkyfieldElements) {
            const auto [e, a] = search.computeElements(ttJd(r.jd));
            EXPECT_NEAR(e.x, r.x, 1e-6) << r.jd;
            EXPECT_NEAR(e.y, r.y, 1e-6) << r.jd;
            EXPECT_NEAR(std::atan2(e.sinD, e.cosD), r.d, 1e-6) << r.jd;
            EXPECT_NEAR(std::remainder(e.mu - r.mu, 2 * kPi), 0.0, 1e-6) << r.jd;
            EXPECT_NEAR(e.l1, r.l1, 1e-6) << r.jd;
            EXPECT_NEAR(e.l2, r.l2, 1e-6) << r.jd;
            EXPECT_GT(e.tanF1, 0.0);
            EXPECT_LT(e.tanF2, 0.0);
            EXPECT_NEAR(a.m, std::hypot(e.x, e.y), 1e-15);
        }
    }
}

TEST_F(BesselPlaneDE405, EarthWideTestCountsTheParallaxesUnlessTold)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const auto geometry = [&](bool ignoreParallax) {
        return BesselPlaneEclipse(*engine, Place(NaifIdBody(10)), Place(NaifIdBody(301)), NaifIdBody(399),
                                  ignoreParallax, kWgs84, Frame(GCRF{}), models);
    };
    const BesselPlaneEclipse withParallax = geometry(false), withoutParallax = geometry(true);
    const Date greatest = ttJd(2460409.262841075), weekLater = ttJd(2460416.26);
    // Ten minutes after P1 (Swiss Ephemeris): only the parallax brings the shadow onto the Earth.
    const Date nearP1 = ttJd(2460409.155161640 + 10.0 / 1440);
    const Observer centre(NaifIdBody(399), Frame(GCRF{}));
    const auto [separation, rMoon, rSun] = withParallax.computeLocalCircumstancesQuantities(nearP1, centre);
    ASSERT_GT(separation.data(), rMoon.data() + rSun.data());
    EXPECT_TRUE(withParallax.isEclipse(nearP1));
    EXPECT_FALSE(withoutParallax.isEclipse(nearP1));
    EXPECT_TRUE(withParallax.isEclipse(greatest));
    EXPECT_TRUE(withoutParallax.isEclipse(greatest));
    EXPECT_FALSE(withParallax.isEclipse(weekLater));
    EXPECT_FALSE(withParallax.isEclipse(ttJd(2460409.155161640 - 30.0 / 1440)));
}

// The minute tables and the zero search of the solar-eclipse search both
// find the roots of the Skyfield reference.
TEST_F(BesselPlaneDE405, ContactsAgainstSkyfieldRoots)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(GCRF{}), eclipseModels(*engine));
    const ScalarQuantity<double, Second> precision(0.1, Second());
    const std::vector<E> codes{E::P1, E::P4, E::C1, E::C2};
    for (const SkyfieldContacts& r : kSkyfieldContacts) {
        SCOPED_TRACE(r.greatest);
        const Date greatest = ttJd(r.greatest);
        // The geometry's minute-table getEvent, called through the search beside its own.
        const auto tabulated = search.getEvent(greatest, precision, codes);
        const auto searched = search.getEvent(greatest, precision);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            for (const auto* list : {&tabulated, &searched}) {
                const auto found = std::find_if(list->begin(), list->end(),
                                                [&](const auto& c) { return std::get<1>(c) == codes[k]; });
                if (r.jd[k] == 0) {
                    EXPECT_EQ(found, list->end()) << static_cast<int>(codes[k]);
                    continue;
                }
                ASSERT_NE(found, list->end()) << static_cast<int>(codes[k]);
                EXPECT_NEAR((std::get<0>(*found) - ttJd(r.jd[k])).data() * 86400.0, 0.0, 1.0)
                    << static_cast<int>(codes[k]);
            }
        }
        // The contacts found come in the order asked for.
        std::vector<E> expected, order;
        for (std::size_t k = 0; k < codes.size(); ++k)
            if (r.jd[k] != 0)
                expected.push_back(codes[k]);
        for (const auto& c : tabulated)
            order.push_back(std::get<1>(c));
        EXPECT_EQ(order, expected);
    }
}

TEST_F(BesselPlaneDE405, ContactsOf2001To2030AgainstSkyfieldRoots)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(GCRF{}), eclipseModels(*engine));
    const ScalarQuantity<double, Second> precision(0.1, Second());
    const std::vector<E> codes{E::P1, E::P4, E::C1, E::C2};
    ASSERT_GE(std::size(kSkyfieldContacts2001To2030), 60u);
    double worst = 0;
    for (const SkyfieldContacts& r : kSkyfieldContacts2001To2030) {
        SCOPED_TRACE(r.greatest);
        const auto found = search.getEvent(ttJd(r.greatest), precision);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const auto c = std::find_if(found.begin(), found.end(),
                                        [&](const auto& contact) { return std::get<1>(contact) == codes[k]; });
            if (r.jd[k] == 0) {
                EXPECT_EQ(c, found.end()) << static_cast<int>(codes[k]);
                continue;
            }
            ASSERT_NE(c, found.end()) << static_cast<int>(codes[k]);
            const double seconds = (std::get<0>(*c) - ttJd(r.jd[k])).data() * 86400.0;
            EXPECT_NEAR(seconds, 0.0, 1.0) << static_cast<int>(codes[k]);
            worst = std::max(worst, std::abs(seconds));
        }
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

// ---- A star as source.

// The eclipse engine with the Hipparcos excerpt as star catalogue.
std::unique_ptr<Ambrix> makeStarEclipseEngine()
{
    const std::string data = withProvider(dataSection(true), R"("starcatalogprovider": {"HIPPARCOS-311": {"file": ")" +
                                                                 hipparcosExcerpt() + R"("}})");
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + data + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" + kEclipseCorrections + "}"));
    return engine;
}

class BesselStarSource : public SuiteEngine<makeStarEclipseEngine> {};

TEST_F(BesselStarSource, ElementsOfAStar)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const Place star(StarId(HIPStar{1}));
    const BesselPlaneEclipse geometry(*engine, star, Place(NaifIdBody(301)), NaifIdBody(399), false, kWgs84,
                                      Frame(GCRF{}), models);
    EXPECT_EQ(geometry.getPhysicalData().sourceRadius.data(), 0.0);
    const double k = geometry.getPhysicalData().occultingRadius.data() / geometry.getPhysicalData().targetRadius.data();
    EXPECT_NEAR(k, 1737.4 / 6378.1366, 1e-15);
    const Observer centre(NaifIdBody(399), Frame(TrueOfDate{}));
    for (const double jd : {2451545.0, 2460409.26, 2460500.75}) {
        const Date t = ttJd(jd);
        const Elements e = geometry.computeBesselianElements(t);
        EXPECT_EQ(e.l1, k);
        EXPECT_EQ(e.l2, -k);
        EXPECT_EQ(e.tanF1, 0.0);
        EXPECT_EQ(e.tanF2, 0.0);
        // The Moon projected on the plane perpendicular to the star's direction.
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> s;
        PosCartesian<double, Km> m;
        engine->getPos(t, star, centre, models, s);
        engine->getPos(t, Place(NaifIdBody(301)), centre, models, m);
        const double a = s.cvalue<0>(), d = s.cvalue<1>();
        const double re = geometry.getPhysicalData().targetRadius.data();
        const double px = -std::sin(a) * m.x() + std::cos(a) * m.y();
        const double py = -std::sin(d) * std::cos(a) * m.x() - std::sin(d) * std::sin(a) * m.y() + std::cos(d) * m.z();
        const double pz = std::cos(d) * std::cos(a) * m.x() + std::cos(d) * std::sin(a) * m.y() + std::sin(d) * m.z();
        // The directions agree; the distance is the length of the Moon's geometric
        // geocentric position at the light-time-retarded date, which differs from
        // the length of its apparent position by the Earth's motion in the light
        // time along the line of sight (up to 1e-4).
        EXPECT_NEAR(e.x / e.z, px / pz, 1e-10) << jd;
        EXPECT_NEAR(e.y / e.z, py / pz, 1e-10) << jd;
        EXPECT_NEAR(std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z) * re / std::sqrt(px * px + py * py + pz * pz), 1.0, 3e-4)
            << jd;
        EXPECT_NEAR(e.sinD, std::sin(d), 1e-15);
        const auto [separation, rMoon, rStar] = geometry.computeLocalCircumstancesQuantities(t, centre);
        EXPECT_EQ(rStar.data(), 0.0);
        EXPECT_GT(rMoon.data(), 0.0);
    }
}

} // namespace
} // namespace ambrix::test
