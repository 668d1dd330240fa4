// GeoJSON (RFC 7946) records: a geometry object, the Point feature by which a
// place on a body's surface is written and read, and the MultiLineString and
// MultiPolygon features of ground lines and closed ground curves.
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
// carries the reader's "-> in array: geometry" suffix). A coordinate that is
// not finite, or a latitude outside [-90, 90], is refused after those checks
// (longitude, latitude, height in that order; the latitude range last):
//   The longitude of the GeoJson data must be a finite number (received: <value>)
//   (the same for "latitude" and "height")
//   The latitude of the GeoJson data must be between -90 and 90 degrees (received: <value>)
// Longitudes are kept as given.
//
// Ground points and curves (PosCelestiodetic in radians, radians, km) become
// positions [lon deg, lat deg, height m], lon and lat brought into [-180, 180)
// when finite. Lines and polygons are cut where a step between consecutive
// positions crosses the anti-meridian: with d = lonA - lonB, when
// |d| > |d + 360| or |d| > |d - 360| (a step of exactly 180 does not cross); the
// crossing lies at E = +180 (d > 0) or -180 on A's side, -E on B's side, at
// the latitude interpolated linearly in longitude with B unwrapped to A's
// side, height 0.
//   MultiLineString: a line is split at each crossing, the first part ending
//   at (E, lat, 0), the next starting at (-E, lat, 0).
//   MultiPolygon: the curve is closed (the first position appended when the
//   last differs), then: no crossing, one polygon; a normal ring is cut into
//   pieces by cutNormalPolygonAtAntiMeridian, the pieces beyond the
//   anti-meridian first, the rest last; a ring around a pole
//   (findSpherePolygonType) is first opened at the crossing nearest the pole
//   with the four positions (E, lat), (E, pole), (-E, pole), (-E, lat), the
//   other crossings then cut as for a normal ring. An odd number of crossings
//   left (a ring winding twice around a pole) fails with std::logic_error
//   "Normal polygon cuts odd times the anti-meridian. It should be a multiple of 2."
// Ring directions are those of the input; polygons have one ring each. When a
// cut copies a ring past its end, the closing point (the same as the first)
// is copied once. Pure functions: callable from any thread.
#pragma once

#include "base/posforms.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "format/formatdata.h"
#include "units/anglexms.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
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

// Longitude (deg), latitude (deg), height (m).
using GeoJsonPosition = std::array<double, 3>;
using GeoJsonRing = std::vector<GeoJsonPosition>;
using GroundPoint = PosCelestiodetic<double, Radian, Radian, Km>;

struct GeoJsonMultiLineString {
    std::vector<std::vector<GeoJsonPosition>> lines;
    std::map<std::string, std::string> properties;
};

struct GeoJsonMultiPolygon {
    std::vector<std::vector<GeoJsonRing>> polygons; // each polygon one ring
    std::map<std::string, std::string> properties;
};

// Index in the ring of the first point after a crossing, and the crossing
// position on the side of the point before it.
using GeoJsonCrossing = std::tuple<std::uint64_t, GeoJsonPosition>;

GeoJsonPosition toGeoJsonPointCoordinates(const GroundPoint& point);

GeoJsonMultiLineString toGeoJsonMultiLineString(const std::list<std::vector<GroundPoint>>& lines,
                                                const std::map<std::string, std::string>& properties);

GeoJsonMultiPolygon toGeoJsonMultiPolygon(const std::vector<GroundPoint>& curve,
                                          const std::map<std::string, std::string>& properties);

// The pieces of a closed ring cut at its crossings (in ring order, an even
// number of them): the pieces beyond the anti-meridian, then the remaining
// piece. Pairs of crossings are (0, 1), (2, 3), ... or, when the latitudes of
// the crossings turn back after an even number of steps, (1, 2), ..., (n-1, 0).
// A ring without crossings is the only piece.
std::list<GeoJsonRing> cutNormalPolygonAtAntiMeridian(GeoJsonRing ring, std::vector<GeoJsonCrossing> crossings);

// Feature objects with "geometry" (type and nested coordinates) and
// "properties" (one text member per entry).
ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonMultiLineString& feature);
ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonMultiPolygon& feature);

// The sexagesimal value through the printer of FormatData<AngleXMSRaw>.
std::ostream& operator<<(std::ostream& stream, const FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>& data);

} // namespace ambrix
