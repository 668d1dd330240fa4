// Per-body model collections: reading, resolving, saving, lookups and the
// refusal of collections that refer to themselves.
#include "engine/modelcollection.h"
#include "models/orientationbodycollection.h"

#include "../config/confighelpers.h"
#include "modeldoubles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ambrix::test {
namespace {

// A scattering collection held by a test model, as the scattering family holds one.
class ScatteringCollectionDouble : public Scattering, public ModelCollectionHolder<Scattering> {
public:
    // The first argument is the family name, which the messages below repeat as "A model
    // Scattering-...". The second hands the collection its holder; a collection built on its own
    // in a test gets nullptr there instead.
    ScatteringCollectionDouble() : collection("Scattering", this) {}
    // Reading and resolving are two steps. loadConfig sees only its own section, while
    // finishConfig gets the engine and can turn the model names into models; a lookup between the
    // two fails, as LookupBeforeResolvingFails shows.
    void loadConfig(ConfigReader& reader) override { collection.loadConfig(reader); }
    void finishConfig(Ambrix& engine) override { collection.finishConfig(engine); }
    void saveConfig(ConfigWriter& writer) const override { collection.saveConfig(writer); }
    const ModelCollection<Scattering>& getModelCollection() const override { return collection; }
    std::vector<double> computeNormalizedScattering(const std::vector<VectorND<double, 3>>&, NaifIdBody,
                                                    ScalarQuantity<double, Radian>, const VectorND<double, 3>&,
                                                    const VectorND<double, 3>&) const override
    {
        // std::logic_error does not derive from std::runtime_error, so a handler for the
        // configuration errors would not catch it by mistake.
        throw std::logic_error("no scattering in this double");
    }
    // Public, so that tests can call getSafeAssociatedModel on it directly.
    ModelCollection<Scattering> collection;
};

// GoogleTest builds a new fixture for each test, so models loaded into the engine by one test are
// not there in the next.
class CollectionTest : public ::testing::Test {
protected:
    // Runs before the test body, so the type name of the double is already registered when a
    // section given to load uses it.
    void SetUp() override
    {
        registerLibraryDoubles(engine);
        engine.checkInModel<ScatteringCollectionDouble>("Scattering-Collection-Test");
    }
    // Puts the given sections behind a fixed set of models and adds the closing brace. The
    // argument therefore has to begin with a comma, as in `, "Name": {...}`; without it the text
    // is not valid JSON. Refraction-Radau is there as a model of a foreign family for the
    // refusals.
    void load(const std::string& sections)
    {
        // The joined string is a temporary that lives until the end of this full expression, so
        // the pointer from c_str() is valid while the reader is built and the engine loads.
        engine.loadConfig(readerOf({(R"({"data": {}, "OrientationBody-Earth-IAU2006A": {},
            "OrientationBody-Earth-IAU2000A": {}, "OrientationBody-Tabulixprovider": {},
            "Scattering-Lambert": {}, "Scattering-Minnaert": {"constantV": []},
            "Refraction-Radau": {"maxIteration": 10, "tolerance": 1})" +
                                     sections + "}")
                                        .c_str()}));
    }
    // A cast to a reference throws std::bad_cast if the model has another type, so a wrong name or
    // registration ends the test instead of giving a null pointer.
    const OrientationBodyCollection& orientation(const char* name = "OrientationBody-Collection")
    {
        return dynamic_cast<const OrientationBodyCollection&>(*engine.getModel(name).get());
    }
    // Models are compared by identity, not by value. The tests cast the looked-up model with
    // dynamic_cast<const void*>, which gives the start of the complete object whatever its static
    // type. This helper converts the pointer as it comes, so both addresses agree as long as that
    // base lies at the start of the object.
    const void* model(const char* name) { return engine.getModel(name).get().get(); }

    Ambrix engine;
};

// Body 301 stands in both entries and has to get the model of the second one, body 399 keeps the
// first, and 499 is in neither and falls to the default.
TEST_F(CollectionTest, LaterEntriesWinAndSavingWritesOneEntryPerBody)
{
    load(R"(, "OrientationBody-Collection": {"list": [
        {"body": [399, 301], "model": "OrientationBody-Earth-IAU2006A"},
        {"body": [301], "model": "OrientationBody-Earth-IAU2000A"}],
        "default": "OrientationBody-Tabulixprovider"})");
    const OrientationBodyCollection& collection = orientation();
    EXPECT_EQ(dynamic_cast<const void*>(collection.getSafeAssociatedModel(399).get()),
              model("OrientationBody-Earth-IAU2006A"));
    EXPECT_EQ(dynamic_cast<const void*>(collection.getSafeAssociatedModel(301).get()),
              model("OrientationBody-Earth-IAU2000A"));
    EXPECT_EQ(dynamic_cast<const void*>(collection.getSafeAssociatedModel(499).get()),
              model("OrientationBody-Tabulixprovider"));

    // The saved form is not the text that was read. The entry [399, 301] and its later override
    // come out as one entry per body, 301 before 399, each with the model that won.
    ConfigWriter writer;
    collection.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_EQ(jsonOf(text.str()), jsonOf(R"({"default": "OrientationBody-Tabulixprovider", "list": [
        {"body": [301], "model": "OrientationBody-Earth-IAU2000A"},
        {"body": [399], "model": "OrientationBody-Earth-IAU2006A"}]})"));
}

// An empty list is valid, but the key itself has to be there: ReadingRefusals expects an error
// when "list" is left out.
TEST_F(CollectionTest, EmptyListGivesTheDefaultToEveryBody)
{
    load(R"(, "Scattering-Collection-Test": {"list": [], "default": "Scattering-Minnaert"})");
    const auto& collection =
        dynamic_cast<const ScatteringCollectionDouble&>(*engine.getModel("Scattering-Collection-Test").get());
    for (int body : {10, 301, 499})
        EXPECT_EQ(dynamic_cast<const void*>(collection.collection.getSafeAssociatedModel(body).get()),
                  model("Scattering-Minnaert"));
}

// Naming one model both in an entry and as the default is no conflict, and the lookup of the
// listed body still gives that model.
TEST_F(CollectionTest, ListedBodyGetsItsOwnModelEvenWhenTheDefaultIsTheSame)
{
    load(R"(, "Scattering-Collection-Test": {"list": [{"body": [499], "model": "Scattering-Lambert"}],
        "default": "Scattering-Lambert"})");
    const auto& collection =
        dynamic_cast<const ScatteringCollectionDouble&>(*engine.getModel("Scattering-Collection-Test").get());
    EXPECT_EQ(dynamic_cast<const void*>(collection.collection.getSafeAssociatedModel(499).get()),
              model("Scattering-Lambert"));
}

// These errors come from loadConfig alone, without an engine, so the names X and Y need not exist.
// A fault inside an entry gets the suffix "-> in array: list", while an entry that is no object at
// all is reported as a type error of "list" itself.
TEST_F(CollectionTest, ReadingRefusals)
{
    const struct {
        const char* section;
        std::string message;
    } cases[] = {
        {R"({"list": []})", missingKeyMessage("default")},
        {R"({"default": "OrientationBody-Tabulixprovider"})", missingKeyMessage("list")},
        {R"({"list": [{"model": "X"}], "default": "Y"})", missingKeyMessage("body") + "-> in array: list"},
        {R"({"list": [{"body": [1]}], "default": "Y"})", missingKeyMessage("model") + "-> in array: list"},
        {R"({"list": [{"body": 399, "model": "X"}], "default": "Y"})",
         typeMessage("json array", "body", "399\n") + "-> in array: list"},
        {R"({"list": ["X"], "default": "Y"})", typeMessage("json object", "list", "\"X\"\n")},
    };
    for (const auto& c : cases) {
        // A new collection for each case, so that nothing read before one refusal can supply a key
        // that the next case leaves out.
        ModelCollection<OrientationBody> collection("OrientationBody", nullptr);
        ConfigReader reader = readerOf({c.section});
        EXPECT_EQ(runtimeErrorOf([&] { collection.loadConfig(reader); }), c.message) << c.section;
    }
}

// One engine takes three failing loads in a row: a model that exists but belongs to another
// family, a name that is unknown, and a foreign default. Each load has to report its own error and
// not be disturbed by the one before.
TEST_F(CollectionTest, ResolvingRefusals)
{
    EXPECT_EQ(runtimeErrorOf([&] {
                  load(R"(, "OrientationBody-Collection": {"list": [{"body": [399], "model": "Refraction-Radau"}],
                      "default": "OrientationBody-Tabulixprovider"})");
              }),
              "'Refraction-Radau' should be a model OrientationBody-...");
    EXPECT_EQ(runtimeErrorOf([&] {
                  load(R"(, "OrientationBody-Collection": {"list": [{"body": [399], "model": "Missing"}],
                      "default": "OrientationBody-Tabulixprovider"})");
              }),
              "The model 'Missing' is unknown or not loaded");
    // A default of another family fails after the entries were resolved.
    EXPECT_EQ(runtimeErrorOf([&] {
                  load(R"(, "OrientationBody-Collection": {"list": [{"body": [399],
                      "model": "OrientationBody-Earth-IAU2006A"}], "default": "Scattering-Lambert"})");
              }),
              "'Scattering-Lambert' should be a model OrientationBody-...");
    // The failed load leaves the collection partly resolved: 399 already has its model, while 499
    // has neither an entry nor a default and gets the lookup error instead of a null model.
    EXPECT_EQ(dynamic_cast<const void*>(orientation().getSafeAssociatedModel(399).get()),
              model("OrientationBody-Earth-IAU2006A"));
    EXPECT_EQ(runtimeErrorOf([&] { orientation().getSafeAssociatedModel(499); }),
              "A model OrientationBody-...  should be provided for the target 499");
}

// The default has been read here but is still only a name, so the lookup reports it just like a
// default that is absent.
TEST_F(CollectionTest, LookupBeforeResolvingFails)
{
    ModelCollection<Scattering> collection("Scattering", nullptr);
    ConfigReader reader = readerOf({R"({"list": [], "default": "Scattering-Lambert"})"});
    collection.loadConfig(reader);
    EXPECT_EQ(runtimeErrorOf([&] { collection.getSafeAssociatedModel(499); }),
              "A model Scattering-...  should be provided for the target 499");
}

// A loop is reported for one target if it starts at a listed body, and for all targets without an
// entry if it starts at the default. In the third case 499 goes from the collection to Other and
// back without end, while 301 ends at the IAU2006A model, so only the unlisted targets are named.
// The "new" section makes Other a second instance of the collection type.
TEST_F(CollectionTest, CollectionsReferringToThemselvesAreRefused)
{
    const struct {
        const char* sections;
        const char* message;
    } cases[] = {
        {R"(, "OrientationBody-Collection": {"list": [{"body": [301], "model": "OrientationBody-Collection"}],
             "default": "OrientationBody-Tabulixprovider"})",
         "The model collection 'OrientationBody-Collection' refers to itself for the target 301"},
        {R"(, "OrientationBody-Collection": {"list": [], "default": "OrientationBody-Collection"})",
         "The model collection 'OrientationBody-Collection' refers to itself for the targets without an entry of "
         "their own"},
        // Through another collection: Other sends the bodies it does not list back.
        {R"(, "new": {"Other": "OrientationBody-Collection"},
             "OrientationBody-Collection": {"list": [], "default": "Other"},
             "Other": {"list": [{"body": [301], "model": "OrientationBody-Earth-IAU2006A"}],
                       "default": "OrientationBody-Collection"})",
         "The model collection 'OrientationBody-Collection' refers to itself for the targets without an entry of "
         "their own"},
        // A listed body sent back through the other collection's list.
        {R"(, "new": {"Other": "OrientationBody-Collection"},
             "OrientationBody-Collection": {"list": [{"body": [301], "model": "Other"}],
                                            "default": "OrientationBody-Tabulixprovider"},
             "Other": {"list": [{"body": [301], "model": "OrientationBody-Collection"}],
                       "default": "OrientationBody-Tabulixprovider"})",
         "The model collection 'OrientationBody-Collection' refers to itself for the target 301"},
    };
    for (const auto& c : cases) {
        // Each case gets its own engine, because a failed load can leave models behind, as
        // ResolvingRefusals shows.
        Ambrix fresh;
        registerLibraryDoubles(fresh);
        try {
            fresh.loadConfig(readerOf({(std::string(R"({"data": {}, "OrientationBody-Earth-IAU2006A": {},
                "OrientationBody-Tabulixprovider": {})") + c.sections + "}").c_str()}));
            // Reached only if the load did not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error: " << c.sections;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The two collections name each other, yet no body goes round in circles: 399 goes to Other and
// ends at IAU2006A, and 499 asked of Other comes back and ends at Tabulixprovider. The check
// therefore has to follow targets and not just the names of the collections.
TEST_F(CollectionTest, ChainOfCollectionsWithoutLoopIsAccepted)
{
    load(R"(, "new": {"Other": "OrientationBody-Collection"},
        "OrientationBody-Collection": {"list": [{"body": [399], "model": "Other"}],
                                       "default": "OrientationBody-Tabulixprovider"},
        "Other": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                  "default": "OrientationBody-Collection"})");
    // The lookup goes one step only: it returns the collection Other, not the model that Other
    // holds for 399.
    EXPECT_EQ(dynamic_cast<const void*>(orientation().getSafeAssociatedModel(399).get()), model("Other"));
}

} // namespace
} // namespace ambrix::test
