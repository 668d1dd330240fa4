// The engine's parallel switch set from a real ephemeris provider, and
// transformVector, the loop over lists of dates: its split into blocks under a
// budget set by the test, failures, and results identical with the switch on
// and off.
#include "ephemerissupport.h"

#include "engine/ambrix.h"

#include "budgetscope.h"

#include <atomic>
#include <thread>

namespace ambrix::test {
namespace {

// Engines are built over real files with prefetch on or off, which decides whether they hold a
// parallel policy. The tests then run lists through transformVector under a fixed thread budget
// and look at which thread handled which input, what a throwing block does to the others, and
// whether results match the sequential run bit for bit. An engine without the policy serves as the
// sequential counterpart. The budget must read the same after a run as before it, even when the
// run throws.
std::unique_ptr<Ambrix> engineOn(const std::vector<std::string>& files, bool prefetch)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText(R"({"data": {"tabulixprovider": )" + providerConfig(files, prefetch) + "}}"));
    return engine;
}

// Prefetch alone is not enough: the last case asks for it with an empty file list and still gets
// no policy. The same file sets with prefetch off must give none either.
TEST(EngineParallelSwitch, EngagedOnlyForAPrefetchedProvider)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    ASSERT_SHARED_DATA(de405Spk());
    EXPECT_TRUE(engineOn({de405Excerpt()}, true)->getParallelPolicy().has_value());
    EXPECT_FALSE(engineOn({de405Excerpt()}, false)->getParallelPolicy().has_value());
    EXPECT_TRUE(engineOn({de405Spk(), pck00010(), authoredConstants()}, true)->getParallelPolicy().has_value());
    EXPECT_FALSE(engineOn({de405Spk(), pck00010(), authoredConstants()}, false)->getParallelPolicy().has_value());
    EXPECT_FALSE(engineOn({}, true)->getParallelPolicy().has_value());
}

// Recorded inside the callback, so it shows the thread and the budget as the running block sees
// them.
struct Visit {
    std::thread::id thread;
    std::size_t input = 0;
    std::int32_t budget = 0;
};

// Sizes of the runs of consecutive inputs computed on one thread.
std::vector<std::size_t> blocksOf(const std::vector<Visit>& visits)
{
    std::vector<std::size_t> sizes;
    for (std::size_t k = 0; k < visits.size(); ++k) {
        // A change of thread opens a new run, so threads A A B give {2, 1}. Neighbouring blocks
        // that ran on one thread would merge into a single run.
        if (k == 0 || visits[k].thread != visits[k - 1].thread)
            sizes.push_back(0);
        ++sizes.back();
    }
    return sizes;
}

TEST(EngineTransformVector, SplitsIntoBlocksOfAtLeastThirty)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    const auto parallel = engineOn({de405Excerpt()}, true);
    const auto sequential = engineOn({de405Excerpt()}, false);
    const testing::BudgetScope budget(4);
    const std::thread::id caller = std::this_thread::get_id();
    const auto visit = [](const std::size_t& input) {
        return Visit{std::this_thread::get_id(), input, execution::getConcurrency()};
    };
    struct Case {
        std::size_t count;
        std::vector<std::size_t> parallelBlocks;
    };
    // With a budget of 4, splitting starts at 4 x 30 = 120 inputs; 119 stay whole rather than
    // forming three blocks. For 130, 130 = 4 x 32 + 2, and the first two blocks take the extra
    // inputs.
    const Case cases[] = {
        {0, {}}, {1, {1}}, {119, {119}}, {120, {30, 30, 30, 30}}, {130, {33, 33, 32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::size_t> inputs(c.count);
        for (std::size_t k = 0; k < c.count; ++k)
            inputs[k] = k;
        const std::vector<Visit> visits = parallel->transformVector(inputs, visit);
        ASSERT_EQ(visits.size(), c.count);
        // Results must come back in input order whichever thread computed them; the run sizes
        // below depend on that order too.
        for (std::size_t k = 0; k < c.count; ++k)
            EXPECT_EQ(visits[k].input, k);
        EXPECT_EQ(blocksOf(visits), c.parallelBlocks);
        const bool split = c.parallelBlocks.size() > 1;
        for (const Visit& v : visits) {
            // Once split, no block runs on the calling thread; unsplit work runs there and sees
            // the full budget.
            EXPECT_EQ(v.thread == caller, !split);
            // A running block sees the budget lowered by the run and by itself.
            EXPECT_EQ(v.budget, split ? 1 : 4);
        }
        // The switch off: always on the calling thread.
        for (const Visit& v : sequential->transformVector(inputs, visit))
            EXPECT_EQ(v.thread, caller);
        EXPECT_EQ(execution::getConcurrency(), 4);
    }
}

TEST(EngineTransformVector, AFailedBlockStopsAloneAndTheBudgetComesBack)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    const auto engine = engineOn({de405Excerpt()}, true);
    const testing::BudgetScope budget(4);
    std::vector<int> inputs(120);
    for (int k = 0; k < 120; ++k)
        inputs[k] = k;
    // Atomic because the four blocks increment it from different threads.
    std::atomic<int> calls{0};
    try {
        engine->transformVector(inputs, [&calls](const int& k) {
            ++calls;
            // Input 45 lies in the second block, 30 to 59. The count is raised before the throw,
            // so the failing call is included in the 16.
            if (k == 45)
                throw std::runtime_error("block 2 fails at 45");
            return k;
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "block 2 fails at 45");
    }
    // Blocks 1, 3 and 4 ran to their end; block 2 stopped after 30..45.
    EXPECT_EQ(calls.load(), 90 + 16);
    EXPECT_EQ(execution::getConcurrency(), 4);

    // A library error on a worker: the library's text on the calling thread.
    std::vector<JulianDay<double, TDB>> dates;
    // The 200 dates form four blocks of 50, and k = 150 opens the last one. Its day 2431545 lies
    // before the start of DE405 at 2436912.5, so the library rejects it.
    for (int k = 0; k < 200; ++k)
        dates.push_back(tdb(2451545.0 + (k == 150 ? -20000 : k), 0.5));
    // One provider is shared by the worker threads, as the lambda captures it by reference.
    PosEphProvider& provider = engine->getDataManager().getProvider<PosEphProvider>();
    const std::string message = messageOf<std::runtime_error>([&] {
        engine->transformVector(dates, [&provider](const JulianDay<double, TDB>& date) {
            return provider.getPos(date, 301, at(399), Km());
        });
    });
    EXPECT_NE(message.find("isn't in the interval"), std::string::npos) << message;
    EXPECT_EQ(execution::getConcurrency(), 4);
}

TEST(EngineTransformVector, ResultsAreIdenticalWithTheSwitchOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<std::string> files = {de405Spk(), pck00010(), authoredConstants()};
    const auto parallel = engineOn(files, true);
    const auto sequential = engineOn(files, false);
    // Without these checks two sequential engines could agree and the comparison would prove
    // nothing.
    ASSERT_TRUE(parallel->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    const testing::BudgetScope budget(6);
    std::vector<JulianDay<double, TDB>> dates;
    // The last whole part is 2436913 + 36.5 x 999 = 2473376.5, so even with a fraction below 1 the
    // dates stay inside the DE405 span. The 0.173 step varies the time of day.
    for (int k = 0; k < 1000; ++k)
        dates.push_back(tdb(2436913.0 + 36.5 * k, std::fmod(0.173 * k, 1.0)));
    // The returned lambda keeps a reference to the engine's provider, so the engine must outlive
    // it.
    const auto query = [](Ambrix& engine) {
        PosEphProvider& provider = engine.getDataManager().getProvider<PosEphProvider>();
        return [&provider](const JulianDay<double, TDB>& date) {
            const std::array<double, 3> p = provider.getPos(date, 301, at(399), Km()).vector();
            const std::array<double, 3> v = provider.getVel(date, 499, at(10), Km(), Second()).vector();
            return std::array<double, 6>{p[0], p[1], p[2], v[0], v[1], v[2]};
        };
    };
    const std::vector<std::array<double, 6>> a = parallel->transformVector(dates, query(*parallel));
    const std::vector<std::array<double, 6>> b = sequential->transformVector(dates, query(*sequential));
    ASSERT_EQ(a.size(), dates.size());
    // Exact equality with no tolerance: splitting may change where a date is computed, but not a
    // single bit of its result.
    EXPECT_TRUE(a == b);
}

} // namespace
} // namespace ambrix::test
