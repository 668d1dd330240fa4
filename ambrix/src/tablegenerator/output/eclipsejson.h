// The JSON pieces the structured eclipse and occultation results share,
// written through an output's unit and format maps (OutputBase's
// structured-value helpers):
//   - a ground point as a GeoJSON Point feature (radians to degrees by
//     57.29577951308232, each wrapped into [-180, 180) when finite; height
//     km, written in metres);
//   - a body seen at a contact: "RA", "DEC", "azimuth", "elevation",
//     "radius" (unit key "apparentRadius"), "parallax" (radians in the
//     record) and "centerOfFigure" ("deltaRA", "deltaDEC") only when the
//     record has the offsets;
//   - the event name of a contact ("P1", ..., "greatest", ..., "P4");
//   - the calendar date of the greatest phase under "calendarDate", rounded
//     as its date unit says (not for "YMD");
//   - the GeoJSON feature collections of shadow paths and ground lines.
#pragma once

#include "astro/solareclipse/eclipselinerecords.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "format/formatstructureddata.h"
#include "format/geojson.h"
#include "tablegenerator/outputbase.h"

#include <array>
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

void writeGroundPoint(const OutputBase& output, ConfigWriter& writer, const char* key, const GroundPoint& point);

void writeEclipseBody(const OutputBase& output, ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                      const EclipseEventBodyData& body);

const char* eclipseEventName(EclipseEvent event);

// The members of a contact before its bodies: "date", "UT1-TT" (seconds),
// and Earth-wide "location" (a Point) with "p" and "zenith" null, or for one
// observer "location" null with "p" and "zenith" (degrees, "Deg360").
void writeEarthWideContact(const OutputBase& output, ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                           JulianDay<double, TT> date, const GroundPoint& location, double ut1mTT, Ambrix& engine,
                           const AppliedModel& models);
void writeLocalContact(const OutputBase& output, ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                       JulianDay<double, TT> date, double ut1mTT, double positionAngleDeg, double zenithAngleDeg,
                       Ambrix& engine, const AppliedModel& models);

// {"radius": km} (unit key "physicalRadius").
ConfigWriter physicalRadiusJson(const OutputBase& output, const FormatStructuredTextJsonOptions& options, double km);
// The radius and "inverseFlattening" (1 / flattening, format of its key).
ConfigWriter earthFigureJson(const OutputBase& output, const FormatStructuredTextJsonOptions& options,
                             const EclipsePhysicalData& data);

void writeCalendarDate(const OutputBase& output, ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                       JulianDay<double, TT> date, const AppliedModel& models);

// {"type": "FeatureCollection", "features": features}.
ConfigWriter featureCollection(const std::vector<ConfigWriter>& features);
// The shadow paths: one MultiPolygon feature for the umbra, then one for the
// penumbra, named "umbra" and "penumbra"; a shadow the map lacks gives none.
ConfigWriter shadowPathsJson(const std::map<EclipseShadow, std::vector<GroundPoint>>& areas);
// The name a written-line table gives a key; null for a key it lacks.
template <class Key, std::size_t N>
const char* writtenLineName(const std::array<std::pair<Key, const char*>, N>& table, const Key& key)
{
    for (const auto& [written, name] : table)
        if (written == key)
            return name;
    return nullptr;
}
// One ground line, every piece of the list a line of its MultiLineString,
// with the property "name".
ConfigWriter groundLineFeature(const std::list<std::vector<GroundPoint>>& pieces, const std::string& name);
// One feature per non-empty line of the map whose key the table names, in
// the map's order.
template <class Key, std::size_t N>
std::vector<ConfigWriter> writtenLineFeatures(const std::array<std::pair<Key, const char*>, N>& table,
                                              const std::map<Key, std::list<std::vector<GroundPoint>>>& lines)
{
    std::vector<ConfigWriter> features;
    for (const auto& [key, pieces] : lines) {
        const char* name = writtenLineName(table, key);
        if (name != nullptr && !pieces.empty())
            features.push_back(groundLineFeature(pieces, name));
    }
    return features;
}

// An angle given in radians.
Angle<double> radians(double value);
// An angle given in degrees (unit "Deg360").
Angle<double> degrees360(double value);
// A duration given in minutes, in seconds.
ElapsedTime<double> minutes(double value);
ElapsedTime<double> seconds(double value);

} // namespace ambrix::tablegenerator
