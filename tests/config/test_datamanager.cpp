// The data-provider registry with provider doubles (under keys of their own, the
// built-in kinds keeping theirs): creation in key order,
// refusals, lookups by type and the written section.
#include "data/datamanager.h"
#include "data/eopprovider.h"
#include "data/ut1mttsplinelongtermprovider.h"

#include "confighelpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// Every double records the order of loading in one shared log and writes back
// its "tag".
std::vector<std::string>* loadLog = nullptr;

template <class Base>
class ProviderDouble : public Base {
public:
    void loadConfig(ConfigReader& reader) override
    {
        reader.get("tag", tag);
        if (tag == "refuse")
            throw std::runtime_error("refused by the provider");
        if (loadLog)
            loadLog->push_back(tag);
    }
    void saveConfig(ConfigWriter& writer) const override { writer.set("tag", tag); }
    std::string tag;
};

using EopDouble = ProviderDouble<EopProvider>;
using SplineDouble = ProviderDouble<UT1mTTSplineLongTermProvider>;
using OtherDouble = ProviderDouble<DataProvider>;

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The doubles are created inside the manager and cannot be handed the fixture's log, so
        // they reach it through the global pointer. TearDown clears it before the vector is
        // destroyed.
        loadLog = &log;
        manager.checkInDataProvider("eopdouble", [] { return std::make_unique<EopDouble>(); });
        manager.checkInDataProvider("eopdouble2", [] { return std::make_unique<EopDouble>(); });
        manager.checkInDataProvider("splinedouble", [] { return std::make_unique<SplineDouble>(); });
        manager.checkInDataProvider("otherdouble", [] { return std::make_unique<OtherDouble>(); });
    }
    void TearDown() override { loadLog = nullptr; }

    // Loads a section given as a single layer; tests that expect an error or need two layers build
    // their own reader.
    void load(const char* section)
    {
        ConfigReader data = readerOf({section});
        manager.loadConfig(data);
    }

    std::vector<std::string> log;
    DataManager manager;
};

TEST_F(DataManagerTest, EmptySectionLoadsNothing)
{
    load("{}");
    // The reference lookup has no way to say "none" and throws, whereas the pointer lookups below
    // answer with null.
    EXPECT_EQ(runtimeErrorOf([&] { manager.getProvider<EopProvider>(); }),
              "No available provider  (DataManager::getProvider)");
    EXPECT_EQ(manager.getPtrEopProvider(), nullptr);
    EXPECT_EQ(manager.getPtrUT1mTTSplineLongTermProvider(), nullptr);
    EXPECT_EQ(manager.getPtrPosEphProvider(), nullptr);
}

TEST_F(DataManagerTest, ProvidersAreCreatedInKeyOrderAndTheFirstOfATypeAnswers)
{
    load(R"({"splinedouble": {"tag": "spline"}, "eopdouble2": {"tag": "second"},
             "eopdouble": {"tag": "first"}})");
    // The keys are visited in sorted order and not as written: "eopdouble" precedes "eopdouble2"
    // because it is a prefix of it, and "splinedouble" comes last although the text names it
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "spline"}));
    EXPECT_EQ(dynamic_cast<EopDouble&>(manager.getProvider<EopProvider>()).tag, "first");
    EXPECT_EQ(dynamic_cast<EopDouble*>(manager.getPtrEopProvider().get())->tag, "first");
    EXPECT_EQ(dynamic_cast<SplineDouble*>(manager.getPtrUT1mTTSplineLongTermProvider().get())->tag, "spline");
    // Every provider is a DataProvider; the first created answers.
    EXPECT_EQ(dynamic_cast<EopDouble&>(manager.getProvider<DataProvider>()).tag, "first");
    // A const manager answers the same lookup.
    const DataManager& constManager = manager;
    EXPECT_EQ(dynamic_cast<EopDouble&>(constManager.getProvider<EopProvider>()).tag, "first");
}

TEST_F(DataManagerTest, PointersDoNotOwnTheProviders)
{
    load(R"({"eopdouble": {"tag": "first"}})");
    std::shared_ptr<EopProvider> kept = manager.getPtrEopProvider();
    std::shared_ptr<EopProvider> again = manager.getPtrEopProvider();
    EXPECT_EQ(kept.get(), again.get());
    // Dropping both pointers must not delete the provider; if they owned it, the lookup after this
    // would use a dead object.
    kept.reset();
    again.reset();
    // Still owned by the manager: the provider is alive and answers.
    EXPECT_EQ(dynamic_cast<EopDouble&>(manager.getProvider<EopProvider>()).tag, "first");
}

TEST_F(DataManagerTest, UnknownKeyStopsLoadingAndKeepsTheEarlierProviders)
{
    // In key order the misspelt name falls between the two good ones, so one provider exists
    // before the error and the spline provider is never created.
    ConfigReader data = readerOf({R"({"eopdouble": {"tag": "first"}, "eopprovidr": {"tag": "typo"},
                                       "splinedouble": {"tag": "spline"}})"});
    try {
        manager.loadConfig(data);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "key 'eopprovidr' is not supported by the library (data manager)");
    }
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_NE(manager.getPtrEopProvider(), nullptr);
    EXPECT_EQ(manager.getPtrUT1mTTSplineLongTermProvider(), nullptr);
}

TEST_F(DataManagerTest, FailingProviderIsDiscardedAndItsErrorPasses)
{
    ConfigReader data = readerOf({R"({"eopdouble": {"tag": "refuse"}})"});
    EXPECT_EQ(runtimeErrorOf([&] { manager.loadConfig(data); }), "refused by the provider");
    // The provider joins the manager after its own loading has succeeded, so neither a lookup nor
    // the saved section shows the refused one.
    EXPECT_EQ(manager.getPtrEopProvider(), nullptr);
    ConfigWriter writer;
    manager.saveConfig(writer);
    std::ostringstream out;
    out << writer;
    EXPECT_EQ(out.str(), "{}\n");
}

TEST_F(DataManagerTest, SavedSectionHoldsOneMemberPerProviderAndReadsBack)
{
    load(R"({"otherdouble": {"tag": "stars"}, "eopdouble": {"tag": "eop"}})");
    ConfigWriter writer;
    manager.saveConfig(writer);
    std::ostringstream out;
    out << writer;
    EXPECT_EQ(jsonOf(out.str()), jsonOf(R"({"eopdouble": {"tag": "eop"}, "otherdouble": {"tag": "stars"}})"));

    DataManager copy;
    // Creators belong to one manager, so the second has to register these keys for itself before
    // it can load the saved section.
    copy.checkInDataProvider("eopdouble", [] { return std::make_unique<EopDouble>(); });
    copy.checkInDataProvider("otherdouble", [] { return std::make_unique<OtherDouble>(); });
    ConfigReader again = readerOf({out.str().c_str()});
    copy.loadConfig(again);
    // Both managers write to the same log: the first pair comes from load(), the second from
    // reading the saved text back. Each pair is in key order, although the original section named
    // "otherdouble" first.
    EXPECT_EQ(log, (std::vector<std::string>{"eop", "stars", "eop", "stars"}));
}

TEST_F(DataManagerTest, SecondLoadAppendsBehindTheFirstProviders)
{
    load(R"({"eopdouble": {"tag": "first"}})");
    // The same key in a second load creates another provider and does not replace the earlier one,
    // which goes on answering lookups.
    load(R"({"eopdouble": {"tag": "later"}})");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "later"}));
    EXPECT_EQ(dynamic_cast<EopDouble&>(manager.getProvider<EopProvider>()).tag, "first");
}

TEST_F(DataManagerTest, SectionIsReadAcrossLayers)
{
    ConfigReader data = readerOf({R"({"eopdouble": {"tag": "low"}})", R"({"eopdouble": {"tag": "high"}})"});
    manager.loadConfig(data);
    // One entry and not two: the layers are merged before providers are created, and the later
    // layer wins for the shared key.
    EXPECT_EQ(log, std::vector<std::string>{"high"});
}

TEST_F(DataManagerTest, RegistrationKeepsTheFirstCreator)
{
    // Were this creator to replace the one from SetUp, the key would produce an OtherDouble, which
    // is no EopProvider, and the lookup below would be null.
    manager.checkInDataProvider("eopdouble", [] { return std::make_unique<OtherDouble>(); });
    load(R"({"eopdouble": {"tag": "first"}})");
    EXPECT_NE(manager.getPtrEopProvider(), nullptr);
}

} // namespace
} // namespace ambrix::test
