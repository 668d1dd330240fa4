/*
 * Assembles the built-in model library from constant text and parses it into readers. The model
 * sections are kept in one fragment per version; modelsDocument joins the fragments up to a
 * version into one JSON object, and preloadDocument wraps a list of quoted names. getModelsData
 * returns the results as parallel lists, which getModelsConfig matches by index and parses into a
 * map keyed by version.
 */
#include "config/modelsdata.h"

#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

// Every version holds the sections of the earlier versions unchanged; each
// document is therefore the opening group followed by the groups introduced up
// to its version.

const char* const models2019 = R"(
  "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
  "Aberration-ProperDirection-Relativity1": {},
  "Aberration-LightDeflection-Relativity1": {},
  "TimeScale-GeocentricTTmTDB-Zero": {},
  "TimeScale-GeocentricTTmTDB-SOFA": {},
  "TimeScale-GeocentricTTmTDB-Tabulixprovider": {},
  "TimeScale-TAImUTC-SOFA": {},
  "TimeScale-UT1mTT-noUT1mUTC": {},
  "TimeScale-UT1mTT-EOPUT1mUTC": {},
  "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
  "OrientationBody-Earth-IAU2000A": {"celestialPoleOffset": false, "polarMotion": false},
  "OrientationBody-Earth-IAU2000B": {"celestialPoleOffset": false, "polarMotion": false},
  "OrientationBody-Earth-IAU2006A": {"celestialPoleOffset": false, "polarMotion": false},
  "OrientationBody-Tabulixprovider": {},
  "OrientationBody-Collection": {
    "list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
    "default": "OrientationBody-Tabulixprovider"
  },
  "Magnitude-AstronomicalAlmanac-2013": {},
  "Magnitude-Mallama-2018": {},
  "Magnitude-Tabulixprovider": {
    "equationH": ["BODY{id}_MAG_H"],
    "equationMeanOpposition": ["BODY{id}_MAG_MO"],
    "equationSumTerms": ["BODY{id}_MAG_COMET_M1"],
    "equationHG": ["BODY{id}_MAG_HG"]
  },
  "Magnitude-Allen-1976": {},
  "Magnitude-Liu-2023": {},
  "Refraction-Radau": {"maxIteration": 10, "tolerance": 1E0},
  "EquationOfTime-Hughes1989": {},
  //models for backward compatibility
  "Transit-SearchZero": {},
  "RiseSet-SearchZero": {},
  "SubObserverPoint-Surface": {"maxIteration": 3, "tolerance": 1E-20},
  "SubObserverPoint-Center": {},
  "SubSolarPoint-Center": {},
  "SolarEclipse-VRTA2021-CenterOfMass": {},
  "Occultation-VRTA2021-CenterOfMass": {},
  "Scattering-Lambert": {},
  "Scattering-Minnaert": {"constantV": ["BODY{id}_MINNAERT_V"]},
  "Scattering-Collection": {"list": [], "default": "Scattering-Lambert"})";

// The leading comma continues the object left open by models2019, whose last section ends without
// one. This fragment can therefore not come first, and it too ends without a comma, so that
// another fragment or the closing brace can follow.
const char* const models2020 = R"(,
  // introduced models in 2020.0
  "Transit-Recurrence": {},
  "RiseSet-Cache": {})";

// The // line is part of the JSON text, and its line break ends the remark; without the break the
// parser would skip the section behind it.
const char* const models2021 = R"(,
  // introduced models in 2021.0,
  "AirMass-Pickering2002": {},
  "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1E0},
  "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1E0},
  "Refraction-Hohenkerk-1985": {
    "maxIteration": 10, "tolerance": 1E0,
    "temperature": 15, "pressure": 1013.25, "relativeHumidity": 0.8, "waveLength": 100,
    "tropopauseHeight": 11, "negligibleRefractionHeight": 80,
    "temperatureLapseRateKelvinPerKm": 6.5, "exponentOfTemperature": 18.36
  },
  "Refraction-VRTA2021-Analytic": {"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25},
  "Refraction-VRTA2021-Numerical": {
    "maxIteration": 10, "tolerance": 1E0,
    "temperature": 15, "pressure": 1013.25, "relativeHumidity": 0.8, "waveLength": 100,
    "integrator": "Dopri8"
  },
  "Refraction-SOFA": {
    "maxIteration": 10, "tolerance": 1E0,
    "temperature": 15, "pressure": 1013.25, "relativeHumidity": 0.8, "waveLength": 100
  },
  "RiseSet-FixedSize": {"apparentRadii": {}})";

const char* const models2022 = R"(,
  // introduced models in 2022.0
  "SolarEclipse-VRTA2021-CenterOfFigure": {"COMCOFMoonVectorName": "BODY301_VECTOR_COM_COF"},
  "Occultation-VRTA2021-CenterOfFigure": {"COMCOFMoonVectorName": "BODY301_VECTOR_COM_COF"},
  "Visibility-Belokrylov2011": {"extinctionCoefficient": 0.25},
  "Visibility-FixedArcusVisionis": {"arcusVisionis": {}, "default": 8, "minimalElevation": 0, "minimalElongation": 0},
  "Visibility-Time": {"accuracy": 1, "delayCriterion": {}, "default": 15},
  "Visibility-Elongation": {"elongationCriterion": {}, "default": 10, "minimalElevation": 0},
  "Visibility-MagnitudeArcusVisionis": {"arcusVisionis": [-2.47, -1.23], "minimalElevation": 0},
  "HeliacalRiseSet-Gadre2008": {},
  "Visibility-Schaefer1993": {"relativeHumidity": 0.5, "bCity": 0})";

// The final line break keeps the brace that preloadDocument adds out of the // remark.
const char* const preloadComment = "// The models listed below are preloaded, because the algorithm\n"
                                   "// is always defined in this version.\n";

// Adds the outer braces the fragments lack and joins them in the order given, without checking
// separators. With {models2019, models2020} the comma opening models2020 follows
// "Scattering-Collection", and the closing brace follows "RiseSet-Cache".
std::string modelsDocument(std::initializer_list<const char*> groups)
{
    std::string document = "{";
    for (const char* group : groups)
        document += group;
    document += "\n}\n";
    return document;
}

// list goes between the brackets unchanged, so the caller supplies quotes and commas: "A", "B"
// gives {"preload": ["A", "B"]}.
std::string preloadDocument(const char* list)
{
    return std::string(preloadComment) + "{\"preload\": [" + list + "]}\n";
}

} // namespace

std::tuple<std::vector<std::string>, std::vector<std::string>, std::vector<std::string>> getModelsData()
{
    // Position ties a version to its texts: index 1 is "2020.0", the document of two fragments and
    // the second preload list. A new version needs an entry at the same place in all three lists.
    std::vector<std::string> versions{"2019.0", "2020.0", "2021.0", "2022.0"};
    std::vector<std::string> models{
        modelsDocument({models2019}),
        modelsDocument({models2019, models2020}),
        modelsDocument({models2019, models2020, models2021}),
        modelsDocument({models2019, models2020, models2021, models2022}),
    };
    // The names listed are all sections of models2019, so they exist in every version's document.
    // Unlike the models, a preload list does not build on the one before it.
    std::vector<std::string> preloads{
        preloadDocument(R"("Transit-SearchZero", "RiseSet-SearchZero", "SubObserverPoint-Center", "SubSolarPoint-Center")"),
        preloadDocument(R"("SolarEclipse-VRTA2021-CenterOfMass", "Occultation-VRTA2021-CenterOfMass")"),
        preloadDocument(R"("SolarEclipse-VRTA2021-CenterOfMass", "Occultation-VRTA2021-CenterOfMass")"),
        preloadDocument(""),
    };
    return {std::move(versions), std::move(models), std::move(preloads)};
}

std::map<std::string, std::tuple<ConfigReader, ConfigReader>> getModelsConfig()
{
    const auto [versions, models, preloads] = getModelsData();
    // The loop indexes models and preloads by the positions of versions, so a shorter list would
    // be read past its end.
    if (versions.size() != models.size() || versions.size() != preloads.size())
        throw std::runtime_error("map of ( keys / models Config ) fails to be generated: the lists "
                                 "MODELS, FILESMODELS and FILESPRELOAD doesn't have the same number of elements");
    std::map<std::string, std::tuple<ConfigReader, ConfigReader>> library;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        // Both readers are created anew in each pass, so no layer carries over from one version to
        // the next.
        ConfigReader modelsReader;
        std::istringstream modelsStream(models[i]);
        modelsStream >> modelsReader;
        ConfigReader preloadReader;
        std::istringstream preloadStream(preloads[i]);
        preloadStream >> preloadReader;
        // emplace leaves an existing entry untouched: a version name listed twice would keep its
        // first pair.
        library.emplace(versions[i], std::make_tuple(std::move(modelsReader), std::move(preloadReader)));
    }
    return library;
}

} // namespace ambrix
