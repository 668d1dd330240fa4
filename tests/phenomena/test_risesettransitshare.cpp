// The rise/set and transit searches of one place sharing their airless
// positions (AirlessPositionShare): searched together, in either order and on
// threads, every event has the bits of the search alone (the upper and lower
// transits each searched alone too); the second search
// takes the grid of the first instead of solving it again; every budget gives
// the bits of budget 1; the rise/set kinds and upper transits searched in one
// pool give the bits of each search alone; a share serves only its place,
// observer and position models.
#include "risesetsupport.h"

#include "budgetscope.h"
#include "config/appliedmodel.h"
#include "phenomena/risesettransitshare.h"
#include "phenomena/splitrange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using R = RiseSetPhenomena;
using T = TransitPhenomena;
using ShareEngines = SuiteEngines<&makeRiseSetEngine>;
using RiseSetEvents = std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>>;

const ScalarQuantity<double, Second> kPrecision(0.01, Second());

struct Searches {
    RiseSetEvents riseSet;
    std::vector<Ambrix::TransitEvent> transits;
    std::size_t keptAfterFirst = 0;
};

struct Case {
    const char* name;
    double lon, lat;
    int body;
    RiseSetDisk disk;
    std::vector<R> kinds;
};

// A year at Paris and at 69.6 N (midnight sun and polar night, the Moon
// circumpolar for days), the Sun with a twilight and the Moon, both disks.
const std::vector<Case> kCases{
    {"Paris Sun upper limb", 2.3522, 48.8566, 10, RiseSetDisk::UpperLimb, {R::Rising, R::Setting, R::CivilDawn, R::CivilDusk}},
    {"Paris Moon upper limb", 2.3522, 48.8566, 301, RiseSetDisk::UpperLimb, {R::Rising, R::Setting}},
    {"Paris Moon centre", 2.3522, 48.8566, 301, RiseSetDisk::Center, {R::Rising, R::Setting}},
    {"Tromso Sun upper limb", 18.9553, 69.6492, 10, RiseSetDisk::UpperLimb, {R::Rising, R::Setting, R::NauticalDawn, R::NauticalDusk}},
    {"Tromso Sun centre", 18.9553, 69.6492, 10, RiseSetDisk::Center, {R::Rising, R::Setting}},
    {"Tromso Moon upper limb", 18.9553, 69.6492, 301, RiseSetDisk::UpperLimb, {R::Rising, R::Setting}},
};

// The cases with Berlin's Sun of all eight kinds (four depressions, the
// horizon's with the upper limb), for the comparisons across budgets.
std::vector<Case> casesWithAllKinds()
{
    std::vector<Case> cases = kCases;
    cases.push_back({"Berlin Sun all kinds", 13.4, 52.5, 10, RiseSetDisk::UpperLimb,
                     RiseSetStatus<JulianDay<double, TT>>::getAllPhenomena()});
    return cases;
}

// The largest budget compared: the machine's threads, at least 4.
std::int32_t machineBudget()
{
    return std::max<std::int32_t>(4, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
}

// The searches of the case in the order asked, through share when given; only
// the second one when secondOnly.
Searches search(Ambrix& engine, const Case& c, AirlessPositionShare* share, bool transitsFirst,
                bool secondOnly = false)
{
    const Place place{NaifIdBody(c.body)};
    const Observer observer = surfaceObserver(c.lon, c.lat);
    // The transits with the elevation refracted, the rise/set kinds lifted
    // by the nautical horizon: the same positions.
    const AppliedModel models = riseSetModels(engine, "RiseSet-SearchZero");
    const AppliedModel transitModels = riseSetModels(engine, "", "Refraction-Radau");
    Searches s;
    const auto riseSet = [&] {
        s.riseSet = engine.getRiseSet(k2021, k2022, place, observer, c.kinds, c.disk, kPrecision, models);
    };
    // Both kinds in one query (whose second search takes the grid of the
    // first), each kind in a query of its own without a share.
    const auto transits = [&] {
        if (share) {
            s.transits = engine.getTransit(k2021, k2022, place, observer, {T::UpperTransit, T::LowerTransit},
                                           kPrecision, transitModels);
            return;
        }
        for (const T kind : {T::UpperTransit, T::LowerTransit}) {
            const auto found = engine.getTransit(k2021, k2022, place, observer, {kind}, kPrecision, transitModels);
            s.transits.insert(s.transits.end(), found.begin(), found.end());
        }
        std::sort(s.transits.begin(), s.transits.end(),
                  [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    };
    std::optional<AirlessPositionShare::Scope> scope;
    if (share)
        scope.emplace(*share);
    if (!secondOnly) {
        if (transitsFirst)
            transits();
        else
            riseSet();
    }
    if (share)
        s.keptAfterFirst = share->size();
    if (transitsFirst)
        riseSet();
    else
        transits();
    return s;
}

template <class Events>
void expectSameBits(const Events& a, const Events& b, const std::string& label)
{
    ASSERT_EQ(a.size(), b.size()) << label;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::get<0>(a[i]).date1(), std::get<0>(b[i]).date1()) << label << " " << i;
        EXPECT_EQ(std::get<0>(a[i]).date2(), std::get<0>(b[i]).date2()) << label << " " << i;
        EXPECT_EQ(std::get<1>(a[i]), std::get<1>(b[i])) << label << " " << i;
        EXPECT_EQ(std::get<2>(a[i]).data(), std::get<2>(b[i]).data()) << label << " " << i;
    }
}

class RiseSetTransitShareTest : public ShareEngines {};

TEST_F(RiseSetTransitShareTest, TogetherInEitherOrderGiveTheBitsOfEachAlone)
{
    for (const Case& c : kCases) {
        const Searches apart = search(*sequential, c, nullptr, false);
        EXPECT_GT(apart.riseSet.size(), 300u) << c.name;
        EXPECT_GT(apart.transits.size(), 690u) << c.name;
        const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
        const Place place{NaifIdBody(c.body)};
        const Observer observer = surfaceObserver(c.lon, c.lat);
        for (const bool transitsFirst : {false, true}) {
            const std::string label = std::string(c.name) + (transitsFirst ? ", transits first" : ", rise/set first");
            AirlessPositionShare share(place, observer, models.selectAirlessModels());
            const Searches together = search(*parallel, c, &share, transitsFirst);
            expectSameBits(together.riseSet, apart.riseSet, label + " rise/set");
            expectSameBits(together.transits, apart.transits, label + " transits");
            // The share keeps the quarter-day grid and its derivative dates
            // (at most about 4400 a year): the second search finds nearly all
            // of its own there (about 95 % rise/set first, all but a few
            // transits first).
            AirlessPositionShare own(place, observer, models.selectAirlessModels());
            search(*parallel, c, &own, transitsFirst, true);
            const std::size_t added = share.size() - together.keptAfterFirst;
            EXPECT_GT(together.keptAfterFirst, 4000u) << label;
            EXPECT_LT(own.size(), 4500u) << label;
            EXPECT_LT(added * 10, own.size()) << label << " " << added << " " << own.size();
        }
    }
}

TEST_F(RiseSetTransitShareTest, EveryBudgetGivesTheBitsOfBudgetOne)
{
    // On threads the work of the chunks is pooled (sampling, stepping and
    // refinements as separate items): the events of budget 1, to the bit,
    // at every budget, with and without a share, and for all eight kinds
    // (four depressions, the horizon's with the upper limb).
    const std::vector<Case> cases = casesWithAllKinds();
    const std::int32_t machine = machineBudget();
    for (const Case& c : cases) {
        const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
        const Place place{NaifIdBody(c.body)};
        const Observer observer = surfaceObserver(c.lon, c.lat);
        for (const bool shared : {false, true}) {
            const auto run = [&](std::int32_t budget) {
                const testing::BudgetScope scope(budget);
                std::optional<AirlessPositionShare> share;
                if (shared)
                    share.emplace(place, observer, models.selectAirlessModels());
                return search(*parallel, c, share ? &*share : nullptr, false);
            };
            const Searches reference = run(1);
            EXPECT_GT(reference.riseSet.size(), 300u) << c.name;
            for (const std::int32_t budget : {2, 3, machine}) {
                const std::string label = std::string(c.name) + (shared ? ", shared" : "") + ", budget " +
                                          std::to_string(budget);
                const Searches found = run(budget);
                expectSameBits(found.riseSet, reference.riseSet, label + " rise/set");
                expectSameBits(found.transits, reference.transits, label + " transits");
            }
        }
    }
}

TEST_F(RiseSetTransitShareTest, JointSearchGivesTheBitsOfTheSearchesApart)
{
    // Ambrix::getRiseTransitSet: on threads the work of both searches in one
    // pool, the transits' behind the rising and setting's; the events of
    // getRiseSet and getUpperTransit each run alone, without a share, on the
    // calling thread, to the bit at every budget, and the records of the
    // grid form (the thresholds of the intervals without an event too: the
    // midnight sun and polar night at Tromso) those of their grid forms.
    const std::vector<Case> cases = casesWithAllKinds();
    const std::int32_t machine = machineBudget();
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    const AppliedModel transitModels = riseSetModels(*parallel, "", "Refraction-Radau");
    std::vector<JulianDay<double, TT>> grid;
    for (double day = 0; day <= 365; day += 1)
        grid.push_back(ttDay(k2021.date1() + day, k2021.date2()));
    for (const Case& c : cases) {
        const Place place{NaifIdBody(c.body)};
        const Observer observer = surfaceObserver(c.lon, c.lat);
        RiseSetEvents riseSet;
        std::vector<Ambrix::TransitEvent> transits;
        {
            const testing::BudgetScope scope(1);
            riseSet = parallel->getRiseSet(k2021, k2022, place, observer, c.kinds, c.disk, kPrecision, models);
            transits = parallel->getUpperTransit(k2021, k2022, NaifIdBody(c.body), observer, kPrecision, transitModels);
        }
        EXPECT_GT(riseSet.size(), 300u) << c.name;
        EXPECT_GT(transits.size(), 340u) << c.name;
        for (const std::int32_t budget : {1, 2, 3, machine}) {
            const std::string label = std::string(c.name) + ", budget " + std::to_string(budget);
            const testing::BudgetScope scope(budget);
            const Ambrix::RiseTransitSetEvents joint = parallel->getRiseTransitSet(
                k2021, k2022, place, observer, c.kinds, c.disk, kPrecision, kPrecision, models, transitModels);
            expectSameBits(joint.riseSet, riseSet, label + " rise/set");
            expectSameBits(joint.transits, transits, label + " transits");
        }
    }
    // The grid form against the grid queries, at Tromso.
    const Case& polar = kCases[3];
    const Place place{NaifIdBody(polar.body)};
    const Observer observer = surfaceObserver(polar.lon, polar.lat);
    const auto riseSet = parallel->getRiseSet(grid, place, observer, polar.kinds, polar.disk, kPrecision, models);
    const auto transits = parallel->getUpperTransit(grid, place, observer, kPrecision, transitModels);
    const Ambrix::RiseTransitSetStatus joint = parallel->getRiseTransitSet(
        grid, place, observer, polar.kinds, polar.disk, kPrecision, kPrecision, models, transitModels);
    ASSERT_EQ(joint.riseSet.size(), riseSet.size());
    ASSERT_EQ(joint.transits.size(), transits.size());
    std::size_t marked = 0;
    for (std::size_t k = 0; k < riseSet.size(); ++k) {
        const std::string label = "interval " + std::to_string(k);
        ASSERT_EQ(joint.riseSet[k].getEvents().size(), riseSet[k].getEvents().size()) << label;
        for (const auto& [kind, events] : riseSet[k].getEvents())
            expectSameBits(joint.riseSet[k].getEvents().at(kind), events, label);
        for (const RiseSetElevation e : {RiseSetElevation::Horizon, RiseSetElevation::Nautical}) {
            ASSERT_EQ(joint.riseSet[k].isComputed(e), riseSet[k].isComputed(e)) << label;
            if (!riseSet[k].isComputed(e))
                continue;
            EXPECT_EQ(joint.riseSet[k].isAlwaysAbove(e), riseSet[k].isAlwaysAbove(e)) << label;
            EXPECT_EQ(joint.riseSet[k].isAlwaysBelow(e), riseSet[k].isAlwaysBelow(e)) << label;
            marked += riseSet[k].isAlwaysAbove(e) || riseSet[k].isAlwaysBelow(e) ? 1 : 0;
        }
        ASSERT_EQ(joint.transits[k].getEvents().size(), transits[k].getEvents().size()) << label;
        for (const auto& [kind, events] : transits[k].getEvents())
            expectSameBits(joint.transits[k].getEvents().at(kind), events, label);
    }
    EXPECT_GT(marked, 50u);
}

TEST_F(RiseSetTransitShareTest, ServesOnlyItsPlaceObserverAndPositionModels)
{
    const Observer paris = surfaceObserver(2.3522, 48.8566);
    const AppliedModel models = riseSetModels(*sequential, "RiseSet-SearchZero");
    const AppliedModel airless = models.selectAirlessModels();
    AirlessPositionShare share(Place(NaifIdBody(10)), paris, airless);
    EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), paris, airless), nullptr);
    {
        const AirlessPositionShare::Scope scope(share);
        EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), paris, airless), &share);
        // Other rise/set, transit and refraction models position the same way.
        EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), paris,
                                                riseSetModels(*sequential, "RiseSet-Cache", "Refraction-Radau",
                                                              "Transit-Recurrence")
                                                    .selectAirlessModels()),
                  &share);
        EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(301)), paris, airless), nullptr);
        EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), surfaceObserver(2.3522, 48.8567), airless),
                  nullptr);
        EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), Observer(paris.getPlace(), Frame(BodyFixed{})),
                                                airless),
                  nullptr);
        // Without the aberration the positions differ.
        EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), paris, models.selectAstrometricModels()),
                  nullptr);
        // A search of another place leaves the share alone.
        const auto events = sequential->getRiseSet(k2021, ttDay(2459220.0, 0.5), Place(NaifIdBody(301)), paris,
                                                   {R::Rising}, RiseSetDisk::UpperLimb, kPrecision, models);
        EXPECT_FALSE(events.empty());
        EXPECT_EQ(share.size(), 0u);
    }
    EXPECT_EQ(AirlessPositionShare::current(Place(NaifIdBody(10)), paris, airless), nullptr);
}

TEST(AirlessPositionShare, GridsHoldEachChunksDatesOnly)
{
    // The dates each chunk of the span steps through from its own start (the
    // last step cut at the chunk's end) and the derivative dates beside
    // them, of the whole span and of each chunk alone: every one of them
    // held, the dates between them not (by a hundredth of the step, or by
    // one ulp). The spans end on short last steps; the dates just past a
    // chunk's end lie in the next chunk's span.
    const double step = 0.25, h = step / 100.0;
    const auto after = [](const JulianDay<double, TT>& t, double days) {
        return t + ScalarQuantity<double, Day>(days, Day());
    };
    for (const auto& [t0, t1] : {std::pair{k2021, k2022}, std::pair{k2021, after(k2021, 100.1)},
                                 std::pair{k2021, after(k2021, 0.6)}}) {
        const auto chunks = searchChunks(t0, t1, 64 * step);
        const AirlessPositionShare::Dates grid = AirlessPositionShare::searchGrid(t0, t1, step, 64 * step);
        std::size_t held = 0;
        for (const auto& [a, b] : chunks) {
            const AirlessPositionShare::Dates one = AirlessPositionShare::chunkGrid(a, b, step);
            for (JulianDay<double, TT> t = a;; t = std::min(after(t, step), b)) {
                for (const double d : {0.0, -h, h}) {
                    EXPECT_TRUE(grid.contains(after(t, d)));
                    EXPECT_TRUE(one.contains(after(t, d)));
                    ++held;
                }
                EXPECT_FALSE(grid.contains(after(t, 2 * h)));
                EXPECT_FALSE(grid.contains(ttDay(t.date1(), std::nextafter(t.date2(), 1.0))));
                if (!(t < b))
                    break;
            }
            EXPECT_FALSE(one.contains(after(a, -2 * h)));
            EXPECT_FALSE(one.contains(after(b, 2 * h)));
        }
        EXPECT_GT(held, chunks.size() * 3);
        EXPECT_FALSE(grid.contains(after(t0, -2 * h)));
        EXPECT_FALSE(grid.contains(after(t1, 2 * h)));
    }
}

TEST(AirlessPositionShare, KeepsWhatEachSearchComputedAtADate)
{
    const Observer observer = surfaceObserver(2.3522, 48.8566);
    AirlessPositionShare share(Place(NaifIdBody(10)), observer, AppliedModel());
    const JulianDay<double, TT> date = ttDay(2459215.0, 0.25);
    // The next representable date is another sample.
    const JulianDay<double, TT> next = ttDay(2459215.0, std::nextafter(0.25, 1.0));
    AirlessPositionShare::Sample transit;
    transit.hasCartesian = true;
    transit.cartesian = PosCartesian<double, Km>(1.0, 2.0, 3.0);
    share.store(date, transit);
    AirlessPositionShare::Sample limb;
    limb.hasAzEl = limb.hasAstrometric = true;
    limb.azEl = AirlessPositionShare::AzEl(0.5, -0.25);
    limb.astrometric = PosCartesian<double, Km>(4.0, 5.0, 6.0);
    share.store(date, limb);
    AirlessPositionShare::Sample kept;
    ASSERT_TRUE(share.find(date, kept));
    EXPECT_TRUE(kept.hasCartesian && kept.hasAzEl && kept.hasAstrometric);
    EXPECT_EQ(kept.cartesian.y(), 2.0);
    EXPECT_EQ(kept.azEl.cvalue<1>(), -0.25);
    EXPECT_EQ(kept.astrometric.z(), 6.0);
    EXPECT_FALSE(share.find(next, kept));
    EXPECT_EQ(share.size(), 1u);
    // Full, it keeps no new date but still completes the ones it holds.
    AirlessPositionShare::Sample vector;
    vector.hasCartesian = true;
    for (std::size_t k = 1; share.size() < AirlessPositionShare::kCapacity; ++k)
        share.store(ttDay(2459215.0, 0.25 + static_cast<double>(k) * 1e-9), vector);
    share.store(next, vector);
    EXPECT_FALSE(share.find(next, kept));
    EXPECT_EQ(share.size(), AirlessPositionShare::kCapacity);
    const JulianDay<double, TT> held = ttDay(2459215.0, 0.25 + 1e-9);
    AirlessPositionShare::Sample astrometric;
    astrometric.hasAstrometric = true;
    share.store(held, astrometric);
    ASSERT_TRUE(share.find(held, kept));
    EXPECT_TRUE(kept.hasCartesian && kept.hasAstrometric && !kept.hasAzEl);
    // The engine's azimuth of a vector in the local frame: east of north.
    const AirlessPositionShare::AzEl east = AirlessPositionShare::azElOf(PosCartesian<double, Km>(1.0, 0.0, 1.0),
                                                                          Frame(LocalCelestiodeticENU{}));
    EXPECT_NEAR(east.cvalue<0>(), 1.5707963267948966, 1e-15);
    EXPECT_NEAR(east.cvalue<1>(), 0.7853981633974483, 1e-15);
}

// Threads storing and reading the same dates at once, each date's parts
// stored by different threads in turn: a date found holds only parts stored
// for it, each with the bits stored, every date is kept once, and in the end
// every date holds every part.
TEST(AirlessPositionShare, ThreadsReadEachPartWithTheBitsStored)
{
    const Observer observer = surfaceObserver(2.3522, 48.8566);
    AirlessPositionShare share(Place(NaifIdBody(10)), observer, AppliedModel());
    constexpr std::size_t kDates = 3000;
    const auto dateOf = [](std::size_t k) { return ttDay(2459215.0, static_cast<double>(k) * 0.25 / 3.0); };
    // The parts of date k, each recognisable by k and its kind.
    const auto partOf = [](std::size_t k, int part) {
        AirlessPositionShare::Sample sample;
        const double v = static_cast<double>(k);
        if (part == 0) {
            sample.hasCartesian = true;
            sample.cartesian = PosCartesian<double, Km>(v, v + 0.5, -v);
        } else if (part == 1) {
            sample.hasAzEl = true;
            sample.azEl = AirlessPositionShare::AzEl(v * 1e-3, -v * 1e-4);
        } else {
            sample.hasAstrometric = true;
            sample.astrometric = PosCartesian<double, Km>(-v, 2 * v, v + 0.25);
        }
        return sample;
    };
    const auto holdsBitsOf = [&](std::size_t k, const AirlessPositionShare::Sample& kept) {
        const double v = static_cast<double>(k);
        bool same = true;
        if (kept.hasCartesian)
            same = same && kept.cartesian.x() == v && kept.cartesian.y() == v + 0.5 && kept.cartesian.z() == -v;
        if (kept.hasAzEl)
            same = same && kept.azEl.cvalue<0>() == v * 1e-3 && kept.azEl.cvalue<1>() == -v * 1e-4;
        if (kept.hasAstrometric)
            same = same && kept.astrometric.x() == -v && kept.astrometric.y() == 2 * v &&
                   kept.astrometric.z() == v + 0.25;
        return same;
    };
    constexpr int kThreads = 6;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kThreads; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t k = 0; k < kDates; ++k) {
                // Thread w stores part w % 3 of every date, reading before and after.
                AirlessPositionShare::Sample kept;
                if (share.find(dateOf(k), kept) && !holdsBitsOf(k, kept))
                    ++wrong;
                share.store(dateOf(k), partOf(k, w % 3));
                if (!share.find(dateOf(k), kept) || !holdsBitsOf(k, kept))
                    ++wrong;
                const std::size_t other = (k * 7919 + static_cast<std::size_t>(w)) % kDates;
                if (share.find(dateOf(other), kept) && !holdsBitsOf(other, kept))
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(share.size(), kDates);
    for (std::size_t k = 0; k < kDates; ++k) {
        AirlessPositionShare::Sample kept;
        ASSERT_TRUE(share.find(dateOf(k), kept)) << k;
        EXPECT_TRUE(kept.hasCartesian && kept.hasAzEl && kept.hasAstrometric) << k;
        EXPECT_TRUE(holdsBitsOf(k, kept)) << k;
    }
}

} // namespace
} // namespace ambrix::test
