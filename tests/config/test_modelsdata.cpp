// The built-in model library against the catalogue of models, default sections
// and preload lists written out here independently of the library's own texts.
#include "config/modelsdata.h"

#include "confighelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// Holds a hand-written table of models and compares the built-in library with it. Each row gives
// the version in which a model first appears, and a version is expected to hold its own models
// plus those of the earlier ones. The version table adds the total count and the preload list, and
// its order has to match the numbers used in the rows. getModelsConfig gives a map from version
// name to a pair of readers, the first for model sections and the second for the preload document.
// Further tests read typed values, check that two maps are independent, and look at the raw texts.
struct LibraryModel {
    const char* name;
    int introduced; // first version holding the model: 0 "2019.0" ... 3 "2022.0"
    const char* section;
};

// Every model of the library with the version that introduced it and its
// default section.
const LibraryModel libraryModels[] = {
    {"Aberration-LightTime-Newton", 0, R"({"maxIteration": 4, "tolerance": 1E-20})"},
    {"Aberration-ProperDirection-Relativity1", 0, "{}"},
    {"Aberration-LightDeflection-Relativity1", 0, "{}"},
    {"TimeScale-GeocentricTTmTDB-Zero", 0, "{}"},
    {"TimeScale-GeocentricTTmTDB-SOFA", 0, "{}"},
    {"TimeScale-GeocentricTTmTDB-Tabulixprovider", 0, "{}"},
    {"TimeScale-TAImUTC-SOFA", 0, "{}"},
    {"TimeScale-UT1mTT-noUT1mUTC", 0, "{}"},
    {"TimeScale-UT1mTT-EOPUT1mUTC", 0, "{}"},
    {"TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm", 0, "{}"},
    {"OrientationBody-Earth-IAU2000A", 0, R"({"celestialPoleOffset": false, "polarMotion": false})"},
    {"OrientationBody-Earth-IAU2000B", 0, R"({"celestialPoleOffset": false, "polarMotion": false})"},
    {"OrientationBody-Earth-IAU2006A", 0, R"({"celestialPoleOffset": false, "polarMotion": false})"},
    {"OrientationBody-Tabulixprovider", 0, "{}"},
    {"OrientationBody-Collection", 0,
     R"({"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
         "default": "OrientationBody-Tabulixprovider"})"},
    {"Magnitude-AstronomicalAlmanac-2013", 0, "{}"},
    {"Magnitude-Mallama-2018", 0, "{}"},
    {"Magnitude-Tabulixprovider", 0,
     R"({"equationH": ["BODY{id}_MAG_H"], "equationMeanOpposition": ["BODY{id}_MAG_MO"],
         "equationSumTerms": ["BODY{id}_MAG_COMET_M1"], "equationHG": ["BODY{id}_MAG_HG"]})"},
    {"Magnitude-Allen-1976", 0, "{}"},
    {"Magnitude-Liu-2023", 0, "{}"},
    {"Refraction-Radau", 0, R"({"maxIteration": 10, "tolerance": 1E0})"},
    {"EquationOfTime-Hughes1989", 0, "{}"},
    {"Transit-SearchZero", 0, "{}"},
    {"RiseSet-SearchZero", 0, "{}"},
    {"SubObserverPoint-Surface", 0, R"({"maxIteration": 3, "tolerance": 1E-20})"},
    {"SubObserverPoint-Center", 0, "{}"},
    {"SubSolarPoint-Center", 0, "{}"},
    {"SolarEclipse-VRTA2021-CenterOfMass", 0, "{}"},
    {"Occultation-VRTA2021-CenterOfMass", 0, "{}"},
    {"Scattering-Lambert", 0, "{}"},
    {"Scattering-Minnaert", 0, R"({"constantV": ["BODY{id}_MINNAERT_V"]})"},
    {"Scattering-Collection", 0, R"({"list": [], "default": "Scattering-Lambert"})"},
    {"Transit-Recurrence", 1, "{}"},
    {"RiseSet-Cache", 1, "{}"},
    {"AirMass-Pickering2002", 2, "{}"},
    {"Refraction-Nautical", 2, R"({"maxIteration": 10, "tolerance": 1E0})"},
    {"Refraction-Bennett-G", 2, R"({"maxIteration": 10, "tolerance": 1E0})"},
    {"Refraction-Hohenkerk-1985", 2,
     R"({"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25,
         "relativeHumidity": 0.8, "waveLength": 100, "tropopauseHeight": 11,
         "negligibleRefractionHeight": 80, "temperatureLapseRateKelvinPerKm": 6.5,
         "exponentOfTemperature": 18.36})"},
    {"Refraction-VRTA2021-Analytic", 2,
     R"({"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25})"},
    {"Refraction-VRTA2021-Numerical", 2,
     R"({"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25,
         "relativeHumidity": 0.8, "waveLength": 100, "integrator": "Dopri8"})"},
    {"Refraction-SOFA", 2,
     R"({"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25,
         "relativeHumidity": 0.8, "waveLength": 100})"},
    {"RiseSet-FixedSize", 2, R"({"apparentRadii": {}})"},
    {"SolarEclipse-VRTA2021-CenterOfFigure", 3, R"({"COMCOFMoonVectorName": "BODY301_VECTOR_COM_COF"})"},
    {"Occultation-VRTA2021-CenterOfFigure", 3, R"({"COMCOFMoonVectorName": "BODY301_VECTOR_COM_COF"})"},
    {"Visibility-Belokrylov2011", 3, R"({"extinctionCoefficient": 0.25})"},
    {"Visibility-FixedArcusVisionis", 3,
     R"({"arcusVisionis": {}, "default": 8, "minimalElevation": 0, "minimalElongation": 0})"},
    {"Visibility-Time", 3, R"({"accuracy": 1, "delayCriterion": {}, "default": 15})"},
    {"Visibility-Elongation", 3, R"({"elongationCriterion": {}, "default": 10, "minimalElevation": 0})"},
    {"Visibility-MagnitudeArcusVisionis", 3, R"({"arcusVisionis": [-2.47, -1.23], "minimalElevation": 0})"},
    {"HeliacalRiseSet-Gadre2008", 3, "{}"},
    {"Visibility-Schaefer1993", 3, R"({"relativeHumidity": 0.5, "bCity": 0})"},
};

// What is expected of one version as a whole. The count is written out and not derived from the
// model table, so a row forgotten there is noticed even if the library lacks the same model.
struct LibraryVersion {
    const char* name;
    std::size_t modelCount;
    std::vector<std::string> preload;
};

// The position in this array is the number used in LibraryModel::introduced, so a new version goes
// at the end. The counts are cumulative: 32 models at first, then 32 + 2 = 34, 34 + 8 = 42 and 42
// + 9 = 51.
const LibraryVersion libraryVersions[] = {
    {"2019.0", 32, {"Transit-SearchZero", "RiseSet-SearchZero", "SubObserverPoint-Center", "SubSolarPoint-Center"}},
    {"2020.0", 34, {"SolarEclipse-VRTA2021-CenterOfMass", "Occultation-VRTA2021-CenterOfMass"}},
    {"2021.0", 42, {"SolarEclipse-VRTA2021-CenterOfMass", "Occultation-VRTA2021-CenterOfMass"}},
    {"2022.0", 51, {}},
};

TEST(ModelLibrary, VersionsHoldExactlyTheirModelsSectionsAndPreloadLists)
{
    const auto library = getModelsConfig();
    std::vector<std::string> keys;
    for (const auto& entry : library)
        keys.push_back(entry.first);
    // The map iterates in key order, so this also rules out an additional version.
    EXPECT_EQ(keys, (std::vector<std::string>{"2019.0", "2020.0", "2021.0", "2022.0"}));

    // The bound and the list of names above both have to grow with libraryVersions.
    for (int v = 0; v < 4; ++v) {
        const LibraryVersion& version = libraryVersions[v];
        SCOPED_TRACE(version.name);
        const auto found = library.find(version.name);
        // Fatal on purpose: the iterator is dereferenced on the next lines.
        ASSERT_NE(found, library.end());
        const ConfigReader& models = std::get<0>(found->second);
        const ConfigReader& preload = std::get<1>(found->second);

        std::vector<std::string> expectedNames;
        for (const LibraryModel& model : libraryModels) {
            // Skips models that arrive later. For v = 1 the rows marked 0 and 1 stay, which makes
            // 34 names; a model is never expected to drop out of a later version.
            if (model.introduced > v)
                continue;
            expectedNames.push_back(model.name);
            ASSERT_TRUE(models.contains(std::string(model.name))) << model.name;
            // Both sides are compared as styled text, so spacing and member order in the table do
            // not matter. The kind of number does: 1E0 is parsed as a real and prints as 1.0,
            // which would not match a plain 1.
            EXPECT_EQ(models.getAnyValueAsString(model.name), jsonOf(model.section).toStyledString())
                << model.name;
        }
        std::vector<std::string> names = models.getKeyNames();
        // The table is grouped by version and the reader has an order of its own, so both lists
        // are sorted before they are compared.
        std::sort(names.begin(), names.end());
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(names.size(), version.modelCount);
        // Equality of the full lists also catches a model the library has and the table lacks,
        // which the loop above cannot see.
        EXPECT_EQ(names, expectedNames);

        std::vector<std::string> preloadList;
        preload.get("preload", preloadList);
        EXPECT_EQ(preloadList, version.preload);
        // The key is there even for "2022.0", whose list is empty, and nothing else may stand
        // beside it.
        EXPECT_EQ(preload.getKeyNames(), std::vector<std::string>{"preload"});
    }
}

// Reads defaults the way a model would, as typed values through nested readers, where the test
// above compares text. The three models read in the loop belong to the first version and so must
// be found in all four.
TEST(ModelLibrary, TypedReadsOfDefaults)
{
    auto library = getModelsConfig();
    for (auto& [name, readers] : library) {
        double tolerance = 0;
        std::get<0>(readers).getConfigReader("Refraction-Radau").get("tolerance", tolerance);
        EXPECT_EQ(tolerance, 1.0) << name;
        std::vector<int> bodies;
        // Goes down one level at a time: the model's section, its "list", then element 0, whose
        // "body" array [399] is read into integers.
        std::get<0>(readers).getConfigReader("OrientationBody-Collection").getConfigReader("list")[0u].get("body",
                                                                                                           bodies);
        EXPECT_EQ(bodies, std::vector<int>{399}) << name;
        int maxIteration = 0;
        std::get<0>(readers).getConfigReader("Aberration-LightTime-Newton").get("maxIteration", maxIteration);
        EXPECT_EQ(maxIteration, 4);
    }
    std::string integrator;
    std::get<0>(library.at("2021.0")).getConfigReader("Refraction-VRTA2021-Numerical").get("integrator", integrator);
    EXPECT_EQ(integrator, "Dopri8");
    // This model enters with "2021.0", so the version just before must not know it.
    EXPECT_FALSE(std::get<0>(library.at("2020.0")).contains(std::string("Refraction-SOFA")));
    // The two models that live outside every version.
    for (const auto& [name, readers] : library) {
        EXPECT_FALSE(std::get<0>(readers).contains(std::string("TimeScale-UT1mTT-FixedDifference"))) << name;
        EXPECT_FALSE(std::get<0>(readers).contains(std::string("TimeScale-TimeZone-IANA"))) << name;
    }
}

// Callers may change the map they receive, so a second call must not share readers with the first.
TEST(ModelLibrary, EveryCallGivesAnIndependentMap)
{
    auto first = getModelsConfig();
    const auto second = getModelsConfig();
    std::istringstream extra(R"({"Refraction-Radau": {"tolerance": 5}})");
    // Puts another layer on one reader of the first map; its tolerance of 5 takes precedence there
    // over the built-in 1E0.
    extra >> std::get<0>(first.at("2019.0"));
    double tolerance = 0;
    std::get<0>(second.at("2019.0")).getConfigReader("Refraction-Radau").get("tolerance", tolerance);
    EXPECT_EQ(tolerance, 1.0);
    // The changed map is read as well, to show that the extra layer did take effect and that the
    // 1.0 above is not the result of an ignored change.
    std::get<0>(first.at("2019.0")).getConfigReader("Refraction-Radau").get("tolerance", tolerance);
    EXPECT_EQ(tolerance, 5.0);
}

TEST(ModelLibrary, DataListsHaveOneEntryPerVersionAndPreloadDocumentsCarryTheirComment)
{
    // The three lists run in parallel, one entry per version, so a version added to one of them
    // has to be added to the others.
    const auto [versions, models, preloads] = getModelsData();
    EXPECT_EQ(versions.size(), 4u);
    EXPECT_EQ(models.size(), 4u);
    EXPECT_EQ(preloads.size(), 4u);
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the text begins with a comment.
    for (const std::string& preload : preloads)
        EXPECT_EQ(preload.rfind("//", 0), 0u);
}

} // namespace
} // namespace ambrix::test
