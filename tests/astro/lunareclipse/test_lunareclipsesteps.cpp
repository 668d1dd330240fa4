// The steps of the lunar-eclipse search on synthetic values: classification at
// its exact boundaries, the total-penumbral upgrade, the contact check and
// tasks, the contact search on synthetic functions (order, windows, exact
// zeros, threads, an injected failure, the rate bound against the search
// without it), position angles, durations (a missing contact gives NaN and
// keeps the eclipse), magnitude and the zenith point; the screened
// refinement of an extremum against the exact one.
#include "astro/lunareclipsesteps.h"
#include "astro/solareclipse/eclipsesearchsteps.h"

#include "budgetscope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using internal::LunarContactFunction;
using E = LunarEclipseEvent;
using T = LunarEclipseType;
using Time = JulianDay<double, TT>;
using Radians = ScalarQuantity<double, Radian>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Radians rad(double v) { return Radians(v, Radian()); }

// Quantities with a Moon of radius 0.0045, an umbra of 0.0125 and a penumbra
// of 0.0215 rad, at axis distance d.
OccurenceQuantities quantitiesAt(double d, double moonRadius = 0.0045, double sunRadius = 0.0045)
{
    OccurenceQuantities q;
    q.axisDistance = rad(d);
    q.moonRadius = rad(moonRadius);
    q.sunRadius = rad(sunRadius);
    q.enlargedMoonParallax = rad(0.0169);
    q.sunParallax = rad(0.0001);
    q.umbraRadius = rad(0.017 - sunRadius);
    q.penumbraRadius = rad(0.017 + sunRadius);
    return q;
}

TEST(LunarEclipseSteps, ClassificationIsStrictAtItsBoundaries)
{
    const OccurenceQuantities base = quantitiesAt(0);
    const double rM = base.moonRadius.data();
    const double u = base.umbraRadius.data();
    const double p = base.penumbraRadius.data();
    const struct {
        const char* name;
        double d;
        std::optional<T> type;
    } cases[] = {
        {"centre on the axis", 0.0, T::Total},
        {"just inside totality", std::nextafter(u - rM, 0.0), T::Total},
        {"d = umbra - rM", u - rM, T::Partial},
        {"just inside the umbra", std::nextafter(u + rM, 0.0), T::Partial},
        {"d = umbra + rM", u + rM, T::Penumbral},
        {"just inside the penumbra", std::nextafter(p + rM, 0.0), T::Penumbral},
        {"d = penumbra + rM", p + rM, std::nullopt},
        {"far", 1.0, std::nullopt},
        {"NaN", kNaN, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(internal::classifyLunarEclipse(quantitiesAt(c.d)), c.type) << c.name;
    OccurenceQuantities nanRadius = quantitiesAt(0.001);
    nanRadius.moonRadius = rad(kNaN);
    EXPECT_EQ(internal::classifyLunarEclipse(nanRadius), std::nullopt);
}

TEST(LunarEclipseSteps, TotalPenumbralNeedsAWideRingAndTheWholeMoonInside)
{
    // Ring width 2 rS = 0.009 against a Moon diameter 2 rM.
    const double rS = 0.0045;
    const OccurenceQuantities wide = quantitiesAt(0.010, 0.0040, rS);
    EXPECT_TRUE(internal::isTotalPenumbral(wide));
    // The ring exactly as wide as the Moon: not total.
    const double ringHalf = (wide.penumbraRadius.data() - wide.umbraRadius.data()) / 2;
    EXPECT_FALSE(internal::isTotalPenumbral(quantitiesAt(0.010, ringHalf, rS)));
    EXPECT_TRUE(internal::isTotalPenumbral(quantitiesAt(0.010, std::nextafter(ringHalf, 0.0), rS)));
    // The Moon touching the penumbra's edge from inside: not total.
    const OccurenceQuantities touching = quantitiesAt(wide.penumbraRadius.data() - 0.0040, 0.0040, rS);
    EXPECT_FALSE(internal::isTotalPenumbral(touching));
    EXPECT_TRUE(internal::isTotalPenumbral(quantitiesAt(std::nextafter(touching.axisDistance.data(), 0.0), 0.0040, rS)));
    EXPECT_FALSE(internal::isTotalPenumbral(quantitiesAt(kNaN, 0.0040, rS)));
}

TEST(LunarEclipseSteps, ContactFunctionsAndTheirCheck)
{
    const OccurenceQuantities q = quantitiesAt(0.006);
    EXPECT_EQ(internal::evaluateContactFunction(LunarContactFunction::Penumbral, q).data(),
              0.006 - 0.0045 - q.penumbraRadius.data());
    EXPECT_EQ(internal::evaluateContactFunction(LunarContactFunction::UmbralOuter, q).data(),
              0.006 - 0.0045 - q.umbraRadius.data());
    EXPECT_EQ(internal::evaluateContactFunction(LunarContactFunction::UmbralInner, q).data(),
              0.006 + 0.0045 - q.umbraRadius.data());
    const struct {
        double y0, y1;
        int code;
    } cases[] = {{0, 1, 2},   {0, -1, 2},  {0, kNaN, 2}, {-1, 1, 1}, {1, -1, 1},   {-1, -1, 0},
                 {1, 1, 0},   {-1, 0, 0},  {1, 0, 0},    {kNaN, 1, 0}, {kNaN, -1, 0}, {-1, kNaN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(internal::checkLunarEclipseContact(rad(c.y0), rad(c.y1)), c.code) << c.y0 << " " << c.y1;
}

TEST(LunarEclipseSteps, TasksByType)
{
    using F = LunarContactFunction;
    using Tasks = std::vector<std::pair<E, F>>;
    const Tasks penumbral{{E::P1, F::Penumbral}, {E::P2, F::Penumbral}};
    const Tasks partial{{E::U1, F::UmbralOuter}, {E::U4, F::UmbralOuter}, {E::P1, F::Penumbral}, {E::P2, F::Penumbral}};
    const Tasks total{{E::U2, F::UmbralInner}, {E::U3, F::UmbralInner}, {E::U1, F::UmbralOuter},
                      {E::U4, F::UmbralOuter}, {E::P1, F::Penumbral},   {E::P2, F::Penumbral}};
    EXPECT_EQ(internal::lunarEclipseContactTasks(T::Penumbral), penumbral);
    EXPECT_EQ(internal::lunarEclipseContactTasks(T::TotalPenumbral), penumbral);
    EXPECT_EQ(internal::lunarEclipseContactTasks(T::Partial), partial);
    EXPECT_EQ(internal::lunarEclipseContactTasks(T::Total), total);
    EXPECT_TRUE(internal::lunarEclipseContactTasks(static_cast<T>(0)).empty());
    EXPECT_TRUE(internal::lunarEclipseContactTasks(static_cast<T>(5)).empty());
}

// Synthetic contact functions |t - tg| - half, in radians, for each function.
class SyntheticContacts : public ::testing::Test {
protected:
    const Time tg{{2458327.0, 0.35}, TT()};
    const ScalarQuantity<double, Day> tolerance{0.01 / 86400, Day()};

    internal::LunarContactFunctions vShaped(double penumbral, double outer, double inner) const
    {
        const auto v = [this](double half) {
            return std::function<Radians(Time)>([this, half](Time t) { return rad(std::fabs((t - tg).data()) - half); });
        };
        return {v(penumbral), v(outer), v(inner)};
    }
    std::map<E, double> offsetsByKind(const std::vector<std::tuple<Time, E>>& found) const
    {
        std::map<E, double> offsets;
        for (const auto& [t, kind] : found)
            offsets.emplace(kind, (t - tg).data());
        return offsets;
    }
};

TEST_F(SyntheticContacts, TotalEclipseInTableOrderThenGreatest)
{
    const auto found = internal::findLunarEclipseContacts(std::nullopt, tg, T::Total, tolerance, vShaped(0.1, 0.05, 0.02));
    const std::vector<E> order{E::U2, E::U3, E::U1, E::U4, E::P1, E::P2, E::Greatest};
    ASSERT_EQ(found.size(), order.size());
    const double expected[] = {-0.02, 0.02, -0.05, 0.05, -0.1, 0.1, 0.0};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(std::get<1>(found[i]), order[i]) << i;
        EXPECT_NEAR((std::get<0>(found[i]) - tg).data(), expected[i], 2 * tolerance.data()) << i;
    }
    EXPECT_TRUE(std::get<0>(found.back()) == tg);
}

TEST_F(SyntheticContacts, WindowsOfFourHoursAndUnknownTypes)
{
    // P1 and P2 at 4.8 hours from the greatest eclipse are not found.
    const auto far = internal::findLunarEclipseContacts(std::nullopt, tg, T::Partial, tolerance, vShaped(0.2, 0.05, 0.02));
    const auto offsets = offsetsByKind(far);
    EXPECT_EQ(offsets.count(E::P1), 0u);
    EXPECT_EQ(offsets.count(E::P2), 0u);
    EXPECT_EQ(offsets.count(E::U1), 1u);
    EXPECT_EQ(offsets.count(E::U4), 1u);
    for (const int type : {0, 5}) {
        const auto only = internal::findLunarEclipseContacts(std::nullopt, tg, static_cast<T>(type), tolerance,
                                                             vShaped(0.1, 0.05, 0.02));
        ASSERT_EQ(only.size(), 1u) << type;
        EXPECT_EQ(std::get<1>(only[0]), E::Greatest);
    }
}

TEST_F(SyntheticContacts, AZeroAtASampleIsTheContact)
{
    // The third sample of the window before the greatest eclipse.
    const Time sample = (tg - ScalarQuantity<double, Day>(4.0 / 24.0, Day())) + ScalarQuantity<double, Day>(0.02, Day()) +
                        ScalarQuantity<double, Day>(0.02, Day());
    internal::LunarContactFunctions functions = vShaped(0.1, 0.05, 0.02);
    functions[0] = [&](Time t) { return t == sample ? rad(0.0) : rad((sample - t).data()); };
    const auto found = internal::findLunarEclipseContacts(std::nullopt, tg, T::Penumbral, tolerance, functions);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(std::get<1>(found[0]), E::P1);
    EXPECT_TRUE(std::get<0>(found[0]) == sample);
}

TEST_F(SyntheticContacts, ThreadsGiveTheSameContactsByKind)
{
    const auto functions = vShaped(0.1, 0.05, 0.02);
    const auto reference = offsetsByKind(internal::findLunarEclipseContacts(std::nullopt, tg, T::Total, tolerance, functions));
    for (const int budget : {1, 2, 16}) {
        testing::BudgetScope scope(budget);
        const auto found = internal::findLunarEclipseContacts(execution::parallel_policy{}, tg, T::Total, tolerance, functions);
        EXPECT_EQ(std::get<1>(found.back()), E::Greatest);
        EXPECT_EQ(offsetsByKind(found), reference) << budget;
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

// The contact searches bounded by a rate of the functions (the steps the
// rate proves empty passed over, the grazing test's shortcuts) against the
// searches without it: the same contacts in the same order, bit for bit, for
// V shapes and for parabolas a (t - tc)^2 - e whose pair of roots lies within
// one step (the grazing test finds them), touches zero or stays clear of it.
TEST_F(SyntheticContacts, RateBoundedSearchGivesTheUnboundedContactsBitForBit)
{
    // The first step of the window before the greatest eclipse starts here.
    const Time start = tg - ScalarQuantity<double, Day>(4.0 / 24.0, Day());
    const auto parabola = [](Time tc, double a, double e) {
        return std::function<Radians(Time)>([tc, a, e](Time t) {
            const double x = (t - tc).data();
            return rad(a * x * x - e);
        });
    };
    const auto at = [](Time t, double days) { return t + ScalarQuantity<double, Day>(days, Day()); };
    struct Case {
        const char* name;
        T type;
        internal::LunarContactFunctions functions;
        double rate; // radians per day, above every function's speed over the windows
    };
    const Case cases[] = {
        {"v shapes", T::Total, vShaped(0.1, 0.05, 0.02), 1.0},
        {"v shapes wide", T::Partial, vShaped(0.15, 0.08, 0.01), 1.0},
        {"pair in one step before", T::Penumbral, {parabola(at(start, 0.03), 100.0, 1.6e-3), nullptr, nullptr}, 70.0},
        {"pair in one step after", T::Penumbral, {parabola(at(tg, 0.07), 400.0, 4e-3), nullptr, nullptr}, 280.0},
        {"touching", T::Penumbral, {parabola(at(start, 0.05), 50.0, 0.0), nullptr, nullptr}, 35.0},
        {"clear", T::Penumbral, {parabola(at(tg, -0.06), 50.0, -1e-4), nullptr, nullptr}, 35.0},
        {"pairs in every function", T::Total,
         {parabola(at(start, 0.11), 200.0, 1e-3), parabola(at(tg, 0.09), 300.0, 2e-3),
          parabola(at(tg, -0.01), 300.0, 1.2e-2)},
         210.0},
    };
    const auto bits = [](const std::vector<std::tuple<Time, E>>& found) {
        std::vector<std::uint64_t> out;
        for (const auto& [t, kind] : found)
            out.insert(out.end(), {std::bit_cast<std::uint64_t>(t.date1()), std::bit_cast<std::uint64_t>(t.date2()),
                                   static_cast<std::uint64_t>(kind)});
        return out;
    };
    for (const Case& c : cases) {
        internal::LunarContactFunctions functions = c.functions;
        for (auto& f : functions)
            if (!f)
                f = c.functions[0];
        const auto unbounded = internal::findLunarEclipseContacts(std::nullopt, tg, c.type, tolerance, functions);
        const auto bounded = internal::findLunarEclipseContacts(std::nullopt, tg, c.type, tolerance, functions, c.rate);
        EXPECT_EQ(bits(bounded), bits(unbounded)) << c.name;
        EXPECT_EQ(std::get<1>(bounded.back()), E::Greatest) << c.name;
    }
}

// The rate-bounded searches with a clearance of each function (a cheaper
// lower bound of its absolute value asked before it) against those without:
// the same contacts bit for bit while the clearance is a lower bound, the
// function itself included; a clearance above the function, which would
// pass over the steps of the contacts, loses them.
TEST_F(SyntheticContacts, ClearedSearchGivesTheUnclearedContactsBitForBit)
{
    const auto bits = [](const std::vector<std::tuple<Time, E>>& found) {
        std::vector<std::uint64_t> out;
        for (const auto& [t, kind] : found)
            out.insert(out.end(), {std::bit_cast<std::uint64_t>(t.date1()), std::bit_cast<std::uint64_t>(t.date2()),
                                   static_cast<std::uint64_t>(kind)});
        return out;
    };
    const internal::LunarContactFunctions functions = vShaped(0.1, 0.05, 0.02);
    const auto clearancesOf = [&](double shift) {
        internal::LunarContactClearances clearances;
        for (std::size_t i = 0; i < clearances.size(); ++i)
            clearances[i] = [&functions, i, shift](Time t) { return std::fabs(functions[i](t).data()) + shift; };
        return clearances;
    };
    const double rate = 1.0;
    const struct {
        const char* name;
        double shift; // radians added to the function's absolute value
        bool lowerBound;
    } cases[] = {
        {"the function itself", 0.0, true},
        {"below it", -0.003, true},
        {"far below it", -1.0, true},
        {"above it", 0.05, false},
    };
    for (const T type : {T::Total, T::Partial, T::Penumbral}) {
        const auto uncleared = internal::findLunarEclipseContacts(std::nullopt, tg, type, tolerance, functions, rate);
        for (const auto& c : cases) {
            const auto cleared =
                internal::findLunarEclipseContacts(std::nullopt, tg, type, tolerance, functions, rate, clearancesOf(c.shift));
            EXPECT_EQ(bits(cleared) == bits(uncleared), c.lowerBound) << c.name << " " << static_cast<int>(type);
        }
    }
}

TEST_F(SyntheticContacts, AFailureInOneTaskIsRethrownOnceAfterAllJoins)
{
    internal::LunarContactFunctions functions = vShaped(0.1, 0.05, 0.02);
    std::atomic<int> penumbralCalls{0};
    const auto penumbral = functions[0];
    functions[0] = [&](Time t) {
        ++penumbralCalls;
        return penumbral(t);
    };
    functions[2] = [](Time) -> Radians { throw std::runtime_error("injected"); };
    testing::BudgetScope scope(16);
    int caught = 0;
    try {
        internal::findLunarEclipseContacts(execution::parallel_policy{}, tg, T::Total, tolerance, functions);
    } catch (const std::runtime_error& e) {
        ++caught;
        EXPECT_STREQ(e.what(), "injected");
    }
    EXPECT_EQ(caught, 1);
    // The other tasks ran to their end: both penumbral windows were sampled.
    EXPECT_GE(penumbralCalls.load(), 2 * 10);
    EXPECT_EQ(execution::getConcurrency(), 16);
}

TEST(LunarEclipseSteps, PositionAngles)
{
    // The Sun at (0, 0): the shadow centre at (pi, 0).
    const double pi = 3.141592653589793;
    const struct {
        const char* name;
        double alphaM, deltaM, inner, outer;
    } cases[] = {
        {"north", pi, 0.01, 0.0, 180.0},
        {"east", pi + 0.01, 0.0, 90.0, 270.0},
        {"west", pi - 0.01, 0.0, 270.0, 90.0},
        {"south", pi, -0.01, 180.0, 0.0},
    };
    for (const auto& c : cases) {
        for (const E kind : {E::U2, E::U3, E::Greatest})
            EXPECT_NEAR(internal::lunarEclipsePositionAngle(kind, 0.0, 0.0, c.alphaM, c.deltaM), c.inner, 1e-9) << c.name;
        for (const E kind : {E::P1, E::U1, E::U4, E::P2}) {
            const double p = internal::lunarEclipsePositionAngle(kind, 0.0, 0.0, c.alphaM, c.deltaM);
            EXPECT_NEAR(p, c.outer, 1e-9) << c.name;
            EXPECT_GE(p, 0.0);
            EXPECT_LT(p, 360.0);
        }
    }
    EXPECT_TRUE(std::isnan(internal::lunarEclipsePositionAngle(E::P1, kNaN, 0.0, pi, 0.01)));
}

std::vector<std::tuple<Time, E>> contactsAt(const std::vector<std::pair<E, double>>& list)
{
    std::vector<std::tuple<Time, E>> contacts;
    for (const auto& [kind, fraction] : list)
        contacts.emplace_back(Time({2458327.0, fraction}, TT()), kind);
    return contacts;
}

TEST(LunarEclipseSteps, DurationsFromContacts)
{
    const auto total = contactsAt({{E::U2, 0.30}, {E::U3, 0.375}, {E::U1, 0.25}, {E::U4, 0.45}, {E::P1, 0.20},
                                   {E::P2, 0.50}, {E::Greatest, 0.35}});
    const LunarEclipseDurations d = internal::lunarEclipseDurations(T::Total, total);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NEAR(d.at(LunarEclipsePhase::Total).data(), 0.075 * 1440, 1e-9);
    EXPECT_NEAR(d.at(LunarEclipsePhase::Partial).data(), 0.20 * 1440, 1e-9);
    EXPECT_NEAR(d.at(LunarEclipsePhase::Penumbral).data(), 0.30 * 1440, 1e-9);
    const LunarEclipseDurations partial = internal::lunarEclipseDurations(T::Partial, total);
    EXPECT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial.count(LunarEclipsePhase::Total), 0u);
    for (const T type : {T::Penumbral, T::TotalPenumbral}) {
        const LunarEclipseDurations one = internal::lunarEclipseDurations(type, total);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_NEAR(one.at(LunarEclipsePhase::Penumbral).data(), 0.30 * 1440, 1e-9);
    }
    // A kind met twice: the first date counts.
    const auto twice = contactsAt({{E::P1, 0.20}, {E::P1, 0.10}, {E::P2, 0.50}, {E::Greatest, 0.35}});
    EXPECT_NEAR(internal::lunarEclipseDurations(T::Penumbral, twice).at(LunarEclipsePhase::Penumbral).data(),
                0.30 * 1440, 1e-9);
    // Across a whole day: the parts of the dates are subtracted apart.
    const std::vector<std::tuple<Time, E>> midnight{{Time({2458327.0, 0.99}, TT()), E::P1},
                                                    {Time({2458328.0, 0.01}, TT()), E::P2}};
    EXPECT_NEAR(internal::lunarEclipseDurations(T::Penumbral, midnight).at(LunarEclipsePhase::Penumbral).data(),
                0.02 * 1440, 1e-9);
}

TEST(LunarEclipseSteps, AMissingContactGivesANaNDurationAndKeepsTheOthers)
{
    // U3 not found: the total phase has no duration, the partial and penumbral ones stay.
    const auto withoutU3 = contactsAt(
        {{E::U2, 0.30}, {E::U1, 0.25}, {E::U4, 0.45}, {E::P1, 0.20}, {E::P2, 0.50}, {E::Greatest, 0.35}});
    const LunarEclipseDurations d = internal::lunarEclipseDurations(T::Total, withoutU3);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(std::isnan(d.at(LunarEclipsePhase::Total).data()));
    EXPECT_NEAR(d.at(LunarEclipsePhase::Partial).data(), 0.20 * 1440, 1e-9);
    EXPECT_NEAR(d.at(LunarEclipsePhase::Penumbral).data(), 0.30 * 1440, 1e-9);
    const auto greatestOnly = contactsAt({{E::Greatest, 0.35}});
    const LunarEclipseDurations none = internal::lunarEclipseDurations(T::Penumbral, greatestOnly);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(std::isnan(none.at(LunarEclipsePhase::Penumbral).data()));
}

TEST(LunarEclipseSteps, MagnitudeUmbralOrPenumbral)
{
    const OccurenceQuantities atLimit = quantitiesAt(0.0125 - 0.0045);
    EXPECT_NEAR(internal::lunarEclipseMagnitude(T::Partial, atLimit), 1.0, 1e-15);
    EXPECT_GT(internal::lunarEclipseMagnitude(T::Total, quantitiesAt(0.002)), 1.0);
    const OccurenceQuantities q = quantitiesAt(0.015);
    EXPECT_DOUBLE_EQ(internal::lunarEclipseMagnitude(T::Partial, q), (0.0045 + 0.0125 - 0.015) / 0.009);
    EXPECT_DOUBLE_EQ(internal::lunarEclipseMagnitude(T::Penumbral, q), (0.0045 + 0.0215 - 0.015) / 0.009);
    EXPECT_DOUBLE_EQ(internal::lunarEclipseMagnitude(T::TotalPenumbral, q), (0.0045 + 0.0215 - 0.015) / 0.009);
}

TEST(LunarEclipseSteps, ZenithOnTheWgs84Ellipsoid)
{
    const auto onX = internal::lunarEclipseZenith({{384400.0, 0.0, 0.0}});
    EXPECT_EQ(std::string(onX.ellipsoid.getName()), "WGS84");
    EXPECT_EQ(onX.ellipsoid.body.getCode(), 399);
    EXPECT_EQ(onX.ellipsoid.equatorialRadius.data(), 6378.137);
    EXPECT_EQ(onX.ellipsoid.flattening, 0.0033528106647474805);
    EXPECT_EQ(onX.cvalue<0>(), 0.0);
    EXPECT_EQ(onX.cvalue<1>(), 0.0);
    EXPECT_EQ(onX.cvalue<2>(), 0.0);
    // A point at 20 degrees of geocentric latitude: at the Moon's distance its
    // geodetic latitude exceeds the geocentric one by about e2 sin cos a / r.
    const double c = std::cos(20 * M_PI / 180), s = std::sin(20 * M_PI / 180);
    const auto north = internal::lunarEclipseZenith({{-384400.0 * c, 0.0, 384400.0 * s}});
    EXPECT_NEAR(north.cvalue<0>(), M_PI, 1e-15);
    EXPECT_GT(north.cvalue<1>(), 20 * M_PI / 180 + 3e-5);
    EXPECT_LT(north.cvalue<1>(), 20 * M_PI / 180 + 4.5e-5);
    EXPECT_EQ(north.cvalue<2>(), 0.0);
}

} // namespace
} // namespace ambrix::test

namespace ambrix::test {
namespace {

// The refinement of an extremum screened on geometric values against the
// same refinement on the exact values alone (geometric = exact, margin 0):
// extrema of the shape of the Moon-Sun elongation near opposition (maxima,
// 180 - sqrt(b^2 + (w t)^2) degrees) and near conjunction (minima, the
// square root), the geometric values off by up to 0.9 of the margin, a
// hopeless test dropping the extrema that stay beyond 178 or 1.5 degrees.
// The dates and values kept, and the extrema dropped, are the same bits; the
// later samples of each refinement take their exact values alone.
TEST(ScreenedExtremumRefinement, GivesTheExactRefinementBitForBit)
{
    using Refinement = internal::ScreenedExtremumRefinement;
    using Degrees = Refinement::Degrees;
    const Time t0{{2458327.0, 0.35}, TT()};
    constexpr double kMargin = 0.05;
    constexpr double kRate = 20.0;
    constexpr double kTolerance = 1.0 / 86400;
    struct Case {
        bool maximum;
        double b, w, offset, left, right; // degrees, degrees per day, days
    };
    const Case cases[] = {
        {true, 0.4, 12.5, 0.3, 1.7, 1.8},  {true, 1.9, 13.1, -0.8, 1.75, 1.75}, {true, 2.2, 11.9, 0.05, 1.0, 2.5},
        {true, 4.0, 12.2, 0.6, 1.75, 1.75}, {false, 0.2, 12.4, -0.2, 1.75, 1.75}, {false, 1.45, 12.8, 1.1, 1.75, 1.75},
        {false, 1.6, 13.0, 0.0, 2.0, 1.5},  {false, 3.0, 11.5, -1.3, 1.75, 1.75},
    };
    const auto hopelessTest = [](bool maximum) {
        if (!maximum)
            return internal::minimaStayingAtLeast(1.5, kRate);
        internal::ScreenedHopeless test;
        test.exact = [](double fl, double fm, double fr, double wl, double wr) {
            return (fl + fm + kRate * wl) / 2 <= 178.0 && (fm + fr + kRate * wr) / 2 <= 178.0;
        };
        test.possible = [](double gl, double gm, double gr, double wl, double wr, double twoMargin) {
            constexpr double kSlack = 1e-9;
            const double lowerLeft = (gl + gm - twoMargin + kRate * wl) / 2;
            const double lowerRight = (gm + gr - twoMargin + kRate * wr) / 2;
            return !(lowerLeft - kSlack > 178.0 || lowerRight - kSlack > 178.0);
        };
        return test;
    };
    int dropped = 0;
    for (const Case& c : cases) {
        const auto f = [&c, t0](Time t) {
            const double x = c.w * ((t - t0).data() - c.offset);
            const double r = std::sqrt(c.b * c.b + x * x);
            return c.maximum ? 180.0 - r : r;
        };
        int exactCalls = 0, cheapCalls = 0;
        const auto exact = [&](Time t) {
            ++exactCalls;
            return Degrees(f(t), DegreeRaw<7>());
        };
        const auto cheap = [&](Time t) {
            ++cheapCalls;
            return Degrees(f(t) + 0.9 * kMargin * std::sin(40.0 * (t - t0).data()), DegreeRaw<7>());
        };
        const auto plain = [&](Time t) { return Degrees(f(t), DegreeRaw<7>()); };
        const Refinement reference(plain, plain, 0.0, kTolerance, c.maximum, hopelessTest(c.maximum));
        const Refinement screened(exact, cheap, kMargin, kTolerance, c.maximum, hopelessTest(c.maximum));
        // The bracket's samples with their exact values, or (screened) with
        // their geometric ones alone.
        const auto run = [&](const Refinement& refinement, bool known) {
            const auto at = [&](double days) {
                const Time t = t0 + ScalarQuantity<double, Day>(days, Day());
                Refinement::Sample s = refinement.sample(t);
                if (known) {
                    s.f = f(t);
                    s.known = true;
                }
                return s;
            };
            std::vector<Refinement::Found> out;
            refinement.refine(at(-c.left), at(0.0), at(c.right), out);
            return out;
        };
        const auto expected = run(reference, true);
        const auto found = run(screened, false);
        ASSERT_EQ(found.size(), expected.size()) << c.b;
        dropped += expected.empty();
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_TRUE(found[i].first == expected[i].first) << c.b;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(found[i].second), std::bit_cast<std::uint64_t>(expected[i].second))
                << c.b;
            // The later samples take no geometric value (with one at every
            // sample there would be at least as many as exact ones).
            EXPECT_LT(cheapCalls, exactCalls) << c.b;
        }
    }
    EXPECT_GE(dropped, 2);
}

} // namespace
} // namespace ambrix::test
