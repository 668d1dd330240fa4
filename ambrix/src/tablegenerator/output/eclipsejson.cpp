/*
 * Builds the JSON fragments of eclipse results in two ways: the write functions add members to a
 * writer the caller owns, while the functions ending in Json, featureCollection and
 * groundLineFeature return a new writer for the caller to nest. Angles and durations first pass
 * through the small unit helpers at the top, so the output's generate functions receive a value
 * with its source unit attached. Shadow paths become features first and are wrapped in a
 * collection last.
 */
#include "tablegenerator/output/eclipsejson.h"

#include "tablegenerator/outputdate.h"

#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

Angle<double> radians(double value)
{
    // Index 0 names the alternative to build explicitly. The number is stored unconverted, and the
    // unit tag says what it is measured in.
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Rad));
}

Angle<double> degrees360(double value)
{
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Deg360));
}

ElapsedTime<double> minutes(double value)
{
    return ElapsedTime<double>(ElapsedTime<double>::value_type(value), UnitElapsedTime(Unit::eUnit::Minute));
}

ElapsedTime<double> seconds(double value)
{
    return ElapsedTime<double>(ElapsedTime<double>::value_type(value), UnitElapsedTime(Unit::eUnit::Second));
}

void writeGroundPoint(const OutputBase& output, ConfigWriter& writer, const char* key, const GroundPoint& point)
{
    constexpr double kDegreesPerRadian = 57.29577951308232;
    // The first two components are scaled from radians, so 1.5707963 becomes about 90 degrees,
    // while the third is passed on in km unchanged.
    output.generateGeoJSON(writer, key,
                           PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>(
                               PosCelestiodeticRaw<double, DegreeRaw<9>, DegreeRaw<9>, Km>(
                                   point.cvalue<0>() * kDegreesPerRadian, point.cvalue<1>() * kDegreesPerRadian,
                                   point.cvalue<2>()),
                               {}));
}

void writeEclipseBody(const OutputBase& output, ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                      const EclipseEventBodyData& body)
{
    output.generateJsonAngle(writer, options, "RA", "RA", radians(body.raDec.cvalue<0>()));
    output.generateJsonAngle(writer, options, "DEC", "DEC", radians(body.raDec.cvalue<1>()));
    output.generateJsonAngle(writer, options, "azimuth", "azimuth", radians(body.azEl.cvalue<0>()));
    output.generateJsonAngle(writer, options, "elevation", "elevation", radians(body.azEl.cvalue<1>()));
    output.generateJsonAngle(writer, options, "apparentRadius", "radius", radians(body.apparentRadius.data()));
    output.generateJsonAngle(writer, options, "parallax", "parallax", radians(body.parallax.data()));
    if (body.centerOfFigure) {
        // The offsets go to a writer of their own so that they nest under one key. Without them
        // the key is left out rather than set to null.
        ConfigWriter offsets;
        output.generateJsonAngle(offsets, options, "deltaRA", "deltaRA", radians(body.centerOfFigure->cvalue<0>()));
        output.generateJsonAngle(offsets, options, "deltaDEC", "deltaDEC", radians(body.centerOfFigure->cvalue<1>()));
        writer.set("centerOfFigure", offsets);
    }
}

const char* eclipseEventName(EclipseEvent event)
{
    // The table is indexed by the enumerator's integer value, so its order must follow
    // EclipseEvent. It covers values 0 to 10, with "greatest" at 5.
    static const char* const names[] = {"P1", "U1", "C1", "U2", "P2", "greatest", "P3", "U3", "C2", "U4", "P4"};
    return names[static_cast<int>(event)];
}

void writeEarthWideContact(const OutputBase& output, ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                           JulianDay<double, TT> date, const GroundPoint& location, double ut1mTT, Ambrix& engine,
                           const AppliedModel& models)
{
    output.generateJsonDate(object, options, "date", "date", date, engine, models);
    writeGroundPoint(output, object, "location", location);
    output.generateJsonElapsedTime(object, options, "UT1-TT", "UT1-TT", seconds(ut1mTT));
    // Both contact forms write the same five keys, so a reader finds these two as nulls here
    // instead of missing.
    object.setNull("p");
    object.setNull("zenith");
}

void writeLocalContact(const OutputBase& output, ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                       JulianDay<double, TT> date, double ut1mTT, double positionAngleDeg, double zenithAngleDeg,
                       Ambrix& engine, const AppliedModel& models)
{
    output.generateJsonDate(object, options, "date", "date", date, engine, models);
    object.setNull("location");
    output.generateJsonElapsedTime(object, options, "UT1-TT", "UT1-TT", seconds(ut1mTT));
    // These two angles arrive in degrees, unlike the radians of the body record, hence the other
    // helper.
    output.generateJsonAngle(object, options, "p", "p", degrees360(positionAngleDeg));
    output.generateJsonAngle(object, options, "zenith", "zenith", degrees360(zenithAngleDeg));
}

ConfigWriter physicalRadiusJson(const OutputBase& output, const FormatStructuredTextJsonOptions& options, double km)
{
    ConfigWriter body;
    output.generateJsonDistance(body, options, "physicalRadius", "radius",
                                ScalarQuantity<double, UnitSignedDistance>(km, UnitSignedDistance(Unit::eUnit::Km)));
    return body;
}

ConfigWriter earthFigureJson(const OutputBase& output, const FormatStructuredTextJsonOptions& options,
                             const EclipsePhysicalData& data)
{
    ConfigWriter earth = physicalRadiusJson(output, options, data.targetRadius.data());
    // The printed value is the reciprocal: a flattening of 0.0033528106647474805 gives about
    // 298.257223563. The format is looked up with at, which throws when the key is absent.
    FormatStructuredData::set(earth, options, "inverseFlattening", output.getMapFormat().at("inverseFlattening").c_str(),
                              1 / data.targetFlattening);
    return earth;
}

void writeCalendarDate(const OutputBase& output, ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                       JulianDay<double, TT> date, const AppliedModel& models)
{
    output.checkValidUnitKey("calendarDate");
    // The unit comes from the "calendarDate" key rather than from a table column, so this date can
    // have another form than the printed date column.
    const OutputDate column(OutputBase::getDateFormat(output.getMapUnit().at("calendarDate")), output.getTimeScale());
    // std::get throws std::bad_variant_access if the chosen unit makes the cell hold anything but
    // a calendar date.
    const Date<double> cell = std::get<Date<double>>(column.compute(date, models));
    const char* format = output.getMapFormat().at("calendarDate").c_str();
    if (column.getIsRoundedUnit())
        FormatStructuredData::set(writer, options, "calendarDate", format, cell, models);
    else
        FormatStructuredData::setWithoutRound(writer, options, "calendarDate", format, cell);
}

ConfigWriter featureCollection(const std::vector<ConfigWriter>& features)
{
    ConfigWriter list;
    // Setting the vector without a key makes this writer the array itself, ready to be nested
    // under "features".
    list.set(features);
    ConfigWriter collection;
    collection.set("type", std::string("FeatureCollection"));
    collection.set("features", list);
    return collection;
}

ConfigWriter shadowPathsJson(const std::map<EclipseShadow, std::vector<GroundPoint>>& areas)
{
    std::vector<ConfigWriter> features;
    // The pairs fix the order and the names independently of the map's own order. An empty map
    // yields a collection with no features.
    for (const auto& [shadow, name] :
         {std::pair{EclipseShadow::Umbra, "umbra"}, std::pair{EclipseShadow::Penumbra, "penumbra"}}) {
        const auto path = areas.find(shadow);
        if (path == areas.end())
            continue;
        ConfigWriter feature;
        feature << toGeoJsonMultiPolygon(path->second, {{"name", name}});
        features.push_back(std::move(feature));
    }
    return featureCollection(features);
}

ConfigWriter groundLineFeature(const std::list<std::vector<GroundPoint>>& pieces, const std::string& name)
{
    ConfigWriter feature;
    feature << toGeoJsonMultiLineString(pieces, {{"name", name}});
    return feature;
}

} // namespace ambrix::tablegenerator
