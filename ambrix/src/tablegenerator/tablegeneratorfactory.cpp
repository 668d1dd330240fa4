/*
 * Turns the type name of a request's output element into a new output object, which then reads its
 * own settings from the same element. Names and creators first meet in a temporary map; the
 * constructor walks the ordered vocabulary and checks in the names that have a creator, so the
 * vocabulary alone decides what is registered and in which order. Reading builds a factory,
 * creates the object and lets it load itself, while writing goes straight to the object without
 * the registry. A new type therefore needs the same spelling in two places: the vocabulary and the
 * creators.
 */
#include "tablegenerator/tablegeneratorfactory.h"

#include "base/fileutils.h"
#include "tablegenerator/calendardayquantities.h"
#include "tablegenerator/outputobserver.h"
#include "tablegenerator/outputrawtype.h"
#include "tablegenerator/output/onevaluetypes.h"
#include "tablegenerator/output/outputposobserver.h"
#include "tablegenerator/output/outputconstellation.h"
#include "tablegenerator/output/outputposreference.h"
#include "tablegenerator/output/outputelongation.h"
#include "tablegenerator/output/outputposresidual.h"
#include "tablegenerator/output/outputearthorientation.h"
#include "tablegenerator/output/outputcarrington.h"
#include "tablegenerator/output/outputtimescale.h"
#include "tablegenerator/output/outputosculatingelements.h"
#include "tablegenerator/output/outputheliacalriseset.h"
#include "tablegenerator/output/outputriseset.h"
#include "tablegenerator/output/outputrts.h"
#include "tablegenerator/output/outputtransit.h"
#include "tablegenerator/output/outputtwilightduration.h"
#include "tablegenerator/output/outputvisibility.h"
#include "tablegenerator/output/outputvisibilityphenomena.h"
#include "tablegenerator/output/outputmoonage.h"
#include "tablegenerator/output/outputmoonphase.h"
#include "tablegenerator/output/outputequinoxsolstice.h"
#include "tablegenerator/output/outputnode.h"
#include "tablegenerator/output/outputminmaxdistance.h"
#include "tablegenerator/output/outputminmaxlatitude.h"
#include "tablegenerator/output/outputminmaxequationoftime.h"
#include "tablegenerator/output/outputminelongation.h"
#include "tablegenerator/output/outputmaxelongation.h"
#include "tablegenerator/output/outputopposition.h"
#include "tablegenerator/output/outputquadrature.h"
#include "tablegenerator/output/outputstationary.h"
#include "tablegenerator/output/outputconjunction.h"
#include "tablegenerator/output/outputconjunctioneqplanet.h"
#include "tablegenerator/output/outputlistingssbodiesoccultation.h"
#include "tablegenerator/output/outputlistingstellarminelongation.h"
#include "tablegenerator/output/outputlistingstellaroccultation.h"
#include "tablegenerator/output/outputsatplanetphenomenaprediction.h"
#include "tablegenerator/output/outputsatmutualphenomenaprediction.h"
// Eclipse and occultation outputs.
#include "tablegenerator/output/outputlunareclipse.h"
#include "tablegenerator/output/outputoccultation.h"
#include "tablegenerator/output/outputsolareclipse.h"
#include "tablegenerator/output/outputvisibilitysolareclipse.h"

#include <array>
#include <stdexcept>
#include <type_traits>

namespace ambrix::tablegenerator {

namespace {

// The request vocabulary, in registration order.
constexpr std::array<const char*, 81> outputTypeNames = {
    "TimeTransformation",
    "TimeDifference",
    "DirectionOfElongation",
    "LunarEclipse",
    "Occultation",
    "ListingStellarOccultation",
    "ListingSSBodiesOccultation",
    "ListingStellarMinElongation",
    "SolarEclipse",
    "VisibilitySolarEclipse",
    "PosCartesian",
    "PosLonLatDist",
    "PosLonLat",
    "PosHaDec",
    "PosAzEl",
    "PosPlaneCartesian",
    "PosPlaneDistAz",
    "PosDiffDeltaLonLat",
    "OsculatingElements",
    "Constellation",
    "PosResidual",
    "SubObserverPointPlanetocentric",
    "SubObserverPointCelestiodetic",
    "SubObserverPointPlanetographic",
    "SubSolarPointPlanetocentric",
    "SubSolarPointCelestiodetic",
    "SubSolarPointPlanetographic",
    "AngularDiameter",
    "AngularRadius",
    "AngularDistanceFromCenterToTerminator",
    "AngularDistanceFromTerminatorToDarkLimb",
    "EarthRotationAngle",
    "Elongation",
    "EquationOfTheEquinoxes",
    "EquationOfTheOrigins",
    "EquationOfTime",
    "EquatorialHorizontalParallax",
    "Magnitude",
    "GreenwichApparentSiderealTime",
    "GreenwichMeanSiderealTime",
    "IlluminatedFraction",
    "AirMass",
    "LightTime",
    "LocalApparentSiderealTime",
    "MoonAge",
    "NutationAngle",
    "Phase",
    "NorthPolePositionAngle",
    "ParallacticAngle",
    "PlanetocentricOrbitalLongitudeOfSun",
    "DefectIlluminationPositionAngle",
    "SubSolarPointPositionAngle",
    "UpperTransit",
    "LowerTransit",
    "RiseSet",
    "HeliacalRiseSet",
    "RiseTransitSet",
    "TwilightDuration",
    "CIPXYs",
    "DayOfWeek",
    "DayOfYear",
    "JulianDayInteger",
    "ZenithDistance",
    "Visibility",
    "Conjunction",
    "ConjunctionEqPlanet",
    "EquinoxSolstice",
    "MaxElongation",
    "MinElongation",
    "MinMaxDistance",
    "MinMaxLatitude",
    "MinMaxEquationOfTime",
    "MoonPhase",
    "Node",
    "Opposition",
    "Quadrature",
    "Stationary",
    "SatPhenomenaPrediction",
    "SatMutualPhenomenaPrediction",
    "SolarSynodicRotationCarrington",
    "VisibilityPhenomena",
};

// Gives computeJulianDayInteger the element type that OutputRawType<long> is made with below: the
// engine function returns int values, and a pointer to a function returning std::vector<int> does
// not convert to one returning std::vector<long>.
std::vector<long> computeJulianDayIntegerLong(Ambrix& engine, const std::vector<JulianDay<double, TT>>& dates,
                                              const AppliedModel& models)
{
    // The int vector has to be a named object, since the range constructor below takes begin and
    // end from the same container. It widens element by element, so count and order stay those of
    // the engine's result, and an empty result stays empty.
    const std::vector<int> days = computeJulianDayInteger(engine, dates, models);
    return std::vector<long>(days.begin(), days.end());
}

// The creators of the outputs this version has.
std::map<std::string, TableGeneratorFactory::Creator> availableCreators()
{
    // The map sorts by name, so the order of the calls below has no effect on the order of the
    // registry. A name given twice to emplace keeps its first creator without any message, so
    // replacing a creator means editing its entry, not adding a second one further down.
    std::map<std::string, TableGeneratorFactory::Creator> creators;
    // These types share one class template and differ by constructor arguments: the query
    // function, the texts and the element type. They are written out because add, below, can only
    // make classes without arguments. The template argument has to agree with the element type of
    // the function's result, int here.
    creators.emplace("DayOfWeek", [] {
        return std::shared_ptr<OutputBase>(
            std::make_shared<OutputRawType<int>>(&computeDayOfWeek, "DayOfWeek", " %1dN", "DayOfWeek"));
    });
    creators.emplace("DayOfYear", [] {
        return std::shared_ptr<OutputBase>(
            std::make_shared<OutputRawType<int>>(&computeDayOfYear, "DayOfYear", " %3dN", "DayOfYear"));
    });
    // Uses the long wrapper instead of the engine query itself. Its second argument is the shorter
    // "JD", where the two creators above repeat the type name; the key and the last argument still
    // carry the full "JulianDayInteger".
    creators.emplace("JulianDayInteger", [] {
        return std::shared_ptr<OutputBase>(
            std::make_shared<OutputRawType<long>>(&computeJulianDayIntegerLong, "JD", " %8dN", "JulianDayInteger"));
    });
    // The std::type_identity argument carries no data; it exists to let the compiler deduce T,
    // because a lambda's template parameter is awkward to name in a call. The class must have a
    // default constructor and derive from OutputBase.
    const auto add = [&creators]<class T>(const char* name, std::type_identity<T>) {
        // The stored lambda captures nothing, as T is part of its type, so it stays usable after
        // this function has returned. Only add itself holds a reference to the local map, and it
        // is not kept.
        creators.emplace(name, [] { return std::shared_ptr<OutputBase>(std::make_shared<T>()); });
    };
    add("PosCartesian", std::type_identity<OutputPosCartesian>{});
    add("PosLonLatDist", std::type_identity<OutputPosLonLatDist>{});
    add("PosLonLat", std::type_identity<OutputPosLonLat>{});
    add("PosHaDec", std::type_identity<OutputPosHaDec>{});
    add("PosAzEl", std::type_identity<OutputPosAzEl>{});
    add("Constellation", std::type_identity<OutputConstellation>{});
    add("PosPlaneCartesian", std::type_identity<OutputPosPlaneCartesian>{});
    add("PosPlaneDistAz", std::type_identity<OutputPosPlaneDistAz>{});
    add("PosDiffDeltaLonLat", std::type_identity<OutputPosDiffDeltaLonLat>{});
    add("Elongation", std::type_identity<OutputElongation>{});
    // The text is what requests contain and must match the vocabulary letter for letter; the class
    // may be called otherwise, as here, where "DirectionOfElongation" makes an
    // OutputDirectionElongation.
    add("DirectionOfElongation", std::type_identity<OutputDirectionElongation>{});
    add("PosResidual", std::type_identity<OutputPosResidual>{});
    // Earth orientation, Carrington rotations, time scales, osculating elements.
    add("CIPXYs", std::type_identity<OutputCIPXYs>{});
    add("NutationAngle", std::type_identity<OutputNutationAngle>{});
    add("SolarSynodicRotationCarrington", std::type_identity<OutputSolarSynodicRotationCarrington>{});
    add("TimeTransformation", std::type_identity<OutputTimeTransformation>{});
    add("TimeDifference", std::type_identity<OutputTimeDifference>{});
    add("OsculatingElements", std::type_identity<OutputOsculatingElements>{});
    // Rise, set, transit, twilight and visibility events.
    add("RiseSet", std::type_identity<OutputRiseSet>{});
    add("RiseTransitSet", std::type_identity<OutputRTS>{});
    // One class serves both transits, and the enumerator passed here picks which, so these two
    // cannot go through add. The enumerator, the key and the text have to be changed together: a
    // mismatch would still compile.
    creators.emplace("UpperTransit", [] {
        return std::shared_ptr<OutputBase>(
            std::make_shared<OutputTransit>(TransitPhenomena::UpperTransit, "UpperTransit-Elevation"));
    });
    creators.emplace("LowerTransit", [] {
        return std::shared_ptr<OutputBase>(
            std::make_shared<OutputTransit>(TransitPhenomena::LowerTransit, "LowerTransit-Elevation"));
    });
    add("TwilightDuration", std::type_identity<OutputTwilightDuration>{});
    add("VisibilityPhenomena", std::type_identity<OutputVisibilityPhenomena>{});
    // Moon phases and age, seasons, nodes, extrema, elongations and longitude phenomena.
    add("MoonAge", std::type_identity<OutputMoonAge>{});
    add("MoonPhase", std::type_identity<OutputMoonPhase>{});
    add("EquinoxSolstice", std::type_identity<OutputEquinoxSolstice>{});
    add("Node", std::type_identity<OutputNode>{});
    add("MinMaxDistance", std::type_identity<OutputMinMaxDistance>{});
    add("MinMaxLatitude", std::type_identity<OutputMinMaxLatitude>{});
    add("MinMaxEquationOfTime", std::type_identity<OutputMinMaxEquationOfTime>{});
    add("MinElongation", std::type_identity<OutputMinElongation>{});
    add("MaxElongation", std::type_identity<OutputMaxElongation>{});
    add("Opposition", std::type_identity<OutputOpposition>{});
    add("Quadrature", std::type_identity<OutputQuadrature>{});
    add("Stationary", std::type_identity<OutputStationary>{});
    add("Conjunction", std::type_identity<OutputConjunction>{});
    add("ConjunctionEqPlanet", std::type_identity<OutputConjunctionEqPlanet>{});
    add("SatPhenomenaPrediction", std::type_identity<OutputSatPlanetPhenomenaPrediction>{});
    // Lookup is by whole name, so "Visibility", "VisibilityPhenomena" and "VisibilitySolarEclipse"
    // are three unrelated entries although they begin alike.
    add("Visibility", std::type_identity<OutputVisibility>{});
    add("HeliacalRiseSet", std::type_identity<OutputHeliacalRiseSet>{});
    // Catalogue-wide listings of occultations and close approaches.
    add("ListingStellarOccultation", std::type_identity<OutputListingStellarOccultation>{});
    add("ListingSSBodiesOccultation", std::type_identity<OutputListingSSBodiesOccultation>{});
    add("ListingStellarMinElongation", std::type_identity<OutputListingStellarMinElongation>{});
    // Mutual events of natural satellites.
    add("SatMutualPhenomenaPrediction", std::type_identity<OutputSatMutualPhenomenaPrediction>{});
    // Eclipses and occultations.
    add("LunarEclipse", std::type_identity<OutputLunarEclipse>{});
    add("Occultation", std::type_identity<OutputOccultation>{});
    add("SolarEclipse", std::type_identity<OutputSolarEclipse>{});
    add("VisibilitySolarEclipse", std::type_identity<OutputVisibilitySolarEclipse>{});
    // The sub-point types and the types made of a generic class and one engine query.
    addOneValueCreators(creators);
    return creators;
}

} // namespace

// Registers by walking the vocabulary, not the map: walking the map would list "AirMass" before
// "TimeTransformation" in the unknown-type message.
TableGeneratorFactory::TableGeneratorFactory()
{
    // Lives only during construction, as checkIn copies each creator it is given. A creator whose
    // name is not in the vocabulary is never looked up here, so create would reject that name.
    const std::map<std::string, Creator> available = availableCreators();
    // Every name has its creator; a name without one would be left out of
    // the registry and of the unknown-type message.
    for (const char* name : outputTypeNames) {
        // A missing creator gives no error at this point; it shows only when a request uses the
        // name and create throws.
        const auto found = available.find(name);
        if (found != available.end())
            checkIn(name, found->second);
    }
}

// Keeps the two members in step: the vector holds the order for messages and getNames, the map
// serves the lookup.
void TableGeneratorFactory::checkIn(const std::string& name, const Creator& creator)
{
    // The vector has no test for duplicates, unlike the map. Checking in "Node" a second time
    // lists it twice, while create("Node") goes on using the first creator.
    names_.push_back(name);
    creators_.emplace(name, creator);
}

std::shared_ptr<OutputBase> TableGeneratorFactory::create(const std::string& name) const
{
    // Uses find because operator[] is not available on a const map, and would otherwise insert an
    // empty creator for an unknown name. The comparison is exact, so "moonphase" is refused
    // although "MoonPhase" exists.
    const auto found = creators_.find(name);
    if (found == creators_.end())
        throw std::runtime_error("Unknown type :'" + name + "'. Possible values are :" +
                                 buildStringFromVectorString(names_));
    // Runs the creator at each call, so two outputs of the same type in one request are separate
    // objects with separate settings.
    return found->second();
}

// Works in two stages because the class is unknown until the type is read: the name selects the
// object, then the object reads its remaining settings from the same reader.
ConfigReader& operator>>(ConfigReader& reader, std::shared_ptr<OutputBase>& output)
{
    // The registry is rebuilt for each output read: a request with ten outputs fills the maps ten
    // times.
    const TableGeneratorFactory factory;
    std::string type;
    reader.get("type", type);
    std::shared_ptr<OutputBase> created = factory.create(type);
    // Assigned before the settings are read. An unknown type throws earlier and leaves the
    // caller's pointer as it was; an exception from loadConfig leaves it on the new object, whose
    // settings are then incomplete.
    output = created;
    created->loadConfig(reader);
    return reader;
}

// The pointer is dereferenced without a test, so it must not be null. Nothing is written here
// besides what saveConfig writes, so the "type" that reading needs has to come from there.
ConfigWriter& operator<<(ConfigWriter& writer, const std::shared_ptr<OutputBase>& output)
{
    output->saveConfig(writer);
    return writer;
}

} // namespace ambrix::tablegenerator
