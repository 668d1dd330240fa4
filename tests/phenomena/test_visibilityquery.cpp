// The engine's visibility query over a stub criterion: one date, the split of
// a date list into blocks (which thread answered which date), the same flags
// in blocks as in order, failures after every block has ended with the budget
// restored, and the empty list.
#include "../support/budgetscope.h"
#include "../support/exceptiontext.h"
#include "../support/posephstub.h"
#include "../support/readerof.h"
#include "config/appliedmodel.h"
#include "config/configwriter.h"
#include "engine/ambrix.h"
#include "phenomena/visibility.h"
#include "phenomena/visibilitybelokrylov2011.h"
#include "phenomena/visibilityelongation.h"
#include "phenomena/visibilityfixedarcusvisionis.h"
#include "phenomena/visibilitymagnitudearcusvisionis.h"
#include "phenomena/visibilityschaefer1993.h"
#include "phenomena/visibilitytime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ambrix::test {
namespace {

// An ephemeris double that only declares itself thread-safe, so that the
// engine's parallel switch follows its configuration.
class ThreadSafeEphemeris : public PosEphProviderStub {
public:
    // The flag comes from the provider's own configuration section, so one class serves both the
    // parallel and the sequential engine. It starts as false, the sequential case.
    void loadConfig(ConfigReader& reader) override { reader.get("threadSafe", threadSafe_); }
    bool isThreadSafe() const override { return threadSafe_; }

private:
    bool threadSafe_ = false;
};

// Visible on dates whose fraction index is even; records the thread of every
// answered index; fails on the configured index.
class StubCriterion : public Visibility {
public:
    // Records the answering thread first, then fails or answers. An index that is a multiple of 3
    // is not visible: 0 and 3 give false, 1 and 2 give true. The place, observer, engine and
    // models are ignored, so the outcome depends on the date alone.
    bool isVisible(JulianDay<double, TT> date, const Place&, Observer, Ambrix&, const AppliedModel&) const override
    {
        // The inverse of datesOf, which puts the whole day 2451545 + k in the first part and 0.25
        // in the second. The difference is therefore exactly k, and the cast loses nothing.
        const int index = static_cast<int>(date.date1() - 2451545.0);
        {
            // Blocks on different threads insert into the same map, which std::map does not allow
            // without a lock. The tests read the map without it, once the query has returned or
            // thrown.
            std::lock_guard<std::mutex> lock(mutex_);
            threads_[index] = std::this_thread::get_id();
        }
        // Thrown after the entry is made, so a failing index still counts as answered. The budget
        // test relies on this when it counts the entries.
        if (failing_.count(index))
            throw std::runtime_error("failed at " + std::to_string(index));
        return index % 3 != 0;
    }
    // Read without the lock, so a test must set it before it starts a query and leave it alone
    // until the query ends.
    std::set<int> failing_;
    mutable std::mutex mutex_;
    mutable std::map<int, std::thread::id> threads_;
};

// The double is registered before the configuration is loaded, because the configuration's data
// section refers to it by that name.
std::unique_ptr<Ambrix> engineOf(bool threadSafe)
{
    auto engine = std::make_unique<Ambrix>();
    engine->getDataManager().checkInDataProvider("ephemerisdouble",
                                                 [] { return std::make_unique<ThreadSafeEphemeris>(); });
    engine->loadConfig(readerOf(std::string(R"({"data": {"ephemerisdouble": {"threadSafe": )") +
                                (threadSafe ? "true" : "false") + "}}}"));
    return engine;
}

std::vector<JulianDay<double, TT>> datesOf(int n)
{
    std::vector<JulianDay<double, TT>> dates;
    for (int k = 0; k < n; ++k)
        dates.push_back(JulianDay<double, TT>({2451545.0 + k, 0.25}, TT()));
    return dates;
}

// Repeats the stub's rule by index in plain sequence, so a block result written to the wrong
// position shows up as a difference. Four dates give false, true, true, false.
std::vector<bool> expectedFlags(int n)
{
    std::vector<bool> flags;
    for (int k = 0; k < n; ++k)
        flags.push_back(k % 3 != 0);
    return flags;
}

const Observer kObserver(NaifIdBody(399), Frame(LocalCelestiodeticENU{}));
const Place kTarget(NaifIdBody(499));

// GoogleTest builds a new fixture for each test, so the thread records and failing indices start
// empty there. Within one test they accumulate until cleared.
class VisibilityQuery : public ::testing::Test {
protected:
    // Declared before models, whose initializer uses it. Both share the one object, so what a test
    // sets in failing_ acts on the criterion that the engine asks.
    std::shared_ptr<StubCriterion> criterion = std::make_shared<StubCriterion>();
    AppliedModel models{std::vector<Model>{Model(criterion)}};

    // The sizes of the runs of consecutive indices answered by one thread.
    std::vector<int> blocksOf(int n)
    {
        std::vector<int> sizes;
        std::set<std::thread::id> seen;
        for (int k = 0; k < n; ++k) {
            // at() throws for an index without a record, so a date that was skipped fails the test
            // instead of being counted in a run.
            const std::thread::id id = criterion->threads_.at(k);
            if (k == 0 || id != criterion->threads_.at(k - 1)) {
                // insert reports false for an id already seen, which catches a thread that returns
                // after another one has answered in between. Two adjacent blocks on one thread
                // would instead merge into a single larger run and fail the size comparison.
                EXPECT_TRUE(seen.insert(id).second) << "a thread answered two runs, index " << k;
                sizes.push_back(0);
            }
            ++sizes.back();
        }
        return sizes;
    }
};

TEST_F(VisibilityQuery, SplitsTheListIntoBlocksOfAtLeastThirtyDates)
{
    const auto engine = engineOf(true);
    // Without a policy the query would have no parallel switch to follow, and the block sizes
    // below would mean nothing.
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    struct Split {
        int budget, n;
        std::vector<int> blocks;
    };
    // The expected number of blocks is the smaller of the budget and n / 30 rounded down, but at
    // least one. 59 dates stay whole, and 61 make two blocks. 130 dates under a budget of 4 give
    // four blocks, with the remainder of 2 spread over the first two: 33, 33, 32, 32.
    for (const Split& s : {Split{2, 59, {59}}, Split{2, 60, {30, 30}}, Split{2, 61, {31, 30}},
                           Split{4, 130, {33, 33, 32, 32}}, Split{1, 200, {200}}}) {
        // Entries of the preceding split would otherwise stand in for dates that this query failed
        // to answer.
        criterion->threads_.clear();
        testing::BudgetScope scope(s.budget);
        EXPECT_EQ(engine->isVisible(datesOf(s.n), kTarget, kObserver, models), expectedFlags(s.n)) << s.n;
        EXPECT_EQ(blocksOf(s.n), s.blocks) << "budget " << s.budget << ", " << s.n << " dates";
        EXPECT_EQ(execution::getConcurrency(), s.budget);
        // A single block has to run on the calling thread, not on a worker.
        if (s.blocks.size() == 1) {
            EXPECT_EQ(criterion->threads_.at(0), std::this_thread::get_id());
        }
    }
}

TEST_F(VisibilityQuery, AnswersInOrderWithTheParallelSwitchOff)
{
    const auto engine = engineOf(false);
    ASSERT_FALSE(engine->getParallelPolicy().has_value());
    // A budget of 8 with 10000 dates would be enough for eight blocks, so the single run on the
    // calling thread can come only from the switch.
    testing::BudgetScope scope(8);
    EXPECT_EQ(engine->isVisible(datesOf(10000), kTarget, kObserver, models), expectedFlags(10000));
    EXPECT_EQ(blocksOf(10000), std::vector<int>{10000});
    EXPECT_EQ(criterion->threads_.at(0), std::this_thread::get_id());
}

TEST_F(VisibilityQuery, OneDateIsTheCriterionsAnswer)
{
    const auto engine = engineOf(true);
    const auto dates = datesOf(2);
    // Index 0 is a multiple of 3 and index 1 is not, so the two dates cover both answers.
    EXPECT_FALSE(engine->isVisible(dates[0], kTarget, kObserver, models));
    EXPECT_TRUE(engine->isVisible(dates[1], kTarget, kObserver, models));
    EXPECT_EQ(engine->isVisible(std::vector<JulianDay<double, TT>>{dates[1]}, kTarget, kObserver, models),
              std::vector<bool>{true});
}

TEST_F(VisibilityQuery, AnEmptyListAsksForNoModel)
{
    const auto engine = engineOf(true);
    // The applied set holds no criterion, yet the empty list returns an empty result. The same set
    // with one date must throw, which shows that the model is looked up only when there is a date
    // to answer.
    EXPECT_TRUE(engine->isVisible(std::vector<JulianDay<double, TT>>{}, kTarget, kObserver, AppliedModel()).empty());
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { engine->isVisible(datesOf(1), kTarget, kObserver, AppliedModel()); }),
              "A Visibility model should be provided.");
}

TEST_F(VisibilityQuery, FailsAfterEveryBlockHasEndedWithTheBudgetBack)
{
    const auto engine = engineOf(true);
    testing::BudgetScope scope(4);
    // With 130 dates and a budget of 4 the blocks are 0 to 32, 33 to 65, 66 to 97 and 98 to 129,
    // so index 40 lies inside the second.
    criterion->failing_ = {40};
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->isVisible(datesOf(130), kTarget, kObserver, models); }),
              "failed at 40");
    EXPECT_EQ(execution::getConcurrency(), 4);
    // The failing block stopped at its failing date; the other blocks ran to their ends.
    EXPECT_EQ(criterion->threads_.count(41), 0u);
    // 32, 97 and 129 are the last indices of the three blocks without a failure; 65 is the last of
    // the failing one.
    EXPECT_EQ(criterion->threads_.count(32), 1u);
    EXPECT_EQ(criterion->threads_.count(129), 1u);
    EXPECT_EQ(criterion->threads_.count(65), 0u);
    EXPECT_EQ(criterion->threads_.count(97), 1u);

    // In order, the first failing date ends the call.
    criterion->threads_.clear();
    // A budget of 1 leaves one block, so 3 is reached before 5 and its message is the one that
    // arrives.
    testing::BudgetScope one(1);
    criterion->failing_ = {3, 5};
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->isVisible(datesOf(130), kTarget, kObserver, models); }),
              "failed at 3");
    // Indices 0 to 3 were recorded, the failing one included.
    EXPECT_EQ(criterion->threads_.size(), 4u);
}

TEST(VisibilityRegistry, CreatesTheSixCriteriaByName)
{
    // No configuration is loaded here: the names must be known to a freshly constructed engine.
    const Ambrix engine;
    const std::vector<std::string> registered = engine.getRegisteredModelNames();
    // Pairs each name with a cast that yields null for another class, so a name registered for the
    // wrong criterion fails.
    const std::map<std::string, std::function<bool(const ModelBase*)>> classes{
        {"Visibility-MagnitudeArcusVisionis",
         [](const ModelBase* m) { return dynamic_cast<const VisibilityMagnitudeArcusVisionis*>(m) != nullptr; }},
        {"Visibility-FixedArcusVisionis",
         [](const ModelBase* m) { return dynamic_cast<const VisibilityFixedArcusVisionis*>(m) != nullptr; }},
        {"Visibility-Elongation", [](const ModelBase* m) { return dynamic_cast<const VisibilityElongation*>(m) != nullptr; }},
        {"Visibility-Time", [](const ModelBase* m) { return dynamic_cast<const VisibilityTime*>(m) != nullptr; }},
        {"Visibility-Belokrylov2011",
         [](const ModelBase* m) { return dynamic_cast<const VisibilityBelokrylov2011*>(m) != nullptr; }},
        {"Visibility-Schaefer1993",
         [](const ModelBase* m) { return dynamic_cast<const VisibilitySchaefer1993*>(m) != nullptr; }}};
    Ambrix loaded;
    loaded.getDataManager().checkInDataProvider("ephemerisdouble",
                                                [] { return std::make_unique<ThreadSafeEphemeris>(); });
    loaded.loadConfig(readerOf(R"({"data": {"ephemerisdouble": {"threadSafe": false}},
        "Visibility-MagnitudeArcusVisionis": {"arcusVisionis": [-2.47, -1.23], "minimalElevation": 0},
        "Visibility-FixedArcusVisionis": {"arcusVisionis": {}, "default": 8, "minimalElevation": 0, "minimalElongation": 0},
        "Visibility-Elongation": {"elongationCriterion": {}, "default": 10, "minimalElevation": 0},
        "Visibility-Time": {"accuracy": 1, "delayCriterion": {}, "default": 15},
        "Visibility-Belokrylov2011": {"extinctionCoefficient": 0.25},
        "Visibility-Schaefer1993": {"relativeHumidity": 0.5, "bCity": 0}})"));
    for (const auto& [name, isClass] : classes) {
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
        EXPECT_TRUE(isClass(loaded.getModel(name).get().get())) << name;
        // Each model is filed as the applied set's criterion.
        const AppliedModel models(std::vector<Model>{loaded.getModel(name)});
        // The cast to Visibility comes before the conversion to void, so both sides are addresses
        // of the same base part. Equal addresses mean that the applied set refers to the loaded
        // model itself and not to a copy.
        EXPECT_EQ(static_cast<const void*>(&models.getSafeVisibility()),
                  static_cast<const void*>(dynamic_cast<const Visibility*>(loaded.getModel(name).get().get())));
    }
}

} // namespace
} // namespace ambrix::test
