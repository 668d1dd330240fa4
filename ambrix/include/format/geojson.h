// GeoJSON (RFC 7946) records: a geometry object and the Point feature by which
// a place on a body's surface is written and read.
//
// Point feature as written:
//   {"geometry": {"coordinates": [lon, lat, height], "type": "Point"},
//    "properties": {"coordinatesDMS": [lon text, lat text, height text]},
//    "type": "Feature"}
// with lon and lat in degrees as stored (not wrapped) and the height in metres.
// The texts: each angle made a DMS180 sexagesimal value ([-180, 180), one sign
// for the three fields), rounded with carries to the tenth of a second that the
// format "%dd:%02dm:%04.01fs" prints, and printed with it (2.5 degrees gives
// "2:30:00.0", 179.99999 degrees "-180:00:00.0", -0.5 degrees "-0:30:00.0");
// the height in metres through "%.01fN" ("0.0").
//
// Reading a Point feature: "type" (text) and "geometry" (an object with "type"
// text and "coordinates" numbers) are required; then, in this order, the
// feature type must be "Feature", the geometry type "Point", and the
// coordinates 2 or 3 numbers: longitude and latitude in degrees unchanged,
// height = third / 1000 km or 0. "properties" is not read. Failures
// (std::runtime_error):
//   GeoJson data should be : {"type" : "Feature", "geometry" : {...} }
//   GeoJson data should be a "Point"
//   The coordinates of the GeoJson data must contain only 2 or 3 coordinates
// and the reader's missing-key and type errors (a failure inside "geometry"
// carries the reader's "-> in array: geometry" suffix).
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"
#include "format/formatdata.h"
#include "units/anglexms.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <ostream>
#include <string>
#include <vector>

namespace ambrix {

struct GeoJsonGeometry {
    std::string type;
    std::vector<double> coordinates;
};

struct GeoJsonGeometryPoint {
    ScalarQuantity<double, DegreeRaw<7>> longitude; // degrees
    ScalarQuantity<double, DegreeRaw<7>> latitude;  // degrees
    ScalarQuantity<double, Km> height;             // kilometres
};

// Members "type" and "coordinates".
ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonGeometry& geometry);
ConfigReader& operator>>(ConfigReader& reader, GeoJsonGeometry& geometry);

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonGeometryPoint& point);
ConfigReader& operator>>(ConfigReader& reader, GeoJsonGeometryPoint& point);

// The sexagesimal value through the printer of FormatData<AngleXMSRaw>.
std::ostream& operator<<(std::ostream& stream, const FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>& data);

} // namespace ambrix
