// The solar-eclipse search object: the local classification and horizon
// test on synthetic quantities, the contact checks, the Earth-wide contact
// functions and ground points of five eclipses on DE405 against Swiss
// Ephemeris's contacts (reference/swe_solar_contacts.c), the local contacts
// of two places, and the contact tasks on threads.
#include "eclipsesupport.h"

#include "astro/solareclipse/centreoffiguremodels.h"
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/shadowcontactbound.h"
#include "astro/solareclipse/solareclipse.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "frames/matrixrotation.h"
#include "budgetscope.h"
#include "config/modelsdata.h"
#include "phenomena/extremumphenomena.h"
#include "exceptiontext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ambrix::test {
namespace {

using E = EclipseEvent;
using T = SolarEclipseType;
using Radians = ScalarQuantity<double, Radian>;
using Quantities = std::tuple<Radians, Radians, Radians>;
// A comparison with NaN is false, so the tests below use it as an angle or elevation that must not
// pass for a hit. The contact-bound test also uses it to mean that no earlier sample exists.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Radians rad(double v) { return Radians(v, Radian()); }

// ---- Local type, horizon test, touching discs, checks.

struct LocalTypeCase {
    // Listed in the order the classifier receives them. They all get the same date, so a row
    // differs from the others by its kinds and radii alone.
    std::vector<E> events;
    // In radians. They are returned as the second and third quantities, after a fixed separation
    // of 0.001.
    double rM, rS;
    T expected;
};

// Without P1 the result is None, even when P4 and U4 are listed. P1 without U1 is partial. With U1
// the radii decide: rM 0.0045 against rS 0.0046 is annular, while equal radii of 0.0046 and a
// larger rM of 0.0047 are both total.
TEST(SolarEclipseLocal, TypeFromContacts)
{
    const JulianDay<double, TT> t = ttJd(2460409.25);
    const std::vector<LocalTypeCase> cases{
        {{}, 0.0045, 0.0046, T::None},
        {{E::Greatest}, 0.0045, 0.0046, T::None},
        {{E::P4, E::U4, E::Greatest}, 0.0045, 0.0046, T::None},
        {{E::P1}, 0.0045, 0.0046, T::ObserverPartialEclipse},
        {{E::P1, E::P4, E::Greatest}, 0.0045, 0.0046, T::ObserverPartialEclipse},
        {{E::P1, E::U1, E::U4, E::P4, E::Greatest}, 0.0045, 0.0046, T::ObserverAnnularEclipse},
        {{E::P1, E::U1, E::U4, E::P4, E::Greatest}, 0.0046, 0.0046, T::ObserverTotalEclipse},
        {{E::P1, E::U1, E::U4, E::P4, E::Greatest}, 0.0047, 0.0046, T::ObserverTotalEclipse},
    };
    for (const LocalTypeCase& c : cases) {
        std::vector<EclipseContact> events;
        for (E e : c.events)
            events.emplace_back(t, e);
        std::vector<JulianDay<double, TT>> asked;
        const auto at = [&](JulianDay<double, TT> d) {
            asked.push_back(d);
            return Quantities(rad(0.001), rad(c.rM), rad(c.rS));
        };
        EXPECT_EQ(SolarEclipseSearch::classifyLocal(events, at), c.expected) << events.size();
    }
    // The radii are those at the greatest eclipse, its first listed date.
    const std::vector<EclipseContact> withGreatest{
        {ttJd(2460409.2), E::U1}, {ttJd(2460409.3), E::Greatest}, {ttJd(2460409.4), E::Greatest}};
    // Records the dates at which the classifier asks for the quantities. The type it returns is
    // not looked at here.
    std::vector<JulianDay<double, TT>> asked;
    SolarEclipseSearch::classifyLocal(withGreatest, [&](JulianDay<double, TT> d) {
        asked.push_back(d);
        return Quantities(rad(0), rad(1), rad(2));
    });
    // One evaluation, at 2460409.3: neither the U1 date (.2) nor the second Greatest (.4) may be
    // asked for.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], ttJd(2460409.3));
    // U1 without the greatest eclipse: the map lookup fails.
    const std::vector<EclipseContact> noGreatest{{t, E::P1}, {t, E::U1}};
    // U1 is what makes the greatest date necessary: the row with P1 alone, also without Greatest,
    // is classified as partial and does not throw.
    EXPECT_THROW(SolarEclipseSearch::classifyLocal(noGreatest, [](JulianDay<double, TT>) {
        return Quantities(rad(0), rad(1), rad(2));
    }),
                 std::out_of_range);
}

// The test is strict: the elevation has to exceed 0, and one such contact in the list is enough.
TEST(SolarEclipseLocal, OneEventAboveHorizon)
{
    // Sets nothing but the Sun's azimuth and elevation, in radians, on otherwise default data, so
    // the answer can depend on no other field of the record that the test chose.
    const auto contactWithElevation = [](E event, double elevation) {
        EclipseEventDataLocal<EclipseEventBodyData> data;
        data.sun.azEl = PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>(1.0, elevation);
        return EclipseLocalContact(event, ttJd(2460409.25), data);
    };
    // With no contacts there is nothing above the horizon, so the answer is false and not an
    // error.
    EXPECT_FALSE(SolarEclipseSearch::isOneEventAboveHorizon({}));
    // Exactly 0 counts as not above the horizon, even when all three contacts have it.
    EXPECT_FALSE(SolarEclipseSearch::isOneEventAboveHorizon(
        {contactWithElevation(E::P1, 0.0), contactWithElevation(E::Greatest, 0.0), contactWithElevation(E::P4, 0.0)}));
    EXPECT_FALSE(SolarEclipseSearch::isOneEventAboveHorizon({contactWithElevation(E::P1, kNaN)}));
    EXPECT_FALSE(SolarEclipseSearch::isOneEventAboveHorizon({contactWithElevation(E::P1, -0.2)}));
    // A single elevation of 1e-9 rad outweighs two contacts at -0.1 rad, which also shows that the
    // middle of the list is examined and not just its ends.
    EXPECT_TRUE(SolarEclipseSearch::isOneEventAboveHorizon(
        {contactWithElevation(E::P1, -0.1), contactWithElevation(E::Greatest, 1e-9), contactWithElevation(E::P4, -0.1)}));
}

// The quantities go in as separation, rM, rS. The discs touch when the separation does not exceed
// rM + rS, equality included.
TEST(SolarEclipseLocal, TouchingDiscsAreAnEclipse)
{
    // The limit is 0.0046 + 0.00465 = 0.00925 rad.
    const double rM = 0.0046, rS = 0.00465;
    EXPECT_TRUE(SolarEclipseSearch::discsTouch({rad(rM + rS), rad(rM), rad(rS)}));
    EXPECT_TRUE(SolarEclipseSearch::discsTouch({rad(0.0), rad(rM), rad(rS)}));
    // nextafter towards 1.0 gives the next double above the sum, the smallest excess that can be
    // represented. A tolerance added to the comparison would make this fail.
    EXPECT_FALSE(SolarEclipseSearch::discsTouch({rad(std::nextafter(rM + rS, 1.0)), rad(rM), rad(rS)}));
    // A NaN in any of the three positions has to give false, so the comparison must be written in
    // the form that NaN fails and not as the negation of a "greater than".
    EXPECT_FALSE(SolarEclipseSearch::discsTouch({rad(kNaN), rad(rM), rad(rS)}));
    EXPECT_FALSE(SolarEclipseSearch::discsTouch({rad(0.0), rad(kNaN), rad(rS)}));
    EXPECT_FALSE(SolarEclipseSearch::discsTouch({rad(0.0), rad(rM), rad(kNaN)}));
}

// The check returns 2 when the first sample is zero (-0.0 included, whatever the second is), 1
// when the two have strictly opposite signs, and 0 otherwise. A zero in the second place gives 0:
// the next pair, where it comes first, reports it with 2, so a root that falls on a sample is
// counted once.
TEST(SolarEclipseLocal, ChecksOfConsecutiveSamples)
{
    const struct {
        double a, b;
        int expected;
    } cases[]{{0.0, 1.0, 2},  {0.0, kNaN, 2},  {-1.0, 1.0, 1}, {1.0, -1.0, 1}, {1.0, 2.0, 0},
              {-1.0, -2.0, 0}, {1.0, 0.0, 0}, {kNaN, 1.0, 0}, {-1.0, kNaN, 0}, {-0.0, 1.0, 2}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // The plain and the radian version must agree on each row, so a change to one of them has
        // to be made in the other as well.
        EXPECT_EQ(BesselPlaneEclipse::checkSolution(cases[k].a, cases[k].b), cases[k].expected) << k;
        EXPECT_EQ(BesselPlaneEclipse::checkSolutionRadian(rad(cases[k].a), rad(cases[k].b)), cases[k].expected) << k;
    }
}

// ---- The contact tasks on threads.

std::vector<internal::EclipseContactTask<double>> syntheticTasks(const std::function<void(double)>& hook = {})
{
    // Zeros at 0.1, 0.2, ... 0.8 day after the start of [0, 1].
    std::vector<internal::EclipseContactTask<double>> tasks;
    // All eight tasks share the window from this date to one day later, so each one passes over
    // the roots of the others without reporting them.
    const JulianDay<double, TT> t0 = ttJd(2460000.5);
    // Gives the event codes 0 to 3 for k up to 4 and 6 to 9 after that: k = 4 becomes 3 and k = 5
    // becomes 6. They are all different, which byKind needs, and 4 and 5 stay unused.
    for (int k = 1; k <= 8; ++k) {
        // The function is the straight line x - root, so it changes sign once in the window and
        // the expected result is known: k = 3 gives a contact 0.3 day after the start.
        const double root = 0.1 * k;
        // The lambda copies the start, the root and the hook, so a task stays valid after this
        // function returns. What the hook itself refers to has to live as long as the tasks.
        tasks.push_back({static_cast<E>(k <= 4 ? k - 1 : k + 1), t0, t0 + ScalarQuantity<double, Day>(1.0, Day()),
                         [t0, root, hook](JulianDay<double, TT> t) {
                             const double x = (t - t0).data();
                             // Calling an empty std::function throws, so the default argument has
                             // to be tested for before the call.
                             if (hook)
                                 hook(x);
                             return x - root;
                         },
                         &BesselPlaneEclipse::checkSolution, 0.0, {}});
    }
    return tasks;
}

// Contacts found on threads may arrive in another order, so comparisons go through a map keyed by
// kind. A kind that occurs twice fails the test here, and the map keeps its first date.
std::map<E, JulianDay<double, TT>> byKind(const std::vector<EclipseContact>& contacts)
{
    std::map<E, JulianDay<double, TT>> out;
    for (const auto& [date, event] : contacts)
        EXPECT_TRUE(out.emplace(event, date).second) << static_cast<int>(event);
    return out;
}

// The dates are compared for exact equality, not within the tolerance: splitting the work among
// threads must not change the samples or the refinement of a root.
TEST(SolarEclipseThreads, ContactsEqualByKindWhateverTheBudget)
{
    // 0.01 s expressed in days, the unit of the search.
    const ScalarQuantity<double, Day> tolerance(0.01 / 86400, Day());
    // Without a policy the search runs sequentially, and this result is the reference for all the
    // budgets.
    const auto reference = byKind(internal::searchEclipseContacts(std::nullopt, syntheticTasks(), tolerance));
    // One contact per task. Without this check two empty results would compare equal below.
    ASSERT_EQ(reference.size(), 8u);
    for (std::int32_t budget : {1, 2, 16}) {
        // The budget applies as long as this object lives, so each pass of the loop runs under its
        // own.
        const ambrix::testing::BudgetScope scope(budget);
        const auto parallel =
            byKind(internal::searchEclipseContacts(execution::parallel_policy{}, syntheticTasks(), tolerance));
        EXPECT_EQ(parallel, reference) << budget;
        // After the search the concurrency reads the full budget again: nothing taken for its
        // threads may stay taken.
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

// An exception in one task has to reach the caller with its own type and message, and the thread
// budget has to be whole afterwards.
TEST(SolarEclipseThreads, FailureRethrownOnceAfterAllJoins)
{
    const ambrix::testing::BudgetScope scope(16);
    // Atomic because the hook runs on several threads at once.
    std::atomic<int> evaluations{0};
    std::atomic<int> failures{0};
    const auto hook = [&](double x) {
        // Counted before the throw, so the failing evaluation is included in the total.
        ++evaluations;
        // fetch_add returns 0 to a single caller, so exactly one evaluation throws even if several
        // threads are inside the window together. The range test comes first, so evaluations
        // outside 0.95 to 0.97 do not use up that one failure.
        if (x > 0.95 && x < 0.97 && failures.fetch_add(1) == 0)
            throw std::runtime_error("injected");
    };
    // Only the first evaluation in the window fails: every other task ends.
    auto tasks = syntheticTasks(hook);
    // Written out with try and catch because the message is checked as well as the type. Returning
    // normally is reported as a failure.
    try {
        internal::searchEclipseContacts(execution::parallel_policy{}, tasks, ScalarQuantity<double, Day>(1e-6, Day()));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "injected");
    }
    // Checked after the exception, since the failing path also has to give back the threads it had
    // taken.
    EXPECT_EQ(execution::getConcurrency(), 16);
    // Every task sampled its whole window (51 samples at least each).
    EXPECT_GE(evaluations.load(), 8 * 51);
}

// ---- Five eclipses on DE405.

struct SweEclipse {
    int type;
    double jd[7]; // greatest, P1, P4, U1, U4, C1, C2 (TT; 0 absent)
};
// Other tests pick rows by index: row 0 as a total eclipse with all its contacts, row 1 as an
// annular one and row 3 as one seen partial from the place chosen. Reordering the included rows
// breaks them.
const SweEclipse kSwe[]{
#include "reference/swe_solar_contacts.inc"
};

class SolarEclipseDE405 : public SuiteEngine<makeDefaultEclipseEngine> {};

std::string textOf(const ConfigWriter& writer)
{
    std::ostringstream text;
    text << writer;
    return text.str();
}

// Signed: positive when a is the later date.
double secondsApart(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b) { return 86400.0 * (a - b).data(); }

// For each eclipse the search starts from the reference's greatest date. The contacts it returns
// are compared by kind, a kind absent from the reference has to be absent here too, and each date
// found is then tested against the discriminant function it is a root of.
TEST_F(SolarEclipseDE405, EarthWideContactsWhereSwissEphemerisHasThem)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    // In the order of the reference columns after the greatest date: kinds[k] belongs to jd[k +
    // 1], so P1 is jd[1] and C2 is jd[6]. The two orders have to change together.
    const E kinds[]{E::P1, E::P4, E::U1, E::U4, E::C1, E::C2};
    // The two contacts of a pair are roots of the same function, which changes sign once on the
    // way in and once on the way out. The inner kinds are listed although the reference has no
    // column for them, because the loop over the contacts found looks up whatever it meets except
    // Greatest, and at() throws for a missing kind.
    const std::map<E, double (SolarEclipseSearch::*)(JulianDay<double, TT>) const> functionOf{
        {E::P1, &SolarEclipseSearch::penumbraOuter}, {E::P4, &SolarEclipseSearch::penumbraOuter},
        {E::P2, &SolarEclipseSearch::penumbraInner}, {E::P3, &SolarEclipseSearch::penumbraInner},
        {E::U1, &SolarEclipseSearch::umbraOuter},    {E::U4, &SolarEclipseSearch::umbraOuter},
        {E::U2, &SolarEclipseSearch::umbraInner},    {E::U3, &SolarEclipseSearch::umbraInner},
        {E::C1, &SolarEclipseSearch::central},       {E::C2, &SolarEclipseSearch::central}};
    double worst = 0;
    for (const SweEclipse& swe : kSwe) {
        const JulianDay<double, TT> greatest = ttJd(swe.jd[0]);
        // A date of 0 means absent, so a C1 date is what marks the eclipse as central.
        const bool central = swe.jd[5] != 0;
        // The function is negative at the greatest phase exactly for a central eclipse, and its
        // changes of sign are C1 and C2.
        EXPECT_EQ(search.central(greatest) < 0, central) << swe.jd[0];
        const auto contacts = search.getEvent(greatest, ScalarQuantity<double, Second>(0.1, Second()));
        // The greatest phase closes the list; other code takes it from back().
        ASSERT_EQ(std::get<1>(contacts.back()), E::Greatest);
        const auto found = byKind(contacts);
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            const auto at = found.find(kinds[k]);
            if (swe.jd[k + 1] == 0) {
                EXPECT_EQ(at, found.end()) << swe.jd[0] << " kind " << static_cast<int>(kinds[k]);
                // Skips the comparison of dates, which would otherwise measure the distance to
                // Julian date 0.
                continue;
            }
            // An ASSERT, because the iterator is dereferenced on the next line.
            ASSERT_NE(at, found.end()) << swe.jd[0] << " kind " << static_cast<int>(kinds[k]);
            const double apart = secondsApart(at->second, ttJd(swe.jd[k + 1]));
            EXPECT_LT(std::abs(apart), 30.0) << swe.jd[0] << " kind " << static_cast<int>(kinds[k]);
            worst = std::max(worst, std::abs(apart));
        }
        // Every contact found is a sign change of its function.
        const ScalarQuantity<double, Day> second(1.0 / 86400, Day());
        for (const auto& [event, date] : found) {
            // The greatest phase is no root and has no entry in functionOf, so looking it up would
            // throw.
            if (event == E::Greatest)
                continue;
            const auto f = functionOf.at(event);
            // The contacts are asked for to 0.1 s, so a step of 1 s to each side encloses the root
            // and the two values have opposite signs.
            EXPECT_LT((search.*f)(date - second) * (search.*f)(date + second), 0) << static_cast<int>(event);
        }
        // The partial eclipse has no umbral or inner contact.
        if (!central && swe.jd[3] == 0) {
            // P1, P4 and Greatest.
            EXPECT_EQ(found.size(), 3u);
        }
    }
    std::cout << "contacts: largest difference to Swiss Ephemeris " << worst << " s\n";
}

// The bound that passes over the contact search's empty steps holds over
// the windows of the eclipses of 2000-2019: the shadow axis's distance u
// moves slower than the rate, and w = 1 + L u / m of every discriminant
// function stays inside the range the elements at the greatest phase give.
TEST_F(SolarEclipseDE405, ContactBoundHoldsOverTheWindows)
{
    // The bound is built from the elements at the greatest phase alone and then compared with
    // elements computed afresh through the whole window. If it were too narrow or too slow, a
    // search that relies on it could step over a contact.
    ASSERT_SHARED_DATA(de405Spk());
    using K = internal::ShadowContactKind;
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    const auto found = engine->searchSolarEclipse(ttJd(2451544.5), ttJd(2458849.5), kWgs84,
                                                  ScalarQuantity<double, Second>(1.0, Second()), Frame(TrueOfDate{}),
                                                  models);
    // A calendar year has at least two solar eclipses, so twenty years give at least 40. The check
    // also keeps the loop below from passing because it had nothing to test.
    ASSERT_GE(found.size(), 40u);
    // Both in days: the step of 0.002 is 172.8 s.
    const double window = internal::kContactWindow.data(), step = 0.002;
    const double radius = search.getPhysicalData().targetRadius.data();
    double fastest = 0;                                     // |u'| over the rate
    double tightest = std::numeric_limits<double>::infinity(); // w's least distance inside its range
    for (const auto& eclipse : found) {
        // These contacts carry the event first and the date second, the reverse of the pairs
        // getEvent returns. The last one is the greatest phase.
        const JulianDay<double, TT> greatest = std::get<1>(std::get<1>(eclipse).back());
        const auto atGreatest = std::get<0>(search.computeShadowElements(greatest));
        const K kinds[]{K::PenumbraOuter, K::PenumbraInner, K::UmbraOuter, K::UmbraInner};
        // The rate is taken from the central kind and used for all: the inner loop checks that the
        // other four kinds have the same one.
        const internal::ShadowContactBound central =
            internal::shadowContactBound(K::Central, atGreatest, radius, kWgs84.flattening, window);
        // Has to be positive, as the speeds below are divided by it.
        ASSERT_GT(central.rate, 0);
        // Reset for each eclipse. Carried over, the jump from the end of one window to the start
        // of the next would count as a speed.
        double previous = kNaN;
        for (double dt = -window; dt <= window; dt += step) {
            // Recomputed at this instant, so u and w below are the true values the bound is
            // measured against.
            const auto [e, a] = search.computeShadowElements(greatest + ScalarQuantity<double, Day>(dt, Day()));
            const double yScaled = e.y / a.rho1;
            // The same u that the bound's rate limits, with y divided by rho1 before the length is
            // taken.
            const double u = std::sqrt(e.x * e.x + yScaled * yScaled);
            // False while previous is NaN, that is at the first sample, which has nothing to be
            // compared with.
            if (previous == previous)
                fastest = std::max(fastest, std::abs(u - previous) / step / central.rate);
            previous = u;
            for (const K kind : kinds) {
                const internal::ShadowContactBound bound =
                    internal::shadowContactBound(kind, atGreatest, radius, kWgs84.flattening, window);
                EXPECT_EQ(bound.rate, central.rate);
                const bool penumbra = kind == K::PenumbraOuter || kind == K::PenumbraInner;
                const bool outer = kind == K::PenumbraOuter || kind == K::UmbraOuter;
                // The magnitude is taken so that the sign comes from the kind alone: the outer
                // function adds l and the inner one subtracts it.
                const double l = penumbra ? e.l1 : std::abs(e.l2);
                // With l = 0.55 and u / m = 1, for example, the outer kind gives w = 1.55 and the
                // inner one 0.45.
                const double w = 1 + (outer ? l : -l) * u / a.m;
                // Both differences are positive while w lies inside its range, so the least of
                // them over all samples turns negative as soon as one sample leaves it on either
                // side.
                tightest = std::min({tightest, w - bound.wLow, bound.wHigh - w});
            }
        }
    }
    // Below 1 means that u never changed between two samples faster than the rate allows.
    EXPECT_LT(fastest, 1.0);
    EXPECT_GT(tightest, 0.0);
    std::cout << "contact bound: fastest |u'| " << fastest << " of the rate, least margin of w " << tightest << "\n";
}

// The least change of u from a value of D to a contact: D = u2 - w2 with w
// in [wLow, wHigh].
TEST(SolarEclipseContactBound, DistanceFromAValue)
{
    // value is D at some instant and expected the least change of u that could bring D to 0 with w
    // anywhere in its range.
    struct Case {
        double wLow, wHigh, value, expected;
    };
    // In the third row D = 6.75: w is at least 1.5, so u is at least sqrt(6.75 + 2.25) = 3, and a
    // contact needs u = w, at most 1.6, which leaves 1.4. In the fifth row D = 0.1 gives u of at
    // least sqrt(0.1 + 2.25) = 1.53, already below 1.6, so the distance is 0. D = 0 and NaN also
    // give 0, the answer that allows no step to be passed over.
    const Case cases[]{
        {1, 1, 3, 1},             // u = 2, w = 1
        {1, 1, -0.75, 0.5},       // u = 0.5
        {1.5, 1.6, 9 - 2.25, 1.4}, // u >= 3, w <= 1.6
        {0.4, 0.5, -0.16, 0.1},    // u <= sqrt(0.25 - 0.16), w >= 0.4
        {1.5, 1.6, 0.1, 0},       // u may already be within the range
        {1, 1, 0, 0},
        {1, 1, kNaN, 0},
    };
    for (const Case& c : cases) {
        internal::ShadowContactBound bound;
        // A rate of 1 leaves the expected values as plain changes of u.
        bound.rate = 1;
        bound.wLow = c.wLow;
        bound.wHigh = c.wHigh;
        EXPECT_NEAR(bound.distance(c.value), c.expected, 1e-8) << c.value;
    }
}

// Takes the dates of the contacts from the search, asks for the ground point of each, and then
// looks at the sky from that point through the engine's own elongation, which does not go through
// the search's geometry.
TEST_F(SolarEclipseDE405, GroundPoints)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    for (const SweEclipse& swe : kSwe) {
        const JulianDay<double, TT> greatest = ttJd(swe.jd[0]);
        const bool central = swe.jd[5] != 0;
        // All central eclipses are passed as total, the annular one included: the checks below
        // distinguish central from non-central and nothing finer.
        const T type = central ? T::CentralTotalEclipse : T::NonCentralPartialEclipse;
        const auto contacts = byKind(search.getEvent(greatest, ScalarQuantity<double, Second>(0.1, Second())));
        for (const auto& [event, date] : contacts) {
            const EclipseEventData<EclipseEventBodyData> data = search.getEventData(date, type, event);
            const double lon = data.location.cvalue<0>();
            // Longitudes are in radians in the half-open range from -pi to pi, so the date line
            // has a single value, -pi.
            EXPECT_GE(lon, -M_PI);
            EXPECT_LT(lon, M_PI);
            // The point lies on the ellipsoid itself, so its height is exactly 0.
            EXPECT_EQ(data.location.cvalue<2>(), 0.0);
            // UT1 - TT in seconds, the constant the test engine is set up with.
            EXPECT_DOUBLE_EQ(data.ut1mTT.data(), kUT1mTTSeconds);
            const double sunElevation = data.sun.azEl.cvalue<1>();
            const double separation = engine
                                          ->getElongation(date, search.getOcculting(), search.getSource(),
                                                          Observer(Place(groundPlaceOf(data.location)), Frame(TrueOfDate{})),
                                                          Radian(), models)
                                          .data();
            // Just the greatest phase of a central eclipse has its point under the axis. The other
            // contacts, and the greatest phase of a non-central eclipse, are points on the limb
            // and take the other branch.
            if (event == E::Greatest && central) {
                // Under the shadow axis: the two centres coincide (1e-6 rad is 0.4 km at the Moon).
                EXPECT_LT(separation, 1.0e-6) << swe.jd[0];
                EXPECT_GT(sunElevation, 0.0);
            } else {
                // On the limb seen along the axis: the Sun on the horizon
                // (geodetic against geocentric vertical: up to 0.2 degree).
                EXPECT_LT(std::abs(sunElevation), 0.004) << swe.jd[0] << " " << static_cast<int>(event);
            }
            // In radians. The limits for radius and parallax lie a little below the least values
            // the Moon reaches, so they catch a wrong unit or an unset field and do not test
            // accuracy.
            EXPECT_GT(data.moon.apparentRadius.data(), 0.004);
            EXPECT_GT(data.moon.parallax.data(), 0.015);
            // The default models occult the Sun by the Moon's body itself, so there is no offset
            // point to report.
            EXPECT_FALSE(data.moon.centerOfFigure.has_value());
        }
    }
}

// The ground point under the shadow axis at Astronomy Engine's peak of four
// central eclipses (reference/astronomy_engine_peaks.js).
TEST_F(SolarEclipseDE405, CentralPointAgainstAstronomyEngine)
{
    ASSERT_SHARED_DATA(de405Spk());
    const struct {
        double jd, latDeg, lonDeg;
    } peaks[]{
#include "reference/astronomy_engine_peaks.inc"
    };
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    for (const auto& p : peaks) {
        // The date is the peak from the reference and not one found by the search, so the
        // difference is one of position alone.
        const auto point = search.getLocationOnSurfaceObserver(ttJd(p.jd), T::CentralTotalEclipse, E::Greatest);
        const double lat1 = point.cvalue<1>(), lon1 = point.cvalue<0>();
        // The reference gives degrees, latitude first; the search gives radians with the longitude
        // as component 0.
        const double lat2 = p.latDeg * M_PI / 180, lon2 = p.lonDeg * M_PI / 180;
        // The cosine of the angle between the two points, by the spherical law of cosines.
        const double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon1 - lon2);
        // Rounding can lift c slightly above 1 for nearly equal points, and acos would then return
        // NaN. The clamp turns that case into a distance of 0. 6371 km is the Earth's mean radius.
        const double km = 6371.0 * std::acos(std::min(1.0, c));
        EXPECT_LT(km, 15.0) << p.jd;
        std::cout << "peak " << p.jd << ": " << km << " km from Astronomy Engine\n";
    }
}

// Skyfield on the same SPK (reference/make_skyfield_reference.py).
struct SkyfieldLocal {
    // Place in degrees with the longitude first; the separation and the two radii in radians.
    double jd, lonDeg, latDeg, s, rM, rS;
};
// The same reference text is included twice, and the macro defined around each inclusion selects
// the table. Without the #undef the second inclusion would still see the first macro.
const SkyfieldLocal kSkyfieldLocal[]{
#define SKYFIELD_LOCAL
#include "reference/skyfieldreference.inc"
#undef SKYFIELD_LOCAL
};
struct SkyfieldAxis {
    // In radians with the latitude first, unlike the rows above.
    double jd, lat, lon;
};
const SkyfieldAxis kSkyfieldAxis[]{
#define SKYFIELD_AXIS
#include "reference/skyfieldreference.inc"
#undef SKYFIELD_AXIS
};

// Compares the separation and both radii with the reference, then rebuilds the two contact
// functions from the reference's values, so a mistake in how they combine the three shows even
// when the quantities agree.
TEST_F(SolarEclipseDE405, LocalQuantitiesAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    double worst = 0;
    for (const SkyfieldLocal& r : kSkyfieldLocal) {
        const Observer observer(Place(earthPlace(r.lonDeg, r.latDeg, 0.0)), Frame(TrueOfDate{}));
        const JulianDay<double, TT> t = ttJd(r.jd);
        const auto [s, rM, rS] = search.computeLocalCircumstancesQuantities(t, observer);
        // 1e-9 rad is about 0.0002 arcsecond.
        EXPECT_NEAR(s.data(), r.s, 1e-9) << r.jd;
        EXPECT_NEAR(rM.data(), r.rM, 1e-9) << r.jd;
        EXPECT_NEAR(rS.data(), r.rS, 1e-9) << r.jd;
        // The separation less the sum of the radii: negative while the discs overlap and zero at
        // P1 and P4. The tolerance is wider than for a single quantity because the errors of the
        // terms add up.
        EXPECT_NEAR(search.outerContact(t, observer).data(), r.s - (r.rS + r.rM), 2e-9) << r.jd;
        // The separation less the difference of the radii: negative while one disc lies within the
        // other. The absolute value makes it the same function for a total and an annular eclipse.
        EXPECT_NEAR(search.innerContact(t, observer).data(), r.s - std::abs(r.rS - r.rM), 2e-9) << r.jd;
        worst = std::max({worst, std::abs(s.data() - r.s), std::abs(rM.data() - r.rM), std::abs(rS.data() - r.rS)});
    }
    std::cout << "local quantities: largest difference to Skyfield " << worst << " rad\n";
}

TEST_F(SolarEclipseDE405, AxisPointAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    for (const SkyfieldAxis& r : kSkyfieldAxis) {
        const auto point = search.getLocationOnSurfaceObserver(ttJd(r.jd), T::CentralTotalEclipse, E::Greatest);
        const double lat1 = point.cvalue<1>(), lon1 = point.cvalue<0>();
        const double c =
            std::sin(lat1) * std::sin(r.lat) + std::cos(lat1) * std::cos(r.lat) * std::cos(lon1 - r.lon);
        const double km = 6371.0 * std::acos(std::min(1.0, c));
        // Much tighter than the 15 km allowed in the test above: this reference was computed on
        // the same SPK.
        EXPECT_LT(km, 0.5) << r.jd;
        std::cout << "axis point " << r.jd << ": " << km << " km from Skyfield\n";
    }
}

// The contacts of one eclipse on the engine, equal by kind whatever the budget.
TEST_F(SolarEclipseDE405, ContactsEqualByKindOnThreads)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Without a parallel policy the comparison would set one sequential run against another and
    // show nothing about threads.
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    const JulianDay<double, TT> greatest = ttJd(kSwe[0].jd[0]);
    std::map<E, JulianDay<double, TT>> reference;
    {
        // Enclosed in a block so that this budget has ended before the loop sets its own.
        const ambrix::testing::BudgetScope scope(1);
        reference = byKind(search.getEvent(greatest, ScalarQuantity<double, Second>(0.1, Second())));
    }
    // All ten kinds of contact, P1 to P4, U1 to U4, C1 and C2, plus Greatest. The eclipse has to
    // have them all for the comparison to cover each task.
    EXPECT_EQ(reference.size(), 11u);
    for (std::int32_t budget : {2, 16}) {
        const ambrix::testing::BudgetScope scope(budget);
        EXPECT_EQ(byKind(search.getEvent(greatest, ScalarQuantity<double, Second>(0.1, Second()))), reference) << budget;
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

// The local contacts at a place of the total path of 2024-04-08 and of the
// annular path of 2023-10-14.
TEST_F(SolarEclipseDE405, LocalContactsAndType)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    // Longitude before latitude, in degrees. The greatest date is the Earth-wide one and merely
    // centres the search for the local minimum.
    const struct {
        double greatest, lonDeg, latDeg;
        T type;
    } places[]{{kSwe[0].jd[0], -96.797, 32.7767, T::ObserverTotalEclipse},
               {kSwe[1].jd[0], -106.6504, 35.0844, T::ObserverAnnularEclipse},
               {kSwe[3].jd[0], 2.3522, 48.8566, T::ObserverPartialEclipse}};
    for (const auto& p : places) {
        const Observer observer(Place(earthPlace(p.lonDeg, p.latDeg, 0.0)), Frame(TrueOfDate{}));
        const SolarEclipseSearch search = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}),
                                                                   models.selectAirlessModels());
        // The local greatest eclipse: the least elongation of the Moon from the Sun seen there.
        const auto minima = engine->getElongationPhenomena(
            ttJd(p.greatest - 0.25), ttJd(p.greatest + 0.25), Place(NaifIdBody(301)), Place(NaifIdBody(10)), observer,
            {ElongationPhenomena::Minimum}, ScalarQuantity<double, Day>(0.05, Day()),
            ScalarQuantity<double, Second>(0.1, Second()), models.selectAirlessModels());
        // The span is a quarter of a day to each side of the Earth-wide greatest phase and must
        // hold a single minimum, which is then the local greatest phase.
        ASSERT_EQ(minima.size(), 1u);
        const JulianDay<double, TT> greatest = std::get<0>(minima[0]);
        EXPECT_TRUE(search.isSolarEclipse(greatest, observer));
        const auto contacts = search.getEvent(greatest, ScalarQuantity<double, Second>(0.1, Second()), observer);
        // The type follows from the contacts found and, where U1 is among them, from the radii at
        // the greatest phase.
        EXPECT_EQ(search.getType(contacts, observer), p.type) << p.lonDeg;
        const auto found = byKind(contacts);
        const ScalarQuantity<double, Day> second(1.0 / 86400, Day());
        for (const auto& [event, date] : found) {
            if (event == E::Greatest)
                continue;
            // The contacts other than P1 and P4 are tested with the inner function.
            const bool outer = event == E::P1 || event == E::P4;
            const auto f = [&](JulianDay<double, TT> t) {
                return (outer ? search.outerContact(t, observer) : search.innerContact(t, observer)).data();
            };
            EXPECT_LT(f(date - second) * f(date + second), 0) << static_cast<int>(event);
            // Inside the contacts the discs overlap.
            if (event == E::P1) {
                // One minute after P1 the discs have to overlap. The change of sign alone would
                // also accept the end of the eclipse reported as its beginning.
                EXPECT_TRUE(search.isSolarEclipse(date + ScalarQuantity<double, Day>(60.0 / 86400, Day()), observer));
            }
        }
        EXPECT_EQ(found.count(E::P1), 1u);
        EXPECT_EQ(found.count(E::P4), 1u);
        // At the partial place the inner function has no root, so U1 must be missing and not
        // merely have a meaningless date.
        EXPECT_EQ(found.count(E::U1), p.type == T::ObserverPartialEclipse ? 0u : 1u);
    }
}

// ---- The Moon's centre of figure.

class CenterOfFigure : public ::testing::Test {
protected:
    // Builds two engines once for all the tests of the class: one that also loads a small kernel
    // with the offset vector and one without it.
    static void SetUpTestSuite()
    {
        // The process number in the name keeps test processes that run at the same time from
        // overwriting each other's kernel.
        kernel = (std::filesystem::temp_directory_path() /
                  ("ambrix_eclipse_comcof_" + std::to_string(::getpid()) + ".tpc"))
                     .string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the text before the engine below reads it. The three components differ so that a swapped
        // axis would show.
        std::ofstream(kernel) << "KPL/PCK\n\\begindata\nBODY301_VECTOR_COM_COF = ( 1.0 2.0 3.0 )\n\\begintext\n";
        // release() hands ownership to the static pointers, so TearDownTestSuite has to delete
        // both engines.
        withVector = makeEclipseEngine({kernel}).release();
        without = makeEclipseEngine().release();
    }
    static void TearDownTestSuite()
    {
        delete withVector;
        delete without;
        withVector = without = nullptr;
        // Removed after the engine that loaded it has been deleted.
        std::remove(kernel.c_str());
    }
    static inline Ambrix* withVector = nullptr;
    static inline Ambrix* without = nullptr;
    static inline std::string kernel;
};

const SolarEclipseModel& solarModelOf(const Ambrix& engine, const char* name)
{
    return AppliedModel(engine.getModels({name})).getSafeSolarEclipse();
}

// Follows the vector from the kernel into the model's centre, from there into a geometric
// position, and finally into the search and its records.
TEST_F(CenterOfFigure, ConstantVectorFromTheEphemerisFiles)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Place centre = solarModelOf(*withVector, "SolarEclipse-VRTA2021-CenterOfFigure").getCenterOfMoon();
    // std::get throws if the centre is held in another form, so this line also checks that it is a
    // constant vector.
    const auto& cv = std::get<Place::ConstantVector>(centre.getPlace());
    EXPECT_EQ(cv.body.getCode(), 301);
    EXPECT_EQ(cv.position.getFrame().index(), Frame(BodyFixed{}).index());
    EXPECT_EQ(cv.position.getCartesianKm().vector(), (std::array<double, 3>{1.0, 2.0, 3.0}));
    // The centre-of-mass model on the same engine gives the plain body: having the vector loaded
    // does not change it.
    EXPECT_EQ(solarModelOf(*withVector, "SolarEclipse-VRTA2021-CenterOfMass").getCenterOfMoon(), Place(NaifIdBody(301)));

    // Its geocentric position is the Moon's plus the vector rotated out of the Moon's body-fixed frame.
    const AppliedModel models = eclipseModels(*withVector, "SolarEclipse-VRTA2021-CenterOfFigure");
    const JulianDay<double, TDB> date = tdb(2460409.0, 0.26);
    const Observer earth = bcrf(NaifIdBody(399));
    // Both positions are geometric and taken from the Earth's centre, so their difference is the
    // offset vector itself, with no light time in it.
    const PosCartesian<double, Km> moon = withVector->getPosGeometric(date, Place(NaifIdBody(301)), earth, Km(), models);
    const PosCartesian<double, Km> figure = withVector->getPosGeometric(date, centre, earth, Km(), models);
    const PosCartesian<double, Km> rotated =
        withVector->getCoordinateTransformationMatrix<JulianDay<double, TDB>, BodyFixed, BCRF>(
            date, Observer(NaifIdBody(301), BodyFixed{}), models) *
        PosCartesian<double, Km>(1.0, 2.0, 3.0);
    // The tolerance of 1e-6 km is one millimetre, on a vector about 3.7 km long.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(figure.vector()[k], moon.vector()[k] + rotated.vector()[k], 1e-6) << k;

    // The search occults the Sun by that point.
    const SolarEclipseSearch search = createSolarEclipseSearch(*withVector, kWgs84, Frame(TrueOfDate{}), models);
    // Compares which kind of place is held, not the vector inside it.
    EXPECT_EQ(search.getOcculting().index(), centre.index());
    EXPECT_EQ(search.getEventData(ttJd(2460409.26), T::CentralTotalEclipse, E::Greatest).moon.centerOfFigure.has_value(),
              true);
}

// The elements and ground points of an Earth target are of date whatever the
// frame given; the frame given stays for the directions of the records.
TEST_F(SolarEclipseDE405, GroundPointsOfDateWhateverTheFrame)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const SolarEclipseSearch ofDate = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    const SolarEclipseSearch gcrf = createSolarEclipseSearch(*engine, kWgs84, Frame(GCRF{}), models);
    const JulianDay<double, TT> greatest = ttJd(kSwe[0].jd[0]);
    // All three are evaluated at the greatest date, not at their own: the event selects which
    // ground point is constructed, and that construction must not depend on the frame.
    for (E event : {E::Greatest, E::P1, E::C1}) {
        const auto a = ofDate.getEventData(greatest, T::CentralTotalEclipse, event);
        const auto b = gcrf.getEventData(greatest, T::CentralTotalEclipse, event);
        EXPECT_NEAR(a.location.cvalue<0>(), b.location.cvalue<0>(), 1e-12) << static_cast<int>(event);
        EXPECT_NEAR(a.location.cvalue<1>(), b.location.cvalue<1>(), 1e-12) << static_cast<int>(event);
        // Right ascensions of date and of the GCRF differ by the precession since 2000 (about 0.3 degree).
        EXPECT_GT(std::abs(a.sun.raDec.cvalue<0>() - b.sun.raDec.cvalue<0>()), 0.003);
        // The elevation is measured from the local horizon, so unlike the right ascension it has
        // to be the same for both frames.
        EXPECT_NEAR(a.sun.azEl.cvalue<1>(), b.sun.azEl.cvalue<1>(), 1e-12);
    }
}

// The centre of figure moves the shadow axis, hence the contacts.
TEST_F(CenterOfFigure, ContactsMoveWithTheCentreOfFigure)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarEclipseSearch mass = createSolarEclipseSearch(*withVector, kWgs84, Frame(TrueOfDate{}),
                                                             eclipseModels(*withVector));
    const SolarEclipseSearch figure = createSolarEclipseSearch(
        *withVector, kWgs84, Frame(TrueOfDate{}), eclipseModels(*withVector, "SolarEclipse-VRTA2021-CenterOfFigure"));
    EXPECT_EQ(mass.getOcculting(), Place(NaifIdBody(301)));
    const JulianDay<double, TT> greatest = ttJd(2460409.262841075);
    // 0.01 s, finer than the least shift asked for below, so the error of the roots cannot pass
    // for an effect of the offset.
    const auto a = byKind(mass.getEvent(greatest, ScalarQuantity<double, Second>(0.01, Second())));
    const auto b = byKind(figure.getEvent(greatest, ScalarQuantity<double, Second>(0.01, Second())));
    // The offset may shift contacts but must not add or remove any.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [event, date] : a) {
        // Both searches were handed the same greatest date, so this entry can show no shift.
        if (event == E::Greatest)
            continue;
        // A few km of offset on the plane: a fraction of a second to seconds at about 0.5 km/s.
        const double apart = std::abs(secondsApart(b.at(event), date));
        // The lower limit shows that the vector is really used. The upper one leaves room above
        // 3.7 km / 0.5 km/s, about 7.5 s.
        EXPECT_GT(apart, 0.05) << static_cast<int>(event);
        EXPECT_LT(apart, 20.0) << static_cast<int>(event);
    }
}

// The Earth-wide search runs on the centre of figure too: its minimum of
// elongation is that of the offset point, a few seconds from the centre's.
TEST_F(CenterOfFigure, SearchOnTheCentreOfFigure)
{
    ASSERT_SHARED_DATA(de405Spk());
    const ScalarQuantity<double, Second> accuracy(0.1, Second());
    // Twenty days are shorter than the interval between two new moons, so the span can hold one
    // eclipse at most.
    const auto mass = withVector->getSolarEclipse(ttJd(2460400.0), ttJd(2460420.0), kWgs84, accuracy,
                                                  Frame(TrueOfDate{}), eclipseModels(*withVector));
    const auto figure = withVector->getSolarEclipse(
        ttJd(2460400.0), ttJd(2460420.0), kWgs84, accuracy, Frame(TrueOfDate{}),
        eclipseModels(*withVector, "SolarEclipse-VRTA2021-CenterOfFigure"));
    ASSERT_EQ(mass.size(), 1u);
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0].type, mass[0].type);
    const double apart = secondsApart(figure[0].events.at(E::Greatest).first, mass[0].events.at(E::Greatest).first);
    // Here each search finds its own greatest phase, so unlike the contact test above this date
    // has to move as well.
    EXPECT_NE(apart, 0.0);
    EXPECT_LT(std::abs(apart), 20.0);
    EXPECT_TRUE(figure[0].events.at(E::Greatest).second.moon.centerOfFigure.has_value());
}

TEST_F(CenterOfFigure, MissingVectorFailsAtTheSearch)
{
    // Building the models on an engine without the vector succeeds; the error comes when the
    // search asks for the centre.
    const AppliedModel models = eclipseModels(*without, "SolarEclipse-VRTA2021-CenterOfFigure");
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { createSolarEclipseSearch(*without, kWgs84, Frame(TrueOfDate{}), models); }),
              "Center of figure of the Moon (BODY301_VECTOR_COM_COF) is not available in the ephemeris files : "
              "Center Of Mass/center of Figure offset vector expressed in the body fixed frame of the Moon");
    // Another configured name is the one named.
    SolarEclipseVRTA2021CenterOfFigure model;
    ConfigReader section = readerOfText(R"({"COMCOFMoonVectorName": "BODY301_OTHER"})");
    model.loadConfig(section);
    // Does not throw although the engine lacks the variable. The failure is kept for
    // getCenterOfMoon, so a configuration that never uses the model can still be loaded.
    model.finishConfig(*without);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { model.getCenterOfMoon(); }),
              "Center of figure of the Moon (BODY301_OTHER) is not available in the ephemeris files : "
              "Center Of Mass/center of Figure offset vector expressed in the body fixed frame of the Moon");
    ConfigWriter writer;
    model.saveConfig(writer);
    // The name is saved as configured even though it could not be found.
    EXPECT_NE(textOf(writer).find("BODY301_OTHER"), std::string::npos);
    // Without a solar-eclipse model the search is refused before any geometry.
    EXPECT_THROW(createSolarEclipseSearch(*without, kWgs84, Frame(TrueOfDate{}), modelsOf(*without)),
                 std::runtime_error);
}

// A model that has found its centre once keeps it when it is finished again on an engine without
// the vector, and does not fall back to the error.
TEST_F(CenterOfFigure, EarlierCentreSurvivesAFailedLookUp)
{
    OccultationVRTA2021CenterOfFigure model;
    ConfigReader section = readerOfText(R"({"COMCOFMoonVectorName": "BODY301_VECTOR_COM_COF"})");
    model.loadConfig(section);
    model.finishConfig(*withVector);
    // A copy, so the second finishConfig cannot alter what is compared.
    const Place first = model.getCenterOfMoon();
    model.finishConfig(*without);
    EXPECT_EQ(std::get<Place::ConstantVector>(model.getCenterOfMoon().getPlace()).position.getCartesianKm().vector(),
              std::get<Place::ConstantVector>(first.getPlace()).position.getCartesianKm().vector());
}

TEST_F(CenterOfFigure, LibraryVersions)
{
    // "2021.0" holds no section for the model: an empty section misses the key.
    Ambrix engine;
    // The error arises while the configuration is loaded, before any model is asked for its
    // centre.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine.loadConfig(readerOfText(std::string(R"({"use": "2021.0", )") + dataSection(false) +
                                                 R"(, "SolarEclipse-VRTA2021-CenterOfFigure": {}})"));
              }),
              "ConfigReader::get(): missing key 'COMCOFMoonVectorName'");
    // "2022.0" supplies the default name beneath an empty section.
    auto library = getModelsConfig();
    // Both sections are read into the same class: what is tested is the default under the key,
    // which the two have in common.
    for (const char* name : {"SolarEclipse-VRTA2021-CenterOfFigure", "Occultation-VRTA2021-CenterOfFigure"}) {
        ConfigReader layered = std::get<0>(library.at("2022.0")).getConfigReader(name);
        SolarEclipseVRTA2021CenterOfFigure model;
        model.loadConfig(layered);
        ConfigWriter writer;
        model.saveConfig(writer);
        // Searches for the exact text the writer produces, including the spaces around the colon.
        EXPECT_NE(textOf(writer).find("\"COMCOFMoonVectorName\" : \"BODY301_VECTOR_COM_COF\""), std::string::npos)
            << textOf(writer);
    }
}

} // namespace
} // namespace ambrix::test
