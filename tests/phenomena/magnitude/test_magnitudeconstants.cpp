// Laws and scattering constants from the named constants of the ephemeris
// file: name patterns, precedence, failures, configuration and the scattering
// laws with their per-body collection.
#include "config/configwriter.h"
#include "magnitudesupport.h"
#include "phenomena/constantnamepattern.h"
#include "phenomena/magnitudetabulix.h"
#include "phenomena/scatteringcollection.h"
#include "phenomena/scatteringlambert.h"
#include "phenomena/scatteringminnaert.h"
#include "posephstub.h"
#include "readerof.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <sstream>

namespace ambrix::test {
namespace {

using Constants = std::map<std::string, std::vector<double>>;
using JD = JulianDay<double, TT>;

// Named constants such as BODY599_MAG_H go into the magnitude and scattering models, and the tests
// check which law or coefficient each body ends up with. The first half feeds constant maps
// straight to a model through tabulixOf and evaluates single laws with lawOf. The later tests
// build a whole engine with engineWith, where the constants come from a provider double or a real
// text kernel. In both routes the configured patterns must be loaded before the constants, because
// they decide which names count. The constants sit in a std::map, so names are visited in sorted
// order, and several expectations depend on that.
const char* kLibraryPatterns = R"({"equationH": ["BODY{id}_MAG_H"], "equationMeanOpposition": ["BODY{id}_MAG_MO"],
    "equationSumTerms": ["BODY{id}_MAG_COMET_M1"], "equationHG": ["BODY{id}_MAG_HG"]})";

// A model of the given section whose laws come from constants.
std::shared_ptr<MagnitudeTabulix> tabulixOf(const Constants& constants, const char* section = kLibraryPatterns)
{
    // The model is filled by hand, without an engine. loadConfig has to come first because
    // loadEquations matches the names against the patterns it read. No observer is registered on
    // this route, so tests can evaluate laws but isValid stays false. An exception from either
    // step leaves through this function, which the failure tests use.
    auto model = std::make_shared<MagnitudeTabulix>();
    ConfigReader reader = readerOf({section});
    model->loadConfig(reader);
    model->loadEquations(constants);
    return model;
}

// The law of code at (Delta, r) in au and alpha in degrees.
double lawOf(const MagnitudeTabulix& model, int code, double deltaAu, double rAu, double alpha)
{
    // The laws take distances in km, so the au is converted from metres: 1.495978707e11 / 1000 =
    // 149597870.7 km.
    const double au = 1.495978707e11 / 1000;
    // A code without a law makes at() throw, so a missing law fails the test instead of yielding a
    // number. The date is an arbitrary fixed one; none of the expected values here depends on it.
    return model.getLaws().at(code)(JD({2451545.0, 0}, TT()), ScalarQuantity<double, Km>(deltaAu * au, Km()),
                                    ScalarQuantity<double, Km>(rAu * au, Km()),
                                    ScalarQuantity<double, DegreeRaw<7>>(alpha, DegreeRaw<7>()));
}

TEST(ConstantNamePattern, NamesToCodes)
{
    // A name that does not fit gives an empty optional, not an exception. The whole name must
    // match, case included, and leading zeros vanish in the conversion: 0599 becomes 599. In the
    // last row the dot of the pattern matches the underscore of the name.
    const struct {
        const char* pattern;
        const char* name;
        std::optional<int> code;
    } cases[] = {
        {"BODY{id}_MAG_H", "BODY599_MAG_H", 599},
        {"BODY{id}_MAG_H", "BODY0599_MAG_H", 599},
        {"BODY{id}_MAG_H", "BODY2000001_MAG_H", 2000001},
        {"BODY{id}_MAG_H", "BODY123456789012_MAG_H", std::nullopt}, // 12 digits match, but see Failures
        {"BODY{id}_MAG_H", "BODY1234567890123_MAG_H", std::nullopt}, // 13 digits
        {"BODY{id}_MAG_H", "XBODY599_MAG_H", std::nullopt},
        {"BODY{id}_MAG_H", "BODY599_MAG_HX", std::nullopt},
        {"BODY{id}_MAG_H", "body599_mag_h", std::nullopt},
        {"BODY{id}_MAG_H", "BODY_MAG_H", std::nullopt},
        // The rest is a regular expression as written.
        {"AST{id}.H", "AST599_H", 599},
    };
    // The twelve-digit row fits the pattern but its conversion throws, so comparing it here would
    // abort the loop; its expected value is not used.
    for (const auto& c : cases) {
        if (std::string(c.name) == "BODY123456789012_MAG_H")
            continue;
        EXPECT_EQ(ConstantNamePattern(c.pattern).match(c.name), c.code) << c.pattern << " / " << c.name;
    }
    // Only the first "{id}" stands for the code; a later one stays as written,
    // which is no valid expression.
    EXPECT_EQ(ConstantNamePattern::toExpression("BODY{id}_{id}"), "BODY([0-9]{1,12})_{id}");
    EXPECT_THROW(ConstantNamePattern("BODY{id}_{id}"), std::regex_error);
}

TEST(ConstantNamePattern, Failures)
{
    // "{id}" accepts up to twelve digits, yet the code is an int: 123456789012 exceeds 2147483647,
    // so std::stoi throws out_of_range. A thirteenth digit would mean no match and no exception.
    EXPECT_THROW(ConstantNamePattern("BODY{id}_MAG_H").match("BODY123456789012_MAG_H"), std::out_of_range);
    EXPECT_EQ(errorOf([] { ConstantNamePattern("BODY{id}_MAG_H").match("BODY123456789012_MAG_H"); }), "stoi");
    // Without "{id}" the expression has no group to capture, so the name matches but std::stoi
    // receives an empty string and throws invalid_argument.
    EXPECT_EQ(errorOf([] { ConstantNamePattern("BODY599_MAG_H").match("BODY599_MAG_H"); }), "stoi");
    EXPECT_THROW(ConstantNamePattern("BODY599_MAG_H").match("BODY599_MAG_H"), std::invalid_argument);
    // The code is read from the first group of the expression. A group written ahead of "{id}"
    // takes that place, so std::stoi is given the letters "BODY" instead of "5".
    EXPECT_THROW(ConstantNamePattern("([A-Z]+){id}").match("BODY5"), std::invalid_argument);
    // A malformed expression already fails in the constructor, before any name is matched.
    EXPECT_THROW(ConstantNamePattern("BODY{id}_(MAG"), std::regex_error);
}

TEST(MagnitudeFromConstants, KindsPrecedenceAndCounts)
{
    // Each body isolates one rule: 599 has two usable constants, 903 has an H constant of the
    // wrong length beside a valid HG one, and 901 and 905 hold values for which no finite
    // magnitude exists.
    const auto model = tabulixOf({
        {"BODY599_MAG_H", {10.3}},
        {"BODY599_MAG_HG", {10.3, 0.46}},
        {"BODY901_MAG_COMET_M1", {0, 0, 0}},
        {"BODY902_MAG_COMET_M1", {6, 10, 5}},
        {"BODY903_MAG_H", {1, 2}},
        {"BODY903_MAG_HG", {15, 0.15}},
        {"BODY904_MAG_MO", {12, 2.5}},
        {"BODY905_MAG_MO", {12, 0.5}},
        {"BODY2000001_MAG_HG", {3.34, 0.12}},
    });
    EXPECT_EQ(lawOf(*model, 599, 1, 2, 30), 10.3 + 5 * std::log10(2.0)); // H, its name sorting first
    // Three zeros still create a law, but one that yields NaN, so the body counts in getLaws()
    // below.
    EXPECT_TRUE(std::isnan(lawOf(*model, 901, 1, 2, 30)));
    // The second value scales log10(r) and the third log10(Delta): 6 + 10 log10(1.5) + 5
    // log10(0.8) = 6 + 1.76091 - 0.48455 = 7.27636.
    EXPECT_NEAR(lawOf(*model, 902, 0.8, 1.5, 0), 7.27636, 5e-6);
    EXPECT_NEAR(lawOf(*model, 903, 1.5, 2.5, 20), 18.86978, 5e-6); // the H constant had two values
    // The constant is the magnitude at mean opposition, where r = a and Delta = a - 1. With a =
    // 2.5 the arguments are exactly that geometry, so the distance term cancels and 12 remains.
    EXPECT_NEAR(lawOf(*model, 904, 1.5, 2.5, 0), 12.0, 1e-12);
    // For a = 0.5 the opposition distance a - 1 is negative, which leaves the logarithm without a
    // finite value.
    EXPECT_FALSE(std::isfinite(lawOf(*model, 905, 1, 1, 0))); // a <= 1
    EXPECT_EQ(lawOf(*model, 2000001, 1, 1, 0), 3.34);
    // Seven bodies from nine constants: 599 and 903 have two each but keep one law. The bodies
    // with non-finite results are included.
    EXPECT_EQ(model->getLaws().size(), 7u);
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    EXPECT_FALSE(model->isValid(599, earth)); // no valid observer before finishConfig
}

TEST(MagnitudeFromConstants, PatternOrderAndNameOrder)
{
    // The AST pattern is listed second, yet its constant wins for 599. Precedence follows the
    // sorted constant names, not the order of the patterns, and the first law stored for a code is
    // kept.
    const auto model = tabulixOf({{"AST599_H", {5}}, {"BODY599_MAG_H", {10}}, {"BODY598_MAG_H", {11}}},
                                 R"({"equationH": ["BODY{id}_MAG_H", "AST{id}_H"], "equationMeanOpposition": [],
                                     "equationSumTerms": [], "equationHG": []})");
    EXPECT_EQ(lawOf(*model, 599, 1, 1, 0), 5); // AST599_H sorts first
    EXPECT_EQ(lawOf(*model, 598, 1, 1, 0), 11);
}

TEST(MagnitudeFromConstants, FailuresEndTheLoading)
{
    // The oversized code sorts before BODY5_MAG_H, since '1' precedes '5'. Its exception is not
    // swallowed, so one bad name stops the whole load.
    EXPECT_EQ(errorOf([] {
                  tabulixOf({{"BODY5_MAG_H", {1}}, {"BODY123456789012_MAG_H", {1}}});
              }),
              "stoi");
    // The constants are empty here, so the malformed pattern is rejected even when there is no
    // name to match. The Minnaert model differs, see LambertAndMinnaertLaws.
    EXPECT_THROW(tabulixOf({}, R"({"equationH": ["BODY{id}_(MAG"], "equationMeanOpposition": [],
                                   "equationSumTerms": [], "equationHG": []})"),
                 std::regex_error);
    EXPECT_EQ(errorOf([] { tabulixOf({{"BODY5_MAG_H", {1}}}, R"({"equationH": ["BODY5_MAG_H"],
        "equationMeanOpposition": [], "equationSumTerms": [], "equationHG": []})"); }),
              "stoi");
    // A kind without patterns needs an empty list; leaving its key out is an error.
    EXPECT_EQ(errorOf([] { tabulixOf({}, R"({"equationH": [], "equationMeanOpposition": [], "equationHG": []})"); }),
              "ConfigReader::get(): missing key 'equationSumTerms'");
}

TEST(MagnitudeFromConstants, SaveConfigRoundTrips)
{
    const char* section = R"({"equationH": ["A{id}", "B{id}"], "equationMeanOpposition": ["C{id}"],
                              "equationSumTerms": [], "equationHG": ["D{id}"]})";
    const auto model = tabulixOf({}, section);
    MagnitudeTabulix again;
    ConfigReader saved = savedConfigOf(*model);
    again.loadConfig(saved);
    // Comparing the written text of both models covers every saved key at once; the search for the
    // second equationH pattern then shows that a list keeps more than its first entry.
    std::ostringstream first, second;
    ConfigWriter a, b;
    model->saveConfig(a);
    again.saveConfig(b);
    first << a;
    second << b;
    EXPECT_EQ(first.str(), second.str());
    EXPECT_NE(first.str().find("\"B{id}\""), std::string::npos);
}

// An ephemeris provider double that lists fixed named constants.
class ConstantsProvider : public PosEphProviderStub {
public:
    void loadConfig(ConfigReader&) override {}
    std::map<std::string, std::vector<double>> getConstantsAsVector() override
    {
        // One magnitude constant and two names differing only in their ending. With the pattern
        // BODY{id}_MINNAERT_V the value 0.9 of the VX name must not reach the model.
        return {{"BODY2000001_MAG_HG", {3.34, 0.12}}, {"BODY2000002_MINNAERT_V", {0.7}},
                {"BODY2000002_MINNAERT_VX", {0.9}}};
    }
};

std::unique_ptr<Ambrix> engineWith(const std::string& data)
{
    auto engine = std::make_unique<Ambrix>();
    // The provider has to be registered before loadConfig, which looks it up by its key in the
    // data section. With data "{}" it stays registered but unused.
    engine->getDataManager().checkInDataProvider("constantsdouble", [] { return std::make_unique<ConstantsProvider>(); });
    // Body 399 is listed twice on purpose, first under Minnaert and then under Lambert, to show
    // which entry of the collection prevails.
    engine->loadConfig(readerOf("{\"data\": " + data + R"(,
        "Magnitude-Tabulixprovider": )" + std::string(kLibraryPatterns) + R"(,
        "Scattering-Lambert": {},
        "Scattering-Minnaert": {"constantV": ["BODY{id}_MINNAERT_V"]},
        "Scattering-Collection": {"list": [{"body": [2000002, 399], "model": "Scattering-Minnaert"},
                                           {"body": [399], "model": "Scattering-Lambert"}],
                                  "default": "Scattering-Lambert"}})"));
    return engine;
}

TEST(MagnitudeFromConstants, ProviderGivesTheLawsAndTheEarthAsObserver)
{
    const auto engine = engineWith(R"({"constantsdouble": {}})");
    const Magnitude& model = magnitudeModel(*engine, kTabulix);
    // Unlike a model built by tabulixOf, one configured through the engine has the Earth as valid
    // observer, and only the Earth: Mars is refused for the same target.
    EXPECT_TRUE(model.isValid(2000001, Observer(NaifIdBody(399), Frame(GCRF{}))));
    EXPECT_FALSE(model.isValid(2000001, Observer(NaifIdBody(499), Frame(BCRF{}))));
    const auto& minnaert = dynamic_cast<const ScatteringMinnaert&>(*engine->getModel("Scattering-Minnaert").get());
    EXPECT_EQ(minnaert.getMinnaertConstants(), (std::map<int, double>{{2000002, 0.7}}));
}

TEST(MagnitudeFromConstants, WithoutProviderNothingIsValid)
{
    const auto engine = engineWith("{}");
    const Magnitude& model = magnitudeModel(*engine, kTabulix);
    EXPECT_TRUE(model.getValidObservers().empty());
    EXPECT_FALSE(model.isValid(2000001, Observer(NaifIdBody(399), Frame(GCRF{}))));
    const Scattering& minnaert = dynamic_cast<const Scattering&>(*engine->getModel("Scattering-Minnaert").get());
    // The list of normals is empty, so the error shows that the constant is looked up before any
    // normal is processed.
    EXPECT_EQ(errorOf([&] { minnaert.computeNormalizedScattering({}, 2000002, {}, {}, {}); }),
              "Scattering constant v for the Minnaert scattering model is not available");
    StarPosData star;
    star.magnitude = 1.5;
    // A star carries its own magnitude, so the engine returns 1.5 although the applied model has
    // neither laws nor observers.
    EXPECT_EQ(engine->getAppMagnitude(JD({2451545.0, 0}, TT()), Place(star), Observer(NaifIdBody(399), Frame(GCRF{})),
                                      AppliedModel(engine->getModels({kTabulix}))),
              1.5);
}

TEST(MagnitudeFromConstants, TextKernelOnTheEphemerisFile)
{
    // Declared before the engine, so the directory outlives it and the kernel file exists as long
    // as the engine may read it.
    TempDir dir;
    const std::string kernel =
        dir.write("magnitudes.tpc", "KPL/PCK\n\\begindata\nBODY2000001_MAG_HG = ( 3.34 0.12 )\n"
                                    "BODY2000003_MAG_H = ( 5.5 )\nBODY301_MINNAERT_V = ( 0.7 )\n\\begintext\n");
    // The text kernel is listed beside the SPK file under "files", so its constants arrive through
    // the real provider instead of the double.
    const auto engine = engineWith(R"({"tabulixprovider": {"prefetch": false, "files": [")" + de405Spk() + "\", \"" +
                                   kernel + R"("], "planetcenter": []}})");
    const auto& model = dynamic_cast<const MagnitudeTabulix&>(*engine->getModel(kTabulix).get());
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    EXPECT_TRUE(model.isValid(2000001, earth));
    EXPECT_TRUE(model.isValid(2000003, earth));
    EXPECT_NEAR(lawOf(model, 2000001, 1.5, 2.5, 20), magnitude::hgLaw(3.34, 0.12, 1.5, 2.5, 20), 1e-12);
    EXPECT_EQ(lawOf(model, 2000003, 1, 1, 0), 5.5);
    const auto& minnaert = dynamic_cast<const ScatteringMinnaert&>(*engine->getModel("Scattering-Minnaert").get());
    EXPECT_EQ(minnaert.getMinnaertConstants(), (std::map<int, double>{{301, 0.7}}));
}

TEST(Scattering, LambertAndMinnaertLaws)
{
    const VectorND<double, 3> s{{0, 0, 1}};
    const VectorND<double, 3> o{{0, 0.6, 0.8}};
    const ScatteringLambert lambert;
    // The result is the cosine between normal and Sun direction over pi, one value per normal in
    // input order: 1/pi, 0 and -1/pi. A surface facing away gives a negative value, not zero, so
    // callers must handle the night side.
    const std::vector<double> values =
        lambert.computeNormalizedScattering({{{0, 0, 1}}, {{1, 0, 0}}, {{0, 0, -1}}}, 301, {}, s, o);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 0.3183098861837907);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], -0.3183098861837907);
    // Another body, angle and observer direction leave the value unchanged: this law depends only
    // on the normal and the first direction.
    EXPECT_EQ(lambert.computeNormalizedScattering({{{0, 0, 1}}}, 499, ScalarQuantity<double, Radian>(1, Radian()),
                                                  s, s),
              std::vector<double>{0.3183098861837907});
    EXPECT_TRUE(lambert.computeNormalizedScattering({}, 301, {}, s, o).empty());

    ScatteringMinnaert minnaert;
    ConfigReader reader = readerOf({R"({"constantV": ["BODY{id}_MINNAERT_V", "V{id}"]})"});
    minnaert.loadConfig(reader);
    // For 301 the name BODY301_MINNAERT_V sorts before V301, so 0.5 is kept over 0.9. The
    // thirteen-digit name does not match and is skipped without an error.
    minnaert.loadConstants({{"BODY301_MINNAERT_V", {0.5}}, {"V301", {0.9}}, {"V499", {1}},
                            {"BODY1234567890123_MINNAERT_V", {2}}});
    EXPECT_EQ(minnaert.getMinnaertConstants(), (std::map<int, double>{{301, 0.5}, {499, 1}}));
    EXPECT_EQ(minnaert.computeNormalizedScattering({{{0, 0, 1}}}, 301, {}, s, s), std::vector<double>{1.0});
    // The law is mu0^v * mu^(v - 1), with mu0 and mu the cosines to s and o. Here mu0 = 0.8, mu =
    // 0.36 + 0.64 = 1 and v = 1, which gives 0.8.
    EXPECT_EQ(minnaert.computeNormalizedScattering({{{0, 0.6, 0.8}}}, 499, {}, s, o), std::vector<double>{0.8});
    // Facing away makes both cosines -1, and a negative base with the exponent 0.5 gives NaN,
    // where Lambert returns a negative number.
    EXPECT_TRUE(std::isnan(minnaert.computeNormalizedScattering({{{0, 0, -1}}}, 301, {}, s, s)[0]));
    EXPECT_TRUE(minnaert.computeNormalizedScattering({}, 301, {}, s, o).empty());
    EXPECT_EQ(errorOf([&] { minnaert.computeNormalizedScattering({}, 399, {}, s, o); }),
              "Scattering constant v for the Minnaert scattering model is not available");
    EXPECT_EQ(savedConfigOf(minnaert).getAnyValueAsString("constantV").find("V{id}") != std::string::npos, true);

    ScatteringMinnaert invalid;
    ConfigReader bad = readerOf({R"({"constantV": ["BODY{id}_(V"]})"});
    invalid.loadConfig(bad);
    // The malformed pattern goes unnoticed until there is a name to match, so loading an empty set
    // of constants succeeds.
    EXPECT_NO_THROW(invalid.loadConstants({}));
    EXPECT_THROW(invalid.loadConstants({{"A", {1}}}), std::regex_error);
    ScatteringMinnaert missing;
    ConfigReader empty = readerOf({"{}"});
    EXPECT_EQ(errorOf([&] { missing.loadConfig(empty); }), "ConfigReader::get(): missing key 'constantV'");
}

TEST(Scattering, CollectionChoosesPerBody)
{
    const auto engine = engineWith(R"({"constantsdouble": {}})");
    const auto& collection =
        dynamic_cast<const ScatteringCollection&>(*engine->getModel("Scattering-Collection").get());
    const VectorND<double, 3> s{{0, 0, 1}};
    const VectorND<double, 3> o{{0, 0.6, 0.8}};
    const std::vector<VectorND<double, 3>> normals{{{0, 0.6, 0.8}}};
    // 2000002: Minnaert with v = 0.7; 399 Lambert (the later entry); 301 the default Lambert.
    EXPECT_EQ(collection.computeNormalizedScattering(normals, 2000002, {}, s, o)[0], std::pow(0.8, 0.7) * std::pow(1.0, -0.3));
    EXPECT_EQ(collection.computeNormalizedScattering(normals, 399, {}, s, o)[0], 0.8 / 3.141592653589793);
    EXPECT_EQ(collection.computeNormalizedScattering(normals, 301, {}, s, o)[0], 0.8 / 3.141592653589793);
    // The saved form reflects the resolved choice per body, not the configured text: 399 no longer
    // appears under Minnaert, and the entry for 399 comes before that for 2000002.
    ConfigWriter writer;
    collection.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    std::istringstream back(text.str());
    Json::Value saved;
    back >> saved;
    EXPECT_EQ(saved["default"].asString(), "Scattering-Lambert");
    ASSERT_EQ(saved["list"].size(), 2u);
    EXPECT_EQ(saved["list"][0]["body"][0].asInt(), 399);
    EXPECT_EQ(saved["list"][0]["model"].asString(), "Scattering-Lambert");
    EXPECT_EQ(saved["list"][1]["body"][0].asInt(), 2000002);
    EXPECT_EQ(saved["list"][1]["model"].asString(), "Scattering-Minnaert");
    // The collection is the applied scattering model.
    const AppliedModel set(engine->getModels({"Scattering-Collection"}));
    // Comparing addresses proves that the applied set refers to the engine's own collection, not
    // to a copy or to one of the models it delegates to.
    EXPECT_EQ(&set.getSafeScattering(), static_cast<const Scattering*>(&collection));
}

TEST(Scattering, CollectionRefusals)
{
    const auto failure = [](const std::string& section) {
        return errorOf([&] {
            Ambrix engine;
            // Magnitude-Allen-1976 is loaded so that its refusal is due to its kind, not its
            // absence. Scattering-Minnaert is left out so that a proper scattering name can fail
            // as not loaded.
            engine.loadConfig(readerOf(R"({"data": {}, "Scattering-Lambert": {}, "Magnitude-Allen-1976": {},
                "Scattering-Collection": )" + section + "}"));
        });
    };
    EXPECT_EQ(failure(R"({"list": [], "default": "Magnitude-Allen-1976"})"),
              "'Magnitude-Allen-1976' should be a model Scattering-...");
    EXPECT_EQ(failure(R"({"list": [], "default": "Scattering-Minnaert"})"),
              "The model 'Scattering-Minnaert' is unknown or not loaded");
    EXPECT_EQ(failure(R"({"list": []})"), "ConfigReader::get(): missing key 'default'");
    EXPECT_EQ(failure(R"({"default": "Scattering-Lambert"})"), "ConfigReader::get(): missing key 'list'");
    // For a key missing inside a list entry, the message also names the enclosing array.
    EXPECT_EQ(failure(R"({"list": [{"body": [1]}], "default": "Scattering-Lambert"})"),
              "ConfigReader::get(): missing key 'model'-> in array: list");
}

} // namespace
} // namespace ambrix::test
