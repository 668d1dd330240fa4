// The engine's configuration: library versions, providers, new model names,
// refusals, finishing order, saving, model lookups and the parallel switch.
#include "engine/ambrix.h"

#include "base/evaluationmemo.h"
#include "base/observer.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/modelfamilies.h"
#include "engine/refractionclosedforms.h"
#include "phenomena/modelfamilies.h"
#include "tablegenerator/aliasmodels.h"
#include "timescale/ut1mttmodels.h"

#include "../config/confighelpers.h"
#include "modeldoubles.h"
#include "posephstub.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ambrix::test {
namespace {

// An ephemeris provider double whose thread safety is configured.
class PosEphDouble : public PosEphProviderStub {
public:
    using PosEphProvider::getPos;
    // Reads the one setting of this double. saveConfig writes the same key, which lets the
    // round-trip test get its provider section back unchanged.
    void loadConfig(ConfigReader& reader) override { reader.get("threadSafe", threadSafe); }
    void saveConfig(ConfigWriter& writer) const override { writer.set("threadSafe", threadSafe); }
    // The answer echoes the query: x is the first date part, y the second and z the body code. A
    // query at (2451545.0, 0.25) for body 10 gives (2451545, 0.25, 10), so a test can tell from
    // the numbers what reached the provider. Observer and unit are ignored.
    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer&, Km) override
    {
        return PosCartesian<double, Km>(date.date1(), date.date2(), body.getCode());
    }
    // A constant zero, so this provider adds no offset between the two time scales whatever the
    // date.
    ScalarQuantity<double, Second> getTTmTDB(JulianDay<double, TDB>) override
    {
        return ScalarQuantity<double, Second>(0.0, Second());
    }
    // The parallel switch of the engine depends on this answer; see
    // ParallelSwitchFollowsTheEphemerisProvider.
    bool isThreadSafe() const override { return threadSafe; }
    // Throws instead of returning made-up angles, so a test that reaches orientation by accident
    // fails with a clear message.
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB>, NaifIdBody,
                                                                 const Observer&) override
    {
        throw std::logic_error("no orientation in this double");
    }
    // Stays false until a section or a test sets it, so a double that was never configured counts
    // as not thread safe.
    bool threadSafe = false;
};

// GoogleTest builds a new fixture object for each test, so models and settings loaded into the
// engine do not leak from one test to the next.
class EngineTest : public ::testing::Test {
protected:
    // The finish log is reached through a free function and is not part of the fixture, so it must
    // be emptied here or tags from an earlier test would remain in it. The doubles and the
    // provider factory must be registered before a document that names them is loaded.
    void SetUp() override
    {
        finishLog().clear();
        registerLibraryDoubles(engine);
        engine.getDataManager().checkInDataProvider("ephemerisdouble", [] { return std::make_unique<PosEphDouble>(); });
    }

    // Exceptions from loading pass through, which is what the refusal tests rely on.
    void load(const char* document) { engine.loadConfig(readerOf({document})); }

    // Returns the message of the refusal, or a fixed text when nothing is thrown, so a missing
    // exception shows up as a readable string mismatch. std::out_of_range is a logic_error, so a
    // std::runtime_error is not caught here and fails the test; those refusals go through
    // runtimeErrorOf instead.
    std::string outOfRangeOf(const char* document)
    {
        try {
            load(document);
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "no out_of_range";
    }

    // Takes the engine as a parameter because several tests compare the fixture's engine with a
    // second one of their own.
    std::string saved(const Ambrix& from) const
    {
        ConfigWriter writer;
        from.saveConfig(writer);
        std::ostringstream text;
        text << writer;
        return text.str();
    }

    // Starts without a loaded configuration. Tests that need a second independent configuration
    // build their own Ambrix and must repeat the registrations of SetUp that their document uses.
    Ambrix engine;
};

// Turns model handles back into names by comparing object addresses. The result follows the order
// of the models, not of the candidates. Each candidate must be loaded, since getModel throws for
// an unknown name, and a model matching no candidate is left out silently, so callers list the
// names they expect to be absent as well.
std::vector<std::string> namesOf(const Ambrix& engine, const std::vector<Model>& models,
                                 const std::vector<std::string>& candidates)
{
    std::vector<std::string> names;
    for (const Model& model : models)
        for (const std::string& candidate : candidates)
            if (engine.getModel(candidate).get() == model.get())
                names.push_back(candidate);
    return names;
}

TEST(EngineRegistry, HoldsTheEngineModels)
{
    const Ambrix engine;
    // The names are available before any configuration is loaded: registering a model and creating
    // it are separate steps.
    const std::vector<std::string> names = engine.getRegisteredModelNames();
    for (const char* name : {"TimeScale-TimeZone-IANA", "TimeScale-UT1mTT-FixedDifference",
                             "TimeScale-UT1mTT-noUT1mUTC", "TimeScale-UT1mTT-EOPUT1mUTC",
                             "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm", "TimeScale-GeocentricTTmTDB-Zero",
                             "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-GeocentricTTmTDB-Tabulixprovider",
                             "TimeScale-TAImUTC-SOFA"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // A bare family prefix is not a model name, although many registered names begin with it.
    EXPECT_EQ(std::find(names.begin(), names.end(), "TimeScale"), names.end());
    // With no configuration loaded there is no parallel policy.
    EXPECT_FALSE(engine.getParallelPolicy().has_value());
}

// Every family is built: the registry holds the 53 names, the 51 models of the
// last library version (which creates every one of them) and the two time-scale
// models that only a section of their own configures.
TEST_F(EngineTest, RegistryHoldsTheFiftyThreeNamesOfTheLastLibraryVersion)
{
    // Taken before loading, so the count concerns the registry alone: 51 library names plus 2
    // others make 53.
    std::vector<std::string> registered = engine.getRegisteredModelNames();
    EXPECT_EQ(registered.size(), 53u);
    load(R"({"use": "2022.0", "data": {}})");
    // The first tuple element holds the sections of that version, and the keys of those sections
    // are the model names.
    const auto library = getModelsConfig();
    std::vector<std::string> expected = std::get<0>(library.at("2022.0")).getKeyNames();
    // The document has no model section of its own, so a model found here was created from the
    // library section.
    for (const std::string& name : expected)
        EXPECT_NO_THROW(engine.getModel(name)) << name;
    // std::set_difference and std::includes both need sorted ranges. Without the two sorts their
    // results would be meaningless.
    std::sort(expected.begin(), expected.end());
    std::sort(registered.begin(), registered.end());
    std::vector<std::string> onlyRegistered;
    std::set_difference(registered.begin(), registered.end(), expected.begin(), expected.end(),
                        std::back_inserter(onlyRegistered));
    // The difference lists what is registered but missing from the version. It does not report a
    // version name that is missing from the registry, so the std::includes check below covers the
    // other direction.
    EXPECT_EQ(onlyRegistered,
              (std::vector<std::string>{"TimeScale-TimeZone-IANA", "TimeScale-UT1mTT-FixedDifference"}));
    EXPECT_TRUE(std::includes(registered.begin(), registered.end(), expected.begin(), expected.end()));
}

TEST_F(EngineTest, LibraryVersionCreatesEveryModelAndPreloadsItsList)
{
    load(R"({"use": "2019.0", "data": {}})");
    const auto library = getModelsConfig();
    for (const std::string& name : std::get<0>(library.at("2019.0")).getKeyNames())
        EXPECT_NO_THROW(engine.getModel(name)) << name;
    // The order matters here: it is compared element by element with both the names and the
    // selected models.
    const std::vector<std::string> preload{"Transit-SearchZero", "RiseSet-SearchZero", "SubObserverPoint-Center",
                                           "SubSolarPoint-Center"};
    EXPECT_EQ(engine.getPreloadModels(), preload);
    // An empty selection still yields the preload models, in the order of their list.
    EXPECT_EQ(namesOf(engine, engine.getModels({}), preload), preload);
    // Library defaults reach the models.
    const auto& radau = dynamic_cast<const Refraction&>(*engine.getModel("Refraction-Radau").get());
    // The document gives no refraction section, so both numbers must come from the library
    // version.
    EXPECT_EQ(radau.getRefractionConfig().tolerance.data(), 1.0);
    EXPECT_EQ(radau.getRefractionConfig().maxIteration, 10);
}

TEST_F(EngineTest, Version2022PreloadsNothingAndNoVersionHasNoLibrary)
{
    // This version creates its models but has an empty preload list, so an empty selection stays
    // empty.
    load(R"({"use": "2022.0", "data": {}})");
    EXPECT_TRUE(engine.getModels({}).empty());

    Ambrix bare;
    // Without "use" a model exists when the document has a section for it, and no defaults are
    // added.
    bare.loadConfig(readerOf({R"({"data": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.2}})"}));
    EXPECT_TRUE(bare.getPreloadModels().empty());
    EXPECT_NO_THROW(bare.getModel("TimeScale-UT1mTT-FixedDifference"));
    // The name is registered, as EngineRegistry checks, but no section created it. Lookup works on
    // created models, so the message covers both the unknown and the unloaded case.
    EXPECT_EQ(runtimeErrorOf([&] { bare.getModel("TimeScale-UT1mTT-noUT1mUTC"); }),
              "The model 'TimeScale-UT1mTT-noUT1mUTC' is unknown or not loaded");
    // One bad name fails the whole selection, even though the first name is loaded; no partial
    // list is returned.
    EXPECT_EQ(runtimeErrorOf([&] { bare.getModels({"TimeScale-UT1mTT-FixedDifference", "Nothing"}); }),
              "The model 'Nothing' is unknown or not loaded");
}

TEST_F(EngineTest, SectionOverridesOneParameterOfTheLibrary)
{
    // The section is merged key by key with the library section: 25 replaces the temperature,
    // while pressure and maxIteration keep their library values. Replacing the section as a whole
    // would lose them.
    load(R"({"use": "2021.0", "data": {}, "Refraction-SOFA": {"temperature": 25}})");
    const auto& sofa = dynamic_cast<const RefractionSOFA&>(*engine.getModel("Refraction-SOFA").get());
    EXPECT_EQ(sofa.getSOFAConfig().temperature, 25.0);
    EXPECT_EQ(sofa.getSOFAConfig().pressure, 1013.25);
    EXPECT_EQ(sofa.getRefractionConfig().maxIteration, 10);
}

TEST_F(EngineTest, ConfigurationRefusals)
{
    // The message lists the accepted versions, so adding a library version means changing this
    // text too.
    EXPECT_EQ(runtimeErrorOf([&] { load(R"({"use": "2023.0", "data": {}})"); }),
              "The value of the key 'use' (\"2023.0\") is invalid. Possible value: "
              "[ '2019.0', '2020.0', '2021.0', '2022.0' ]");
    // The "data" section is required even when it would be empty, which is why the other documents
    // carry "data": {}.
    EXPECT_EQ(runtimeErrorOf([&] { load(R"({"Refraction-SOFA": {}})"); }), "getConfigReader(): missing key 'data'");
    // A top-level key must be a reserved key, a registered model name or a declared new name. The
    // preload list comes from the library version and cannot be given in a document.
    EXPECT_EQ(outOfRangeOf(R"({"data": {}, "preload": []})"), "key 'preload' is not supported by the library");
    EXPECT_EQ(outOfRangeOf(R"({"data": {}, "Refraction": {}})"), "key 'Refraction' is not supported by the library");
    // "Mine" is declared and has a section, so what is refused is the reference name it points to.
    EXPECT_EQ(outOfRangeOf(R"({"data": {}, "Mine": {}, "new": {"Mine": "Refraction-Unknown"}})"),
              "key 'Refraction-Unknown' is not supported by the library");
    // The reverse case: the reference name is valid but the new name has no section.
    EXPECT_EQ(runtimeErrorOf([&] { load(R"({"data": {}, "new": {"Mine": "Refraction-SOFA"}})"); }),
              "New model name 'Mine' should have its own parametrization. The following section must exist "
              "\"Mine\":{ ... }");
    // The expected text ends in a line break because the message includes the offending value as
    // printed JSON.
    EXPECT_EQ(runtimeErrorOf([&] { load(R"({"use": "2019.0", "data": {}, "new": "Refraction-SOFA"})"); }),
              typeMessage("json object", "new", "\"Refraction-SOFA\"\n"));
}

TEST_F(EngineTest, NewNameCollidingWithALibraryNameFailsBeforeAnyModel)
{
    // Both names exist in this version. The declared name is the one that must not match a library
    // model, even though its reference is valid.
    EXPECT_EQ(runtimeErrorOf([&] {
                  load(R"({"use": "2021.0", "data": {}, "new": {"Refraction-SOFA": "Refraction-Radau"}})");
              }),
              "New model name 'Refraction-SOFA' collides with an existing model of the library (reference model).");
    // The library version would have created this model. That it is still unknown shows the
    // collision check runs before the first model is created.
    EXPECT_EQ(runtimeErrorOf([&] { engine.getModel("Refraction-Radau"); }),
              "The model 'Refraction-Radau' is unknown or not loaded");
}

TEST_F(EngineTest, NewNamesAreConfiguredFromTheirOwnSectionOnly)
{
    // The library section of the reference name does not lie beneath a new name.
    EXPECT_EQ(runtimeErrorOf([&] {
                  // The library section for Refraction-SOFA has a maxIteration, as the override
                  // test shows, yet reading fails because the new section gives temperature alone.
                  load(R"({"use": "2021.0", "data": {}, "new": {"Refraction-Warm": "Refraction-SOFA"},
                           "Refraction-Warm": {"temperature": 30}})");
              }),
              "ConfigReader::get(): missing key 'maxIteration'");
    // A new engine is used because the previous load stopped halfway.
    Ambrix fresh;
    registerLibraryDoubles(fresh);
    fresh.loadConfig(readerOf({R"({"use": "2021.0", "data": {}, "new": {"Refraction-Warm": "Refraction-SOFA"},
             "Refraction-Warm": {"maxIteration": 5, "tolerance": 0.5, "temperature": 30, "pressure": 1000,
                                 "relativeHumidity": 0.5, "waveLength": 0.55}})"}));
    // The reference name decides the class that is built, and the new name is just the key under
    // which it is found. The cast to a reference throws if another class was built.
    const auto& warm = dynamic_cast<const RefractionSOFA&>(*fresh.getModel("Refraction-Warm").get());
    EXPECT_EQ(warm.getSOFAConfig().temperature, 30.0);
    EXPECT_EQ(warm.getRefractionConfig().maxIteration, 5);
    // The new name and its reference name are two objects, each with its own parameters.
    EXPECT_NE(fresh.getModel("Refraction-Warm").get(), fresh.getModel("Refraction-SOFA").get());
    // Saving writes the declaration, the section and the library name's own section.
    const Json::Value document = jsonOf(saved(fresh));
    EXPECT_EQ(document["new"], jsonOf(R"({"Refraction-Warm": "Refraction-SOFA"})"));
    // JsonCpp counts an integer and a real as different values, so temperature is expected as 30.0
    // although it was loaded as 30, while maxIteration remains the integer 5.
    EXPECT_EQ(document["Refraction-Warm"],
              jsonOf(R"({"maxIteration": 5, "tolerance": 0.5, "temperature": 30.0, "pressure": 1000.0,
                         "relativeHumidity": 0.5, "waveLength": 0.55})"));
    // The library default is still 15, not the 30 given under the new name, so neither section
    // affected the other.
    EXPECT_EQ(document["Refraction-SOFA"]["temperature"].asDouble(), 15.0);
}

TEST_F(EngineTest, ModelsAreFinishedInAscendingNameOrder)
{
    // The library's models are the engine's own: doubles under names of their own stand in.
    engine.checkInModel<OccultationDouble>("Occultation-Tagged");
    engine.checkInModel<HeliacalDouble>("HeliacalRiseSet-Tagged");
    engine.checkInModel<VisibilityDouble>("Visibility-Tagged");
    // Both the registration order and the order in the document are O, H, V. The log reads H, O,
    // V, so finishing follows neither of them but the names: HeliacalRiseSet, Occultation,
    // Visibility.
    load(R"({"data": {}, "Occultation-Tagged": {"tag": "O"}, "HeliacalRiseSet-Tagged": {"tag": "H"},
             "Visibility-Tagged": {"tag": "V"}})");
    EXPECT_EQ(finishLog(), (std::vector<std::string>{"H", "O", "V"}));
}

TEST_F(EngineTest, SavedConfigurationRoundTrips)
{
    // Covers the kinds of content a saved document must carry: a version, a provider section, a
    // model that needs its own section and a partial override of a library section.
    load(R"({"use": "2020.0", "data": {"ephemerisdouble": {"threadSafe": false}},
             "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.2}, "Refraction-Radau": {"tolerance": 2}})");
    const std::string first = saved(engine);
    const Json::Value document = jsonOf(first);
    EXPECT_EQ(document["use"].asString(), "2020.0");
    // "new" is written as an empty object when no new names are declared, whereas "use" is left
    // out when there is no version.
    EXPECT_EQ(document["new"], Json::Value(Json::objectValue));
    EXPECT_EQ(document["data"], jsonOf(R"({"ephemerisdouble": {"threadSafe": false}})"));
    EXPECT_EQ(document["TimeScale-UT1mTT-FixedDifference"], jsonOf(R"({"UT1mTT": -69.2})"));
    EXPECT_EQ(document["Refraction-Radau"]["tolerance"].asDouble(), 2.0);

    // The second engine needs the same doubles and provider factory, since a saved document
    // carries names and parameters but not the classes behind them.
    Ambrix again;
    registerLibraryDoubles(again);
    again.getDataManager().checkInDataProvider("ephemerisdouble", [] { return std::make_unique<PosEphDouble>(); });
    again.loadConfig(readerOf({first.c_str()}));
    // The saved text is compared character by character: loading it and saving again must give the
    // same text, so no value, key or formatting may drift on a round trip.
    EXPECT_EQ(saved(again), first);
    // The preload list is not in the document, where such a key would be refused. It is recovered
    // from the saved version.
    EXPECT_EQ(again.getPreloadModels(), engine.getPreloadModels());

    // Without a version: "use" is left out, "new" is written empty.
    Ambrix bare;
    bare.loadConfig(readerOf({R"({"data": {}})"}));
    EXPECT_EQ(jsonOf(saved(bare)), jsonOf(R"({"data": {}, "new": {}})"));
}

TEST_F(EngineTest, FilesAreReadAndWritten)
{
    TempDir dir;
    // The file overload must accept a comment inside the JSON, so the input has one after the
    // first section.
    const std::string in = dir.write("engine.json", R"({"data": {}, // comments are allowed
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": 1.5}})");
    engine.loadConfig(in);
    const std::string out = dir.file("saved.json");
    engine.saveConfig(out);
    std::ifstream stream(out);
    std::stringstream text;
    text << stream.rdbuf();
    // Compared as parsed JSON, so layout does not matter. The input comment is not expected back,
    // and an empty "new" is added.
    EXPECT_EQ(jsonOf(text.str()), jsonOf(R"({"data": {}, "new": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": 1.5}})"));
}

TEST_F(EngineTest, PreloadModelsFillOnlyFamiliesTheSelectionLeftEmpty)
{
    load(R"({"use": "2019.0", "data": {}})");
    // The only rise/set model, named and preloaded, is applied once.
    const AppliedModel riseSet(engine.getModels({"RiseSet-SearchZero"}));
    // The first get() gives the shared pointer held by the handle and the second the raw address,
    // which is cast to the family type for the comparison.
    EXPECT_EQ(riseSet.find<RiseSetModel>(), dynamic_cast<const RiseSetModel*>(engine.getModel("RiseSet-SearchZero").get().get()));
    // A named sub-observer point model replaces the preloaded one.
    const std::vector<Model> surface = engine.getModels({"SubObserverPoint-Surface"});
    // SubObserverPoint-Center is among the candidates just to show that it is missing. Named
    // models come first, then the remaining preload models in list order.
    EXPECT_EQ(namesOf(engine, surface, {"SubObserverPoint-Surface", "SubObserverPoint-Center", "Transit-SearchZero",
                                        "RiseSet-SearchZero", "SubSolarPoint-Center"}),
              (std::vector<std::string>{"SubObserverPoint-Surface", "Transit-SearchZero", "RiseSet-SearchZero",
                                        "SubSolarPoint-Center"}));
    EXPECT_NO_THROW(AppliedModel set(surface));
    // Named models are never dropped: two named models of a family still fail.
    EXPECT_EQ(runtimeErrorOf([&] {
                  // A named duplicate is passed on unchanged, so the refusal comes from
                  // AppliedModel and not from getModels.
                  AppliedModel set(engine.getModels({"SubObserverPoint-Surface", "SubObserverPoint-Center"}));
              }),
              "Two or more models for the SubObserverPoint are used. Only one model is required");
}

TEST_F(EngineTest, SectionsOfOneReferenceNameAreDistinctInstances)
{
    // Both sections hold the same parameters, so the two objects can differ by identity alone:
    // equal settings do not lead to a shared model.
    load(R"({"data": {}, "new": {"Radau-B": "Refraction-Radau"}, "Radau-B": {"maxIteration": 1, "tolerance": 1},
             "Refraction-Radau": {"maxIteration": 1, "tolerance": 1}})");
    EXPECT_NE(engine.getModel("Radau-B").get(), engine.getModel("Refraction-Radau").get());
    // Asking twice for one name returns the same object; getModel looks up and does not create.
    EXPECT_EQ(engine.getModel("Refraction-Radau").get(), engine.getModel("Refraction-Radau").get());
}

TEST_F(EngineTest, ParallelSwitchFollowsTheEphemerisProvider)
{
    load(R"({"data": {"ephemerisdouble": {"threadSafe": false}}})");
    EXPECT_FALSE(engine.getParallelPolicy().has_value());
    // The same provider class with the flag set to true, so the different result depends on
    // isThreadSafe and not on the provider's type or name.
    Ambrix safe;
    safe.getDataManager().checkInDataProvider("ephemerisdouble", [] { return std::make_unique<PosEphDouble>(); });
    safe.loadConfig(readerOf({R"({"data": {"ephemerisdouble": {"threadSafe": true}}})"}));
    EXPECT_TRUE(safe.getParallelPolicy().has_value());
}

TEST_F(EngineTest, LongDoublePositionRoundsTheDatePartsToDouble)
{
    load(R"({"data": {"ephemerisdouble": {"threadSafe": false}}})");
    PosEphProvider& provider = engine.getDataManager().getProvider<PosEphProvider>();
    const Observer observer(NaifIdBody(399), Frame());
    // Near 0.25 neighbouring doubles are about 5.6e-17 apart, so adding 1e-19 is lost when this is
    // rounded to double and the date part becomes exactly 0.25. A wider long double can hold the
    // difference.
    const long double fine = 0.25L + 1e-19L;
    // The long double query goes through the overload of the base class, which hands the date on
    // to the double version of the provider.
    const PosCartesian<long double, Km> wide =
        provider.getPos(JulianDay<long double, TDB>({2451545.0L, fine}, TDB()), NaifIdBody(10), observer, Km());
    const PosCartesian<double, Km> narrow =
        provider.getPos(JulianDay<double, TDB>({2451545.0, 0.25}, TDB()), NaifIdBody(10), observer, Km());
    // Exact equality is meant: the provider echoes the date parts, so both queries must give
    // 2451545, 0.25 and 10. An extra digit in y would show that the date was not rounded as
    // expected.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(wide.cvalue<0>()[k], static_cast<long double>(narrow.cvalue<0>()[k]));
}

TEST_F(EngineTest, OutputModelSetsExpandAliasesAndAddThePreloadModels)
{
    load(R"({"use": "2019.0", "data": {}})");
    // The default list names the alias "Standard", which expands to a model and to a second alias
    // "Light", which expands again. The set is complete only if aliases inside aliases are
    // followed.
    const tablegenerator::ConfigTableGenerator::Models models{
        {"Standard"}, {{"Standard", {"Refraction-Radau", "Light"}}, {"Light", {"Aberration-LightTime-Newton"}}}};
    const AppliedModel table = tablegenerator::getAppliedModels(engine, models, models.defaultModels);
    // The first two come from the expanded aliases and the other four from the preload list of
    // version 2019.0.
    EXPECT_TRUE(table.refraction && table.lightTimeTravel && table.find<Transit>() &&
                table.find<RiseSetModel>() && table.find<SubObserverPointModel>() &&
                table.find<SubSolarPointModel>());
    // An empty output list gets only the preload models.
    const AppliedModel empty = tablegenerator::getAppliedModels(engine, models, {});
    EXPECT_FALSE(empty.refraction || empty.lightTimeTravel);
    EXPECT_TRUE(empty.find<Transit>() && empty.find<RiseSetModel>());
    // "Light" is an alias and expands. "Nothing" is neither alias nor model, so the engine lookup
    // refuses it with its usual message.
    EXPECT_EQ(runtimeErrorOf([&] { tablegenerator::getAppliedModels(engine, models, {"Light", "Nothing"}); }),
              "The model 'Nothing' is unknown or not loaded");
}

// An ephemeris double that counts its position queries and names its
// positions with a settable memo identity (0: not to be kept).
class CountingEphDouble : public PosEphDouble {
public:
    using PosEphProvider::getPos;
    // Adds the centre's code to z, since the base double ignores the observer: body 499 seen from
    // centre 10 gives z = 509. Without this, a kept answer for the wrong centre would look right.
    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                    Km unit) override
    {
        ++calls;
        const PosCartesian<double, Km> p = PosEphDouble::getPos(date, body, observer, unit);
        return PosCartesian<double, Km>(p.x() + shift, p.y(), p.z() + observer.getPlace().getNaifIdBody().getCode());
    }
    // Tests change this while the engine is in use, so the identity must be asked for again to
    // notice a renewal.
    std::uint64_t getPositionsMemoId() const override { return id; }
    int calls = 0;
    std::uint64_t id = 0;
    // Changes the x of later answers, which makes a stale kept position visible in its value and
    // not just in the call count.
    double shift = 0;
};

// The engine asks the provider once for the same body, centre and date while
// the provider names its positions, again for any other body, centre or date,
// after the provider renews its identity (new answers are not hidden), and
// every time with the memo switch off or without an identity.
TEST_F(EngineTest, ProviderPositionsAreKeptWhileTheProviderNamesThem)
{
    engine.getDataManager().checkInDataProvider("countingdouble", [] { return std::make_unique<CountingEphDouble>(); });
    load(R"({"data": {"countingdouble": {"threadSafe": false}}})");
    // The test needs the counter and the identity of the very object the engine asks, so it takes
    // the engine's own provider and casts it to the double.
    auto& provider = dynamic_cast<CountingEphDouble&>(engine.getDataManager().getProvider<PosEphProvider>());
    // An empty set is enough, because a geometric position needs no correction models here.
    const AppliedModel none;
    const JulianDay<double, TDB> date({2451545.0, 0.25}, TDB());
    const auto ask = [&](JulianDay<double, TDB> at, int body, int centre) {
        return engine.getPosGeometric(at, Place(NaifIdBody(body)), Observer(NaifIdBody(centre), BCRF{}), Km(), none);
    };
    // The memo switch is static, so it would stay off for later tests. The destructor turns it on
    // again even when the test ends early; it sets true and does not recall an earlier value.
    struct Restore {
        ~Restore() { Ambrix::setEvaluationMemo(true); }
    } restore;

    // The identity is still 0 at this point, so the repeated query must not be answered from
    // memory.
    ask(date, 499, 0);
    ask(date, 499, 0);
    EXPECT_EQ(provider.calls, 2) << "no identity: every query reaches the provider";

    provider.id = nextEvaluationMemoId();
    // Resets the two calls counted above, so the next expectation concerns queries made under the
    // new identity.
    provider.calls = 0;
    const PosCartesian<double, Km> first = ask(date, 499, 0);
    const PosCartesian<double, Km> again = ask(date, 499, 0);
    EXPECT_EQ(provider.calls, 1);
    EXPECT_EQ(first.x(), again.x());
    // 499 for the body plus 0 for the centre.
    EXPECT_EQ(again.z(), 499.0);
    ask(date, 499, 10);
    ask(date, 399, 0);
    // A millisecond is enough to count as another date; the memo does not round to nearby dates.
    ask(date + ScalarQuantity<double, Second>(1e-3, Second()), 499, 0);
    // One call for the first pair of queries plus one each for the new centre, body and date make
    // 4.
    EXPECT_EQ(provider.calls, 4) << "another centre, body or date is asked";

    provider.shift = 5;
    // The identity is renewed together with the shift, which is how a provider announces that
    // earlier answers no longer hold.
    provider.id = nextEvaluationMemoId();
    // x goes from 2451545 to 2451550; a kept answer would still give the old value.
    EXPECT_EQ(ask(date, 499, 0).x(), first.x() + 5) << "a renewed identity hides no new answer";

    // The identity stays non-zero here, so the two calls below are due to the switch alone.
    Ambrix::setEvaluationMemo(false);
    provider.calls = 0;
    ask(date, 499, 0);
    ask(date, 499, 0);
    EXPECT_EQ(provider.calls, 2) << "memo switch off";
}

} // namespace
} // namespace ambrix::test
