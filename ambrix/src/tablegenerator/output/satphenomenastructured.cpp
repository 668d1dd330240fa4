/*
 * Builds the structured object of one satellite event, used for both planet and mutual phenomena,
 * and supplies the units its values are expressed in. Angles arrive in radians, are wrapped with
 * that unit by a local helper and handed to the output, which looks up the unit by key. Plain
 * numbers take their format straight from the output's format map, so that map must be loaded
 * before an event is written.
 */
#include "tablegenerator/output/satphenomenastructured.h"

#include "astro/satmutual/satmutualphenomenarecords.h"
#include "format/formatstructureddata.h"
#include "phenomena/satplanetphenomena.h"

#include <utility>

namespace ambrix::tablegenerator {

namespace {

// The number is stored as the first alternative of the angle's variant and tagged as radians; no
// conversion takes place here.
Angle<double> radians(double value)
{
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Rad));
}

} // namespace

const std::map<std::string, std::string>& satPhenomenaMapUnit()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<std::string, std::string> map{
        {"type", "String"},
        {"subType", "String"},
        {"eclipsedBody", "Integer"},
        {"eclipsingBody", "Integer"},
        {"duration", "Minute"},
        {"impactFactor", "Scalar"},
        {"date", "YMDhms"},
        {"S", "Arcsec"},
        {"positionAngle", "Deg360"},
        {"distanceLimbRadiusPlanet", "Scalar"},
        {"distanceLimbAngle", "Arcsec"},
        {"combinedMagnitude", "Scalar"},
        {"deltaCombinedMagnitude", "Scalar"},
        {"dropNormalizedFlux", "Scalar"},
        {"countLocalGreatest", "Scalar"},
    };
    return map;
}

// The body is defined in this source file, so another event type needs its own explicit
// instantiation at the end of the file to link. An event type must offer the members read here,
// with its plane position and limb angle in radians.
template <class Event>
ConfigWriter satPhenomenonEventJson(const OutputBase& output, const FormatStructuredTextJsonOptions& options,
                                    const Event& event, Ambrix& engine, const AppliedModel& models)
{
    // The at() lookups below throw std::out_of_range if a key is absent, which is why a replaced
    // map has to name the existing keys.
    const std::map<std::string, std::string>& formats = output.getMapFormat();
    ConfigWriter object;
    output.generateJsonDate(object, options, "date", "date", event.date, engine, models);
    output.generateJsonAngle(object, options, "S", "S", radians(event.planePosition.template cvalue<0>()));
    output.generateJsonAngle(object, options, "positionAngle", "positionAngle",
                             radians(event.planePosition.template cvalue<1>()));
    // This value has no angle to convert, so its format is applied directly.
    FormatStructuredData::set(object, options, "combinedMagnitude", formats.at("combinedMagnitude").c_str(),
                              event.combinedMagnitude);
    object.set("visibility", event.visibility);
    ConfigWriter limb;
    FormatStructuredData::set(limb, options, "radiusPlanet", formats.at("distanceLimbRadiusPlanet").c_str(),
                              event.distanceLimbRadiusPlanet);
    // The two names differ on purpose: the first is the key of the unit, the second the name
    // written in the object.
    output.generateJsonAngle(limb, options, "distanceLimbAngle", "angle", radians(event.distanceLimbAngle.data()));
    // The nested object is attached once both of its values have been set.
    object.set("distanceLimb", limb);
    return object;
}

template ConfigWriter satPhenomenonEventJson(const OutputBase&, const FormatStructuredTextJsonOptions&,
                                             const SatPlanetPhenomenaEvent<JulianDay<double, TT>>&, Ambrix&,
                                             const AppliedModel&);
template ConfigWriter satPhenomenonEventJson(const OutputBase&, const FormatStructuredTextJsonOptions&,
                                             const SatMutualPhenomenaEvent&, Ambrix&, const AppliedModel&);

} // namespace ambrix::tablegenerator
