/*
 * Converts ground points to GeoJSON features and reads and writes point features. Lines and
 * polygons are first turned into degrees and metres, then split where a step between neighbouring
 * points crosses the anti-meridian, so that no piece runs across the whole map. A polygon around a
 * pole is first opened along the anti-meridian up to that pole, which removes one crossing and
 * leaves an even number for cutNormalPolygonAtAntiMeridian. The stream operators at the end map
 * the finished structures to and from JSON, with kilometres inside and metres outside.
 */
#include "format/geojson.h"

#include "base/exceptions.h"
#include "base/sphericalpolygon.h"
#include "units/anglereduction.h"
#include "units/convertangletoxms.h"
#include "units/roundangle.h"

#include <cmath>
#include <cstddef>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace ambrix {

namespace {

// The angle in degrees as the text of "coordinatesDMS".
std::string toDMSText(double degrees)
{
    // Parsed once; its keys ask for one decimal of a second. 2.5 degrees are 2 degrees, 30 minutes
    // and 0.0 seconds.
    static const FormatDataSpecifier specifier("%dd:%02dm:%04.01fs");
    const DMS180 unit;
    ScalarQuantity<AngleXMSRaw, DMS180> value(convertAngleToXMS(degrees, unit), unit);
    // The value is rounded before printing. 1.99999 degrees are 1d 59m 59.964s, whose seconds
    // printed with one decimal would read 60.0 beside unchanged minutes.
    const auto request = getUnitPrecision(getUnitRoundPriority(unit), specifier.getPrecisions().at(0));
    if (request)
        value.data() = round<DMS180>(value.data(), unit, std::get<0>(*request), std::get<1>(*request),
                                     std::get<2>(*request));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>(specifier, value);
    return text.str();
}

std::string toMetreText(double metres)
{
    // The precision "01" reads as 1, so 12.34 prints as 12.3.
    static const FormatDataSpecifier specifier("%.01fN");
    std::ostringstream text;
    text.imbue(std::locale::classic());
    printFormatDataValue(text, specifier.getFlags(0).at(0), metres);
    return text.str();
}

// A coordinate of a refused point as the message shows it.
std::string numberText(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // With the default six digits a refused 90.0000001 would appear in the message as 90; 17
    // digits tell any two doubles apart.
    text.precision(17);
    text << value;
    return text.str();
}

constexpr double kDegreesPerRadian = 57.29577951308232;

// Into [-180, 180) when finite: the result of adding or removing 360 one
// turn at a time, computed without a loop (a huge longitude would never leave it).
double wrapDegrees(double degrees) { return reduceIntoCenteredRange(degrees, 360.0); }

// The crossing of the step a-b on a's side, when the step crosses.
std::optional<GeoJsonPosition> findCrossing(const GeoJsonPosition& a, const GeoJsonPosition& b)
{
    // Both longitudes must lie in [-180, 180). The step crosses when going round the other way is
    // shorter, that is when they differ by more than 180; exactly 180 does not count. A NaN makes
    // the comparisons false and gives no crossing.
    const double d = a[0] - b[0];
    if (!(std::abs(d) > std::abs(d + 360.0) || std::abs(d) > std::abs(d - 360.0)))
        return std::nullopt;
    const double e = d > 0 ? 180.0 : -180.0;
    // Linear interpolation with b moved by a full turn next to a. From (170, 0) to (-170, 10) e is
    // 180 and the latitude is 0 + 10 * 10 / 20 = 5. The divisor is not zero, since the longitudes
    // differ by less than 360.
    const double latitude = a[1] + (e - a[0]) * (b[1] - a[1]) / (b[0] + 2.0 * e - a[0]);
    return GeoJsonPosition{e, latitude, 0.0};
}

// The same place on the anti-meridian written with the other sign, 180 for -180; a split needs
// both forms, one for each side.
GeoJsonPosition mirrored(const GeoJsonPosition& position)
{
    return GeoJsonPosition{-position[0], position[1], position[2]};
}

// A crossing with index i lies between ring[i - 1] and ring[i].
std::uint64_t indexOf(const GeoJsonCrossing& crossing) { return std::get<0>(crossing); }
const GeoJsonPosition& positionOf(const GeoJsonCrossing& crossing) { return std::get<1>(crossing); }

// Appends ring[from, to) to piece; when to is not after from the copy runs to
// the ring's end and on from its start, whose first point is the same as its
// last (a closed ring) and is not copied twice.
void copyRing(const GeoJsonRing& ring, std::size_t from, std::size_t to, GeoJsonRing& piece)
{
    // In a ring of points 0 to 5, where 5 repeats 0, from 4 and to 2 copy the points 4, 5 and 1.
    // The piece must be a different vector from the ring.
    if (to > from) {
        piece.insert(piece.end(), ring.begin() + static_cast<std::ptrdiff_t>(from),
                     ring.begin() + static_cast<std::ptrdiff_t>(to));
        return;
    }
    if (from < ring.size())
        piece.insert(piece.end(), ring.begin() + static_cast<std::ptrdiff_t>(from), ring.end());
    // Guards against to being 0, which would put the end of the range before its start.
    if (to > 1)
        piece.insert(piece.end(), ring.begin() + 1, ring.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

// Longitude and latitude come in radians, the height in kilometres. The wrap turns a longitude of
// 180 into -180, as findCrossing expects, and leaves latitudes from -90 to 90 unchanged.
GeoJsonPosition toGeoJsonPointCoordinates(const GroundPoint& point)
{
    return GeoJsonPosition{wrapDegrees(point.cvalue<0>() * kDegreesPerRadian),
                           wrapDegrees(point.cvalue<1>() * kDegreesPerRadian), point.cvalue<2>() * 1000.0};
}

GeoJsonMultiLineString toGeoJsonMultiLineString(const std::list<std::vector<GroundPoint>>& lines,
                                                const std::map<std::string, std::string>& properties)
{
    GeoJsonMultiLineString feature;
    feature.properties = properties;
    for (const std::vector<GroundPoint>& line : lines) {
        // An empty line has no front() to start from and contributes nothing.
        if (line.empty())
            continue;
        GeoJsonPosition previous = toGeoJsonPointCoordinates(line.front());
        std::vector<GeoJsonPosition> current{previous};
        for (std::size_t i = 1; i < line.size(); ++i) {
            const GeoJsonPosition next = toGeoJsonPointCoordinates(line[i]);
            // The piece in progress ends at the crossing, and the next one starts at the same
            // place with the opposite longitude. Both of these points have height 0, whatever the
            // heights of their neighbours.
            if (const auto crossing = findCrossing(previous, next)) {
                current.push_back(*crossing);
                feature.lines.push_back(std::move(current));
                current = {mirrored(*crossing)};
            }
            current.push_back(next);
            // The real point and not the crossing is kept, since the next step has to be judged
            // between original points.
            previous = next;
        }
        feature.lines.push_back(std::move(current));
    }
    return feature;
}

GeoJsonMultiPolygon toGeoJsonMultiPolygon(const std::vector<GroundPoint>& curve,
                                          const std::map<std::string, std::string>& properties)
{
    GeoJsonMultiPolygon feature;
    feature.properties = properties;
    if (curve.empty())
        return feature;
    // Decides below whether a crossing has to be opened towards a pole: 1 leads to latitude 90, 2
    // to -90. It works on the curve as given, before any closing point is added.
    const int type = findSpherePolygonType(curve);

    GeoJsonRing ring;
    // Room for the closing point and the four points that open a ring around a pole.
    ring.reserve(curve.size() + 5);
    for (const GroundPoint& point : curve)
        ring.push_back(toGeoJsonPointCoordinates(point));
    // copyRing relies on the last point repeating the first.
    if (ring.back() != ring.front())
        ring.push_back(ring.front());

    // Collected in ring order with rising indices, at most one for a step; the cutting relies on
    // that order.
    std::vector<GeoJsonCrossing> crossings;
    for (std::size_t i = 1; i < ring.size(); ++i)
        if (const auto crossing = findCrossing(ring[i - 1], ring[i]))
            crossings.emplace_back(i, *crossing);

    if (crossings.empty()) {
        feature.polygons.push_back({std::move(ring)});
        return feature;
    }

    // A ring around a pole crosses the anti-meridian an odd number of times. Replacing one
    // crossing with a detour over the pole closes the area on the flat map and leaves the others
    // to be paired.
    if (type == 1 || type == 2) {
        const double pole = type == 1 ? 90.0 : -90.0;
        std::size_t chosen = 0;
        // The crossing nearest the pole is taken, so that the detour along the anti-meridian does
        // not run over another crossing. On a tie the first one stays.
        for (std::size_t k = 1; k < crossings.size(); ++k)
            if (std::abs(pole - positionOf(crossings[k])[1]) < std::abs(pole - positionOf(crossings[chosen])[1]))
                chosen = k;
        const double e = positionOf(crossings[chosen])[0];
        const double latitude = positionOf(crossings[chosen])[1];
        const std::uint64_t at = indexOf(crossings[chosen]);
        // Up to the pole on the side the ring arrives from, along the pole's edge of the map, and
        // back down on the other side.
        const GeoJsonPosition opening[] = {
            {e, latitude, 0.0}, {e, pole, 0.0}, {-e, pole, 0.0}, {-e, latitude, 0.0}};
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(at), std::begin(opening), std::end(opening));
        // Points from the insertion on moved by four. With indices 3, 7 and 12 and the second
        // chosen, 3 and 16 remain after the erase.
        for (std::size_t k = chosen; k < crossings.size(); ++k)
            std::get<0>(crossings[k]) += 4;
        crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(chosen));
        if (crossings.empty()) {
            feature.polygons.push_back({std::move(ring)});
            return feature;
        }
    }

    // Each piece becomes a polygon of its own with a single outer ring, without holes.
    for (GeoJsonRing& piece : cutNormalPolygonAtAntiMeridian(std::move(ring), std::move(crossings)))
        feature.polygons.push_back({std::move(piece)});
    return feature;
}

// Expects a closed ring and its crossings in ring order, and returns n / 2 pieces from beyond the
// anti-meridian followed by the remaining ring. With points 0 to 5 and crossings A at 2 and B at
// 4, the piece is A mirrored, 2, 3, B, A mirrored, and the rest is 0, 1, A, B mirrored, 4, 5.
std::list<GeoJsonRing> cutNormalPolygonAtAntiMeridian(GeoJsonRing ring, std::vector<GeoJsonCrossing> crossings)
{
    const std::size_t n = crossings.size();
    if (n % 2 != 0)
        throw std::logic_error("Normal polygon cuts odd times the anti-meridian. It should be a multiple of 2.");
    if (n == 0)
        return {std::move(ring)};
    // A crossing needs a point before and after it; the index arithmetic below would otherwise
    // leave the ring.
    for (const GeoJsonCrossing& crossing : crossings)
        if (indexOf(crossing) == 0 || indexOf(crossing) >= ring.size())
            throw internalError("a crossing of the anti-meridian lies outside its ring");

    // Pair the crossings so that the pieces beyond the anti-meridian lie
    // between the two crossings of a pair.
    std::size_t first = 0;
    // Looks for the crossing k where the latitudes first turn back, and pairs so that k closes a
    // pair. For latitudes 10, 20, 30, 0 the turn is at k = 2, so first is 1 and the pairs are 20
    // with 30 and 0 with 10. Pairing from 0 would join 10 with 20, a stretch outside the polygon.
    if (n >= 4) {
        const double s = positionOf(crossings[1])[1] - positionOf(crossings[0])[1];
        std::size_t k = n - 1;
        for (std::size_t j = 2; j < n; ++j)
            if ((positionOf(crossings[j])[1] - positionOf(crossings[j - 1])[1]) * s < 0) {
                k = j - 1;
                break;
            }
        first = k % 2 == 1 ? 0 : 1;
    }

    std::list<GeoJsonRing> pieces;
    GeoJsonRing remaining;
    // When the pairs start at the second crossing, the first point of the ring may lie beyond the
    // anti-meridian, so the remaining ring starts at the point just before that crossing.
    std::size_t cursor = first == 0 ? 0 : static_cast<std::size_t>(indexOf(crossings[1])) - 1;
    for (std::size_t pair = 0, a = first; pair < n / 2; ++pair, a += 2) {
        // With first = 1 the last pair joins crossing n - 1 with crossing 0, and copyRing then
        // runs over the ring's end.
        const std::size_t b = (a + 1) % n;
        const auto ia = static_cast<std::size_t>(indexOf(crossings[a]));
        const auto ib = static_cast<std::size_t>(indexOf(crossings[b]));
        const GeoJsonPosition& pa = positionOf(crossings[a]);
        const GeoJsonPosition& pb = positionOf(crossings[b]);

        copyRing(ring, cursor, ia, remaining);
        remaining.push_back(pa);

        // The piece lies on the far side, so it starts with the mirrored first crossing; the
        // second one is already written with that side's sign. Repeating the first point closes
        // it.
        GeoJsonRing piece{mirrored(pa)};
        copyRing(ring, ia, ib, piece);
        piece.push_back(pb);
        piece.push_back(mirrored(pa));
        pieces.push_back(std::move(piece));

        // Back on the near side: together with pa this replaces the part cut off with an edge
        // along the anti-meridian.
        remaining.push_back(mirrored(pb));
        cursor = ib;
    }
    if (first == 0) {
        // Includes the ring's last point, which repeats the first and closes the remaining ring.
        copyRing(ring, cursor, ring.size(), remaining);
    } else {
        const std::size_t end = static_cast<std::size_t>(indexOf(crossings[1])); // i1 - 1 inclusive
        // Ends with the point the remaining ring started from, which closes it.
        copyRing(ring, cursor, end, remaining);
    }
    pieces.push_back(std::move(remaining));
    return pieces;
}

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonMultiLineString& feature)
{
    ConfigWriter geometry;
    geometry.set("type", "MultiLineString", "coordinates", feature.lines);
    writer.set("type", "Feature", "geometry", geometry, "properties", feature.properties);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonMultiPolygon& feature)
{
    ConfigWriter geometry;
    geometry.set("type", "MultiPolygon", "coordinates", feature.polygons);
    writer.set("type", "Feature", "geometry", geometry, "properties", feature.properties);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonGeometry& geometry)
{
    writer.set("type", geometry.type, "coordinates", geometry.coordinates);
    return writer;
}

ConfigReader& operator>>(ConfigReader& reader, GeoJsonGeometry& geometry)
{
    reader.get("type", geometry.type, "coordinates", geometry.coordinates);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonGeometryPoint& point)
{
    const double longitude = point.longitude.data();
    const double latitude = point.latitude.data();
    const double metres = point.height.data() * 1000.0;
    ConfigWriter properties;
    // The texts are for display; reading a point back uses the numeric coordinates.
    properties.set("coordinatesDMS",
                   std::vector<std::string>{toDMSText(longitude), toDMSText(latitude), toMetreText(metres)});
    writer.set("type", "Feature", "geometry", GeoJsonGeometry{"Point", {longitude, latitude, metres}}, "properties",
               properties);
    return writer;
}

// The checks come before the first assignment, so a refused document leaves point unchanged.
ConfigReader& operator>>(ConfigReader& reader, GeoJsonGeometryPoint& point)
{
    std::string type;
    GeoJsonGeometry geometry;
    reader.get("type", type, "geometry", geometry);
    if (type != "Feature")
        throw std::runtime_error("GeoJson data should be : {\"type\" : \"Feature\", \"geometry\" : {...} }");
    if (geometry.type != "Point")
        throw std::runtime_error("GeoJson data should be a \"Point\"");
    // Also keeps the index into names below within its three entries.
    const std::size_t count = geometry.coordinates.size();
    if (count < 2 || count > 3)
        throw std::runtime_error("The coordinates of the GeoJson data must contain only 2 or 3 coordinates");
    static const char* const names[] = {"longitude", "latitude", "height"};
    // Has to come before the latitude test, which a NaN would pass because both comparisons are
    // false.
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(geometry.coordinates[i]))
            throw std::runtime_error(std::string("The ") + names[i] +
                                     " of the GeoJson data must be a finite number (received: " +
                                     numberText(geometry.coordinates[i]) + ")");
    if (geometry.coordinates[1] < -90.0 || geometry.coordinates[1] > 90.0)
        throw std::runtime_error("The latitude of the GeoJson data must be between -90 and 90 degrees (received: " +
                                 numberText(geometry.coordinates[1]) + ")");
    // The longitude is taken as it stands, without a range test or wrapping; 190 stays 190.
    point.longitude = ScalarQuantity<double, DegreeRaw<7>>(geometry.coordinates[0], DegreeRaw<7>());
    point.latitude = ScalarQuantity<double, DegreeRaw<7>>(geometry.coordinates[1], DegreeRaw<7>());
    // Metres to kilometres, 1500 becoming 1.5; a missing height counts as 0.
    point.height = ScalarQuantity<double, Km>(count == 3 ? geometry.coordinates[2] / 1000.0 : 0.0, Km());
    return reader;
}

// Passes the raw angle with the same specifier to the printer for AngleXMSRaw; toDMSText prints
// through this operator.
std::ostream& operator<<(std::ostream& stream, const FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>& data)
{
    return stream << FormatData<AngleXMSRaw>(data.getSpecifier(), data.getValue().data());
}

} // namespace ambrix
