// The solar-eclipse searches: the Earth-wide classification, obscuration,
// magnitude and angle reduction on given quantities; the Earth-wide eclipses
// of 1960-2059 on DE405 against Swiss Ephemeris (reference/swe_solar_contacts.c)
// and Astronomy Engine (its search run at test time, astronomyengine.h), the
// local eclipses of 2017-08-21 and 2024-04-08 at ten places against Astronomy
// Engine, the records, and the same results with and without threads.
#include "eclipsesupport.h"

#include "../support/suiteengines.h"
#include "astronomyengine.h"
#include "astro/eclipseshortcuts.h"
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/solareclipse.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "budgetscope.h"
#include "exceptiontext.h"
#include "phenomena/extremumphenomena.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using E = EclipseEvent;
using T = SolarEclipseType;
using Date = JulianDay<double, TT>;
using Radians = ScalarQuantity<double, Radian>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

Radians rad(double v) { return Radians(v, Radian()); }
double secondsApart(const Date& a, const Date& b) { return 86400.0 * (a - b).data(); }

// ---- The Earth-wide type from the contacts and the annularity tests.

struct GlobalTypeCase {
    std::vector<E> events;
    std::map<E, bool> annular; // by instant tested; absent: total
    T expected;
};

TEST(SolarEclipseGlobal, TypeFromContacts)
{
    const std::vector<E> central{E::P1, E::U1, E::C1, E::C2, E::U4, E::P4, E::Greatest};
    const std::vector<E> nonCentral{E::P1, E::U1, E::U4, E::P4, E::Greatest};
    const std::map<E, bool> all{{E::Greatest, true}, {E::U1, true}, {E::U4, true}};
    const std::map<E, bool> notAtU4{{E::Greatest, true}, {E::U1, true}, {E::U4, false}};
    const std::map<E, bool> onlyU4{{E::U4, true}};
    const std::vector<GlobalTypeCase> cases{
        {{}, {}, T::None},
        {{E::Greatest}, all, T::None},
        {{E::P4, E::U4, E::C2, E::Greatest}, all, T::None},
        {{E::P1, E::P4, E::Greatest}, all, T::NonCentralPartialEclipse},
        {central, {}, T::CentralTotalEclipse},
        {central, all, T::CentralAnnularEclipse},
        {central, notAtU4, T::CentralHybridEclipse},
        {central, onlyU4, T::CentralHybridEclipse},
        {nonCentral, {}, T::NonCentralTotalEclipse},
        {nonCentral, all, T::NonCentralAnnularEclipse},
        {nonCentral, notAtU4, T::NonCentralHybridEclipse},
        // A missing U1 or U4 is not tested: the type follows the instants found.
        {{E::P1, E::C1, E::U1, E::Greatest}, all, T::CentralAnnularEclipse},
        {{E::P1, E::C1, E::U4, E::Greatest}, notAtU4, T::CentralHybridEclipse},
        {{E::P1, E::C1, E::Greatest}, {}, T::CentralTotalEclipse},
        {{E::P1, E::U4, E::Greatest, E::U1}, all, T::NonCentralAnnularEclipse},
    };
    const Date t = ttJd(2460409.25);
    for (const GlobalTypeCase& c : cases) {
        std::vector<EclipseContact> events;
        for (std::size_t k = 0; k < c.events.size(); ++k)
            events.emplace_back(t + ScalarQuantity<double, Day>(0.01 * k, Day()), c.events[k]);
        std::vector<std::pair<T, E>> asked;
        const auto isAnnular = [&](Date, T type, E event) {
            asked.emplace_back(type, event);
            const auto found = c.annular.find(event);
            return found != c.annular.end() && found->second;
        };
        T type = T::None;
        EXPECT_NO_THROW(type = SolarEclipseSearch::classifyGlobal(events, isAnnular)) << c.events.size();
        EXPECT_EQ(type, c.expected) << c.events.size() << " " << static_cast<int>(c.expected);
        // The base type is given to every test, the greatest phase first.
        for (const auto& [base, event] : asked)
            EXPECT_TRUE(base == T::CentralTotalEclipse || base == T::NonCentralTotalEclipse);
        if (!asked.empty()) {
            EXPECT_EQ(asked.front().second, E::Greatest);
        }
    }
}

// The first listed contact of a code is the one tested.
TEST(SolarEclipseGlobal, FirstContactOfACodeIsTested)
{
    const Date t = ttJd(2460409.25);
    const ScalarQuantity<double, Day> minute10(10.0 / 1440, Day()), minute20(20.0 / 1440, Day()),
        minute30(30.0 / 1440, Day());
    const std::vector<EclipseContact> events{{t - minute30, E::P1}, {t - minute20, E::U1},
                                             {t - minute10, E::U1}, {t + minute20, E::U4},
                                             {t, E::Greatest}};
    const std::function<bool(Date, T, E)> annularAt = [&](Date d, T, E) { return d == t - minute20 || d == t || d == t + minute20; };
    EXPECT_EQ(SolarEclipseSearch::classifyGlobal(events, annularAt), T::NonCentralAnnularEclipse);
}

// ---- Obscuration, magnitude, angles.

// The lens common to two discs by the textbook formula, over the Sun's disc.
double lensOverSun(double s, double rM, double rS)
{
    const double a = rM * rM * std::acos((s * s + rM * rM - rS * rS) / (2 * s * rM));
    const double b = rS * rS * std::acos((s * s + rS * rS - rM * rM) / (2 * s * rS));
    const double c = 0.5 * std::sqrt((-s + rM + rS) * (s + rM - rS) * (s - rM + rS) * (s + rM + rS));
    return (a + b - c) / (kPi * rS * rS);
}

TEST(SolarEclipseLocal, Obscuration)
{
    const double rS = 0.004654, rM = 0.004520;
    using Q = std::tuple<Radians, Radians, Radians>;
    // Overlapping discs: the lens.
    for (const double s : {0.0005, 0.002, 0.005, 0.009, 0.0091})
        EXPECT_NEAR(SolarEclipseSearch::obscurationOf(Q{rad(s), rad(rM), rad(rS)}), lensOverSun(s, rM, rS), 1e-12)
            << s;
    // Discs touching from outside: nothing covered.
    EXPECT_NEAR(SolarEclipseSearch::obscurationOf(Q{rad(rM + rS), rad(rM), rad(rS)}), 0.0, 1e-12);
    // The Moon inside the Sun (annular): the ratio of the areas.
    EXPECT_DOUBLE_EQ(SolarEclipseSearch::obscurationOf(Q{rad(0.0), rad(rM), rad(rS)}), rM * rM / (rS * rS));
    EXPECT_DOUBLE_EQ(SolarEclipseSearch::obscurationOf(Q{rad(0.0001), rad(rM), rad(rS)}), rM * rM / (rS * rS));
    // The Sun inside the Moon (total): 1, never more.
    EXPECT_EQ(SolarEclipseSearch::obscurationOf(Q{rad(0.0), rad(rS * 1.05), rad(rS)}), 1.0);
    EXPECT_EQ(SolarEclipseSearch::obscurationOf(Q{rad(0.0001), rad(rS * 1.05), rad(rS)}), 1.0);
    EXPECT_EQ(SolarEclipseSearch::obscurationOf(Q{rad(0.0), rad(rS), rad(rS)}), 1.0);
}

TEST(SolarEclipseLocal, Magnitude)
{
    using Q = std::tuple<Radians, Radians, Radians>;
    const double rS = 0.004654, rM = 0.004800;
    EXPECT_DOUBLE_EQ(SolarEclipseSearch::magnitudeOf(Q{rad(0.003), rad(rM), rad(rS)}, true),
                     (rM + rS - 0.003) / (2 * rS));
    EXPECT_DOUBLE_EQ(SolarEclipseSearch::magnitudeOf(Q{rad(rM + rS), rad(rM), rad(rS)}, true), 0.0);
    EXPECT_DOUBLE_EQ(SolarEclipseSearch::magnitudeOf(Q{rad(0.0001), rad(rM), rad(rS)}, false), rM / rS);
    EXPECT_GT(SolarEclipseSearch::magnitudeOf(Q{rad(0.0001), rad(rM), rad(rS)}, false), 1.0);
}

TEST(SolarEclipseLocal, AnglesNeverReach360)
{
    const struct {
        double in, out;
    } cases[]{{0.0, 0.0},       {-1e-15, 0.0},   {-1e-12, 360.0 - 1e-12}, {360.0, 0.0}, {359.5, 359.5},
              {720.5, 0.5},     {-720.25, 359.75}, {std::nextafter(360.0, 0.0), std::nextafter(360.0, 0.0)}};
    for (const auto& c : cases) {
        const double r = internal::reduceDeg360(c.in);
        EXPECT_DOUBLE_EQ(r, c.out) << c.in;
        EXPECT_GE(r, 0.0) << c.in;
        EXPECT_LT(r, 360.0) << c.in;
    }
    EXPECT_TRUE(std::isnan(internal::reduceDeg360(kNaN)));
    // A huge finite value is reduced at once.
    const double huge = internal::reduceDeg360(1e300);
    EXPECT_GE(huge, 0.0);
    EXPECT_LT(huge, 360.0);
}

// ---- Shared steps.

TEST(EclipseSearchSteps, WindowsFirstPerCodeAndDurations)
{
    const Date t = ttJd(2460409.25);
    const std::function<double(Date)> f = [](Date) { return 1.0; };
    const std::function<int(double, double)> check = &BesselPlaneEclipse::checkSolution;
    const auto before = internal::makeContactTask<double>(E::P2, t, f, check);
    const auto after = internal::makeContactTask<double>(E::P3, t, f, check);
    EXPECT_NEAR(secondsApart(t, before.t0), 4 * 3600.0, 1e-4);
    EXPECT_EQ(before.t1, t);
    EXPECT_EQ(after.t0, t);
    EXPECT_NEAR(secondsApart(after.t1, t), 4 * 3600.0, 1e-4);

    const auto minutes = [](double m) { return ScalarQuantity<double, Day>(m / 1440, Day()); };
    const std::vector<std::tuple<E, Date, int>> triples{
        {E::P1, t - minutes(60), 1}, {E::P1, t - minutes(70), 2}, {E::U1, t - minutes(2), 3},
        {E::Greatest, t, 4},         {E::P4, t + minutes(65), 5}};
    const auto events = internal::firstPerCodeEvents(triples);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.at(E::P1).second, 1);
    EXPECT_EQ(events.begin()->first, E::P1);
    const SolarEclipseDurations d = internal::contactDurations(triples);
    EXPECT_NEAR(d.penumbral.data(), 125.0, 1e-6);
    EXPECT_EQ(d.umbral.data(), 0.0);
    const auto elevation = [](int data) { return data == 3 ? 0.1 : (data == 5 ? kNaN : -0.1); };
    EXPECT_TRUE(internal::isOneAboveHorizon(triples, elevation));
    EXPECT_FALSE(internal::isOneAboveHorizon(triples, [](int) { return 0.0; }));
    EXPECT_FALSE(internal::isOneAboveHorizon(triples, [](int) { return kNaN; }));
}

// ---- Earth-wide eclipses of 1960-2059 on DE405.

struct SweType {
    int flags;
    double greatest;
};
const SweType kSweEclipses[]{
#include "reference/swe_solar_eclipses.inc"
};

// Swiss Ephemeris's flags.
constexpr int kSweCentral = 1, kSweNonCentral = 2, kSweTotal = 4, kSweAnnular = 8, kSwePartial = 16,
              kSweHybrid = 32;

// The type that Swiss Ephemeris's flags name.
T typeOfSwe(int flags)
{
    const bool central = (flags & kSweCentral) != 0;
    if ((flags & kSwePartial) != 0)
        return T::NonCentralPartialEclipse;
    if ((flags & kSweHybrid) != 0)
        return central ? T::CentralHybridEclipse : T::NonCentralHybridEclipse;
    if ((flags & kSweAnnular) != 0)
        return central ? T::CentralAnnularEclipse : T::NonCentralAnnularEclipse;
    if ((flags & kSweTotal) != 0)
        return central ? T::CentralTotalEclipse : T::NonCentralTotalEclipse;
    (void)kSweNonCentral;
    return T::None;
}

class SolarEclipseSearchDE405 : public SuiteEngine<makeDefaultEclipseEngine> {};

const Date k1960 = ttJd(2436934.5);
const Date k2060 = ttJd(2473459.5);
const ScalarQuantity<double, Second> kAccuracy(0.1, Second());

TEST_F(SolarEclipseSearchDE405, EarthWideEclipsesOf1960To2059)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_EQ(std::size(kSweEclipses), 222u);
    NumberRows ae; // peak, kind
    ASSERT_TRUE(astronomyEngineEclipses("solar", 1960, 2059, 2, ae));
    ASSERT_EQ(ae.size(), 222u);
    const auto records = engine->getSolarEclipse(k1960, k2060, kWgs84, kAccuracy, Frame(TrueOfDate{}),
                                                 eclipseModels(*engine));
    ASSERT_EQ(records.size(), 222u);
    double worstSwe = 0, worstAe = 0;
    int typeDifferences = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const auto& r = records[k];
        const Date greatest = r.events.at(E::Greatest).first;
        const double apartSwe = secondsApart(greatest, ttJd(kSweEclipses[k].greatest));
        const double apartAe = secondsApart(greatest, ttJd(ae[k][0]));
        EXPECT_LT(std::abs(apartSwe), 5.0) << kSweEclipses[k].greatest;
        EXPECT_LT(std::abs(apartAe), 15.0) << ae[k][0];
        worstSwe = std::max(worstSwe, std::abs(apartSwe));
        worstAe = std::max(worstAe, std::abs(apartAe));
        const T expected = typeOfSwe(kSweEclipses[k].flags);
        if (r.type != expected) {
            ++typeDifferences;
            std::cout << "type differs at " << kSweEclipses[k].greatest << ": " << toString(r.type) << " against "
                      << toString(expected) << "\n";
        }
        EXPECT_TRUE(std::isnan(r.characteristics.obscuration));
        EXPECT_EQ(r.events.count(E::P1), 1u) << kSweEclipses[k].greatest;
        if (r.type == T::NonCentralPartialEclipse) {
            EXPECT_EQ(r.durations.umbral.data(), 0.0);
            EXPECT_EQ(r.events.count(E::U1) + r.events.count(E::C1), 0u);
            EXPECT_GT(r.characteristics.magnitude, 0.0);
            EXPECT_LT(r.characteristics.magnitude, 1.0);
        } else {
            EXPECT_GT(r.durations.umbral.data(), 0.0);
        }
        // The ratio of the apparent diameters at the greatest point.
        if (r.type == T::CentralTotalEclipse) {
            EXPECT_GT(r.characteristics.magnitude, 1.0) << kSweEclipses[k].greatest;
        }
        if (r.type == T::CentralAnnularEclipse) {
            EXPECT_LT(r.characteristics.magnitude, 1.0) << kSweEclipses[k].greatest;
        }
        EXPECT_GT(r.durations.penumbral.data(), 60.0);
    }
    EXPECT_EQ(typeDifferences, 0);
    std::cout << "greatest: largest difference to Swiss Ephemeris " << worstSwe << " s, to Astronomy Engine "
              << worstAe << " s\n";
}


// ---- Local eclipses of 2017-08-21 and 2024-04-08 at ten places.

struct AeLocal {
    int place;
    int kind; // 0 partial, 1 annular, 2 total
    double obscuration;
    double jd[5]; // P1, U1, greatest, U4, P4 (TT; 0 absent)
    double altitude;
};
const AeLocal kAeLocal[]{
#include "reference/astronomy_engine_local.inc"
};
// Longitude, latitude (degrees), height (m): reference/local_eclipse_places.json.
const double kPlaces[][3]{{-121.129, 44.633, 0},   {-106.3131, 42.8666, 0}, {-86.7816, 36.1627, 0},
                          {-79.9311, 32.7765, 0},  {-74.006, 40.7128, 0},   {-96.797, 32.7767, 0},
                          {-81.6944, 41.4993, 0},  {-73.5673, 45.5017, 0},  {-99.1332, 19.4326, 0},
                          {-0.1276, 51.5072, 0}};
const double kEclipseDays[]{2457987.27, 2460409.28};

Observer placeObserver(int k)
{
    return Observer(Place(earthPlace(kPlaces[k][0], kPlaces[k][1], kPlaces[k][2] / 1000)), Frame(TrueOfDate{}));
}

TEST_F(SolarEclipseSearchDE405, LocalEclipsesAgainstAstronomyEngine)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const E codes[]{E::P1, E::U1, E::Greatest, E::U4, E::P4};
    double worst = 0, worstObscuration = 0;
    int dropped = 0;
    for (const AeLocal& ae : kAeLocal) {
        const Observer observer = placeObserver(ae.place);
        // The eclipse of the day searched: Astronomy Engine skips one that is
        // not seen and gives a later one.
        const double day = std::abs(ae.jd[2] - kEclipseDays[0]) < 1 ? kEclipseDays[0] : kEclipseDays[1];
        const auto records =
            engine->getSolarEclipse(ttJd(day - 0.5), ttJd(day + 0.5), observer, kAccuracy, Frame(TrueOfDate{}), models);
        if (std::abs(ae.jd[2] - day) > 1) {
            // Not seen there: under the horizon at every contact.
            EXPECT_TRUE(records.empty()) << ae.place;
            ++dropped;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << ae.place << " " << day;
        const auto& r = records[0];
        const T expected = ae.kind == 0 ? T::ObserverPartialEclipse
                                        : (ae.kind == 2 ? T::ObserverTotalEclipse : T::ObserverAnnularEclipse);
        EXPECT_EQ(r.type, expected) << ae.place << " " << day;
        for (int k = 0; k < 5; ++k) {
            if (codes[k] == E::Greatest)
                continue;
            if (ae.jd[k] == 0) {
                EXPECT_EQ(r.events.count(codes[k]), 0u) << ae.place << " " << day << " " << k;
                continue;
            }
            ASSERT_EQ(r.events.count(codes[k]), 1u) << ae.place << " " << day << " " << k;
            const double apart = secondsApart(r.events.at(codes[k]).first, ttJd(ae.jd[k]));
            EXPECT_LT(std::abs(apart), 5.0) << ae.place << " " << day << " " << k;
            worst = std::max(worst, std::abs(apart));
        }
        EXPECT_NEAR(r.characteristics.obscuration, ae.obscuration, 0.002) << ae.place << " " << day;
        worstObscuration = std::max(worstObscuration, std::abs(r.characteristics.obscuration - ae.obscuration));
        if (r.type == T::ObserverTotalEclipse) {
            EXPECT_EQ(r.characteristics.obscuration, 1.0);
            EXPECT_GT(r.characteristics.magnitude, 1.0);
        }
        if (r.type == T::ObserverPartialEclipse) {
            EXPECT_EQ(r.durations.umbral.data(), 0.0);
        }
        for (const auto& [code, entry] : r.events) {
            for (const double angle : {entry.second.positionAngle.data(), entry.second.zenithAngle.data()}) {
                EXPECT_GE(angle, 0.0);
                EXPECT_LT(angle, 360.0);
            }
        }
    }
    EXPECT_EQ(dropped, 1);
    std::cout << "local contacts: largest difference to Astronomy Engine " << worst << " s, obscuration "
              << worstObscuration << "\n";
}

// An eclipse under way at London on 2024-04-08 (the discs overlap at the
// least topocentric elongation) with the Sun below its horizon throughout is
// dropped; its contacts are still found.
// The local search's candidates, screened from the Earth's centre, are the
// topocentric elongation minima of the whole search, date for date and bit
// for bit: over the century at Paris, and over 2000-2029 at places where the
// parallax is largest or the height is far from 0 (equator, pole, 8.8 km up,
// 400 m below the ellipsoid).
TEST_F(SolarEclipseSearchDE405, ScreenedMinimaAreTheObserversMinima)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const auto bits = [](const std::vector<Date>& dates) {
        std::vector<std::uint64_t> out;
        for (const Date& d : dates) {
            out.push_back(std::bit_cast<std::uint64_t>(d.date1()));
            out.push_back(std::bit_cast<std::uint64_t>(d.date2()));
        }
        return out;
    };
    const struct {
        double lon, lat, heightKm;
        Date t0, t1;
    } cases[]{
        {2.3522, 48.8566, 0.035, k1960, k2060},   {-78.5, 0.0, 2.8, ttJd(2451544.5), ttJd(2462502.5)},
        {0.0, 90.0, 0.0, ttJd(2451544.5), ttJd(2462502.5)}, {86.925, 27.988, 8.8, ttJd(2451544.5), ttJd(2462502.5)},
        {35.5, 31.5, -0.4, ttJd(2451544.5), ttJd(2462502.5)},
    };
    const Place moon(NaifIdBody(301)), sun(NaifIdBody(10));
    const SolarEclipseSearch search =
        createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models.selectAirlessModels());
    for (const auto& c : cases) {
        const Observer observer(Place(earthPlace(c.lon, c.lat, c.heightKm)), Frame(TrueOfDate{}));
        const std::vector<Date> screened = internal::moonSunMinimaSeenFrom(
            *engine, c.t0, c.t1, observer, internal::kLunationCandidateStep, kAccuracy, models);
        const std::vector<Date> all = internal::elongationMinima(*engine, c.t0, c.t1, moon, sun, observer,
                                                                 internal::kLunationCandidateStep, kAccuracy, models);
        EXPECT_GT(all.size(), 12 * 29u) << c.lon << " " << c.lat;
        EXPECT_EQ(bits(screened), bits(all)) << c.lon << " " << c.lat;
        // Left out above 1 degree (as the local search does): minima of the
        // others that the observer sees above it, no eclipse there, and
        // some of those.
        const std::vector<Date> kept = internal::moonSunMinimaSeenFrom(
            *engine, c.t0, c.t1, observer, internal::kLunationCandidateStep, kAccuracy, models, 1.0);
        std::size_t next = 0, low = 0;
        const Observer inertial(observer.getPlace(), Frame(BCRF{}));
        for (const Date& d : all) {
            const bool isKept = next < kept.size() && bits({kept[next]}) == bits({d});
            next += isKept ? 1 : 0;
            const double degrees =
                engine->getElongation(d, moon, sun, inertial, Radian(), models.selectAirlessModels()).data() * 180 /
                std::numbers::pi;
            if (degrees <= 1.0) {
                ++low;
                EXPECT_TRUE(isKept) << d.date1() + d.date2() << " " << degrees;
            }
            if (!isKept) {
                EXPECT_FALSE(search.isSolarEclipse(d, observer)) << d.date1() + d.date2();
            }
        }
        EXPECT_EQ(next, kept.size()) << c.lon << " " << c.lat; // kept in order, none new
        EXPECT_LT(kept.size(), all.size() / 2) << c.lon << " " << c.lat;
        EXPECT_GE(kept.size(), low);
    }
    // An observer that is not on the Earth's surface takes the whole search.
    const Observer centre(Place(NaifIdBody(399)), Frame(TrueOfDate{}));
    EXPECT_EQ(bits(internal::moonSunMinimaSeenFrom(*engine, ttJd(2460300.5), ttJd(2460500.5), centre,
                                                   internal::kLunationCandidateStep, kAccuracy, models)),
              bits(internal::elongationMinima(*engine, ttJd(2460300.5), ttJd(2460500.5), moon, sun, centre,
                                              internal::kLunationCandidateStep, kAccuracy, models)));
}

// The screen's bound: the Moon's parallax at its least distance and the
// margins, about 1.07 degrees on the Earth's surface.
TEST(EclipseSearchSteps, ElongationBound)
{
    EXPECT_NEAR(internal::moonSunElongationBound(6378.137), 1.0442 + 0.0026 + 0.02, 1e-4);
    EXPECT_NEAR(internal::moonSunElongationBound(0.0), 0.02, 1e-15);
}

TEST_F(SolarEclipseSearchDE405, EclipseUnderTheHorizonDropped)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const Observer london = placeObserver(9);
    const Date t0 = ttJd(kEclipseDays[1] - 0.5), t1 = ttJd(kEclipseDays[1] + 0.5);
    EXPECT_TRUE(engine->getSolarEclipse(t0, t1, london, kAccuracy, Frame(TrueOfDate{}), models).empty());
    const auto minima = engine->getElongationPhenomena(t0, t1, Place(NaifIdBody(301)), Place(NaifIdBody(10)), london,
                                                       {ElongationPhenomena::Minimum}, internal::kLunationCandidateStep,
                                                       kAccuracy, models.selectAirlessModels());
    ASSERT_EQ(minima.size(), 1u);
    const Date greatest = std::get<0>(minima[0]);
    const SolarEclipseSearch search =
        createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models.selectAirlessModels());
    EXPECT_TRUE(search.isSolarEclipse(greatest, london));
    const auto contacts = engine->getSolarEclipseEvent(greatest, london, kAccuracy, Frame(TrueOfDate{}), models);
    const T type = search.getType(contacts, london);
    EXPECT_EQ(type, T::ObserverPartialEclipse);
    std::vector<EclipseLocalContact> triples;
    for (const auto& [date, code] : contacts) {
        triples.emplace_back(code, date, search.getEventData(date, type, code, london));
        EXPECT_LE(std::get<2>(triples.back()).sun.azEl.cvalue<1>(), 0.0) << static_cast<int>(code);
    }
    EXPECT_FALSE(SolarEclipseSearch::isOneEventAboveHorizon(triples));
}

// A span without new Moon, or whose new Moon gives no eclipse, gives nothing;
// a greatest phase inside the span is reported with contacts outside it.
TEST_F(SolarEclipseSearchDE405, SpanEdges)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const Frame tod{TrueOfDate{}};
    EXPECT_TRUE(engine->getSolarEclipse(ttJd(2460395.0), ttJd(2460405.0), kWgs84, kAccuracy, tod, models).empty());
    EXPECT_TRUE(engine->getSolarEclipse(ttJd(2460430.0), ttJd(2460450.0), kWgs84, kAccuracy, tod, models).empty());
    // 2024-04-08: greatest at JD 2460409.2628, P1 2.6 hours before it.
    const auto records = engine->getSolarEclipse(ttJd(2460409.25), ttJd(2460409.27), kWgs84, kAccuracy, tod, models);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, T::CentralTotalEclipse);
    EXPECT_LT(records[0].events.at(E::P1).first, ttJd(2460409.25));
    EXPECT_GT(records[0].events.at(E::P4).first, ttJd(2460409.27));
    EXPECT_EQ(records[0].events.size(), 11u);
    EXPECT_TRUE(engine->getSolarEclipse(ttJd(2460409.27), ttJd(2460409.30), kWgs84, kAccuracy, tod, models).empty());
    // The physical data of the search: the ellipsoid's flattening.
    EXPECT_EQ(records[0].physicalData.targetFlattening, kWgs84.flattening);
}

TEST_F(SolarEclipseSearchDE405, Failures)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const Observer centre(Place(NaifIdBody(399)), Frame(TrueOfDate{}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getSolarEclipse(ttJd(2460400.0), ttJd(2460420.0), centre, kAccuracy, Frame(TrueOfDate{}),
                                          models);
              }),
              "The observer should have a celestiodetic position");
    const AppliedModel withoutEclipseModel(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
    EXPECT_THROW(engine->getSolarEclipse(ttJd(2460400.0), ttJd(2460420.0), kWgs84, kAccuracy, Frame(TrueOfDate{}),
                                         withoutEclipseModel),
                 std::runtime_error);
}

// ---- The same results with the parallel switch off and budgets 1 and 16.

std::unique_ptr<Ambrix> makeEclipseEngines(bool parallel) { return makeEclipseEngine({}, parallel); }
class SolarEclipseThreadsDE405 : public SuiteEngines<&makeEclipseEngines> {};

template <class Record>
std::vector<std::uint64_t> bitsOf(const std::vector<Record>& records)
{
    std::vector<std::uint64_t> bits;
    const auto put = [&](double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); };
    for (const Record& r : records) {
        bits.push_back(static_cast<std::uint64_t>(r.type));
        put(r.characteristics.magnitude);
        put(r.characteristics.obscuration);
        put(r.durations.umbral.data());
        put(r.durations.penumbral.data());
        for (const auto& [code, entry] : r.events) {
            bits.push_back(static_cast<std::uint64_t>(code));
            put(entry.first.date1());
            put(entry.first.date2());
            put(entry.second.sun.azEl.template cvalue<1>());
            put(entry.second.moon.raDec.template cvalue<0>());
        }
    }
    return bits;
}

TEST_F(SolarEclipseThreadsDE405, SameResultsWhateverTheThreads)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_TRUE(parallel->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    const Date t0 = ttJd(2460310.5), t1 = ttJd(2460676.5); // 2024
    const Observer dallas = placeObserver(5);
    const auto global = [&](Ambrix& engine) {
        return bitsOf(engine.getSolarEclipse(t0, t1, kWgs84, kAccuracy, Frame(TrueOfDate{}), eclipseModels(engine)));
    };
    const auto local = [&](Ambrix& engine) {
        return bitsOf(engine.getSolarEclipse(t0, t1, dallas, kAccuracy, Frame(TrueOfDate{}), eclipseModels(engine)));
    };
    const auto referenceGlobal = global(*sequential);
    const auto referenceLocal = local(*sequential);
    ASSERT_FALSE(referenceGlobal.empty());
    ASSERT_FALSE(referenceLocal.empty());
    for (const std::int32_t budget : {1, 16}) {
        const ambrix::testing::BudgetScope scope(budget);
        EXPECT_EQ(global(*parallel), referenceGlobal) << budget;
        EXPECT_EQ(local(*parallel), referenceLocal) << budget;
    }
}

// ---- The same century with and without the quantities of a date shared.

// Every number of the results, contacts in list order (sorted by code and
// date when sorted is set, for the order of threads).
std::vector<std::uint64_t> globalBitsOf(std::vector<SolarEclipseGlobalResult> results, bool sorted)
{
    std::vector<std::uint64_t> bits;
    const auto put = [&](double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); };
    const auto putBody = [&](const EclipseEventBodyData& b) {
        put(b.raDec.cvalue<0>());
        put(b.raDec.cvalue<1>());
        put(b.azEl.cvalue<0>());
        put(b.azEl.cvalue<1>());
        put(b.apparentRadius.data());
        put(b.parallax.data());
        bits.push_back(b.centerOfFigure.has_value());
        if (b.centerOfFigure) {
            put(b.centerOfFigure->cvalue<0>());
            put(b.centerOfFigure->cvalue<1>());
        }
    };
    for (auto& [type, contacts, characteristics, durations, physical] : results) {
        if (sorted)
            std::sort(contacts.begin(), contacts.end(), [](const auto& a, const auto& b) {
                return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
            });
        bits.push_back(static_cast<std::uint64_t>(type));
        put(characteristics.magnitude);
        put(characteristics.obscuration);
        put(durations.umbral.data());
        put(durations.penumbral.data());
        for (const auto& [code, date, data] : contacts) {
            bits.push_back(static_cast<std::uint64_t>(code));
            put(date.date1());
            put(date.date2());
            put(data.location.cvalue<0>());
            put(data.location.cvalue<1>());
            put(data.ut1mTT.data());
            putBody(data.sun);
            putBody(data.moon);
        }
    }
    return bits;
}

// Restores the eclipse searches' shortcuts when a test ends.
struct ShortcutsScope {
    explicit ShortcutsScope(bool on) { internal::setEclipseSearchShortcuts(on); }
    ~ShortcutsScope() { internal::setEclipseSearchShortcuts(true); }
};

// The contact functions of one eclipse share the elements of a date, its
// records and magnitude take them from the same memo, the contact steps that
// the shadow axis's speed proves empty are passed over, a record's two
// directions come from one position, and the minima that cannot be eclipses
// are dropped before their refinement (their grid screened and their
// bisections decided on the geometric elongation where it suffices): the
// eclipses of 1960-2059 are those of the search without these shortcuts, bit
// for bit, in list order on one thread and in any order on threads.
TEST_F(SolarEclipseThreadsDE405, ShortcutsChangeNoBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto century = [&](Ambrix& engine) {
        return engine.searchSolarEclipse(k1960, k2060, kWgs84, kAccuracy, Frame(TrueOfDate{}), eclipseModels(engine));
    };
    std::vector<SolarEclipseGlobalResult> unshared;
    {
        const ShortcutsScope off(false);
        unshared = century(*sequential);
    }
    ASSERT_EQ(unshared.size(), 222u);
    EXPECT_TRUE(globalBitsOf(century(*sequential), false) == globalBitsOf(unshared, false));
    const ambrix::testing::BudgetScope scope(16);
    EXPECT_TRUE(globalBitsOf(century(*parallel), true) == globalBitsOf(unshared, true));
}

// The screened candidates of 1960-2059: the geometric elongation of the
// grid lies within the margin of the apparent one (at a fifth of it), and the
// minima under the reach are those of the unscreened search, bit for bit,
// none of the screened ones missing from it.
TEST_F(SolarEclipseThreadsDE405, ScreenedCandidatesAreTheMinimaUnderTheReach)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = *sequential;
    const AppliedModel models = eclipseModels(engine).selectAirlessModels();
    const SolarEclipseSearch search = createSolarEclipseSearch(engine, kWgs84, Frame(TrueOfDate{}), models);
    const Place& moon = search.getOcculting();
    const Place& sun = search.getSource();
    const Observer centre(NaifIdBody(399), Frame(BCRF{}));
    const auto exact = internal::elongationValue(engine, moon, sun, centre, models);
    AppliedModel scratch;
    const AppliedModel& geometric = models.geometricModels(scratch);
    double widest = 0;
    for (Date t = k1960; t < k2060; t = t + internal::kLunationCandidateStep) {
        const double g = internal::elongationDegrees(engine.getPosGeometric(t, moon, centre, Km(), geometric),
                                                     engine.getPosGeometric(t, sun, centre, Km(), geometric));
        widest = std::max(widest, std::abs(exact(t).data() - g));
    }
    EXPECT_LT(widest, internal::kGeometricElongationMarginDegrees / 5);

    const double reach = 1.7, rate = internal::kMoonSunElongationRateDegreesPerDay;
    const auto below = internal::elongationMinimaBelow(engine, k1960, k2060, moon, sun, centre,
                                                       internal::kLunationCandidateStep, kAccuracy, models, reach, rate);
    const auto screened = internal::elongationMinimaScreened(engine, k1960, k2060, moon, sun, centre,
                                                             internal::kLunationCandidateStep, kAccuracy, models, reach,
                                                             rate);
    const auto bitsOfDate = [](const Date& t) {
        return std::make_pair(std::bit_cast<std::uint64_t>(t.date1()), std::bit_cast<std::uint64_t>(t.date2()));
    };
    std::set<std::pair<std::uint64_t, std::uint64_t>> all, kept;
    for (const Date& t : below)
        all.insert(bitsOfDate(t));
    for (const Date& t : screened) {
        kept.insert(bitsOfDate(t));
        EXPECT_EQ(all.count(bitsOfDate(t)), 1u) << t.date1() + t.date2();
    }
    std::size_t under = 0;
    for (const Date& t : below)
        if (exact(t).data() < reach) {
            ++under;
            EXPECT_EQ(kept.count(bitsOfDate(t)), 1u) << t.date1() + t.date2();
        }
    EXPECT_GE(under, 222u);
    std::cout << "screened candidates: geometric within " << widest << " degree of the apparent elongation; "
              << screened.size() << " of " << below.size() << " minima kept, " << under << " under the reach\n";
}

} // namespace
} // namespace ambrix::test
