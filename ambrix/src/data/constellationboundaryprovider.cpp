#include "data/constellationboundaryprovider.h"

#include "base/exceptions.h"
#include "base/fileutils.h"
#include "units/anglereduction.h"
#include "units/texthelpers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <system_error>
#include <ios>
#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

using Direction = ConstellationBoundaryProvider::Direction;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
// pi / 648000: arcseconds to radians.
constexpr double kArcsecondToRadian = 4.84813681109536e-06;
constexpr double kDegreeToRadian = 0.017453292519943295;

constexpr std::size_t kMaxLineLength = 500;
constexpr std::size_t kMinDataLineLength = 29;
constexpr std::size_t kTypeColumn = 28;  // column 29
constexpr std::size_t kNameColumn = 23;  // columns 24 to 27
constexpr std::size_t kNameLength = 4;
// How much longer than the longest edge between consecutive points the edge
// from the last point back to the first may be (rounding of the file's digits).
constexpr double kClosureTolerance = 0.01;

bool detectHop(const Direction& a, const Direction& b)
{
    return std::fabs(a.cvalue<0>() - b.cvalue<0>()) > kPi;
}

std::string inFile(const std::string& path)
{
    return path.empty() ? std::string() : " in the file '" + path + "'";
}

// "Malformed constellation boundary line <n> : '<line>'", the reason between
// brackets and the file after it when known.
[[noreturn]] void throwMalformedLine(std::size_t number, const std::string& line, const std::string& path,
                                     const char* reason = nullptr)
{
    throw std::runtime_error("Malformed constellation boundary line " + std::to_string(number) + " : '" + line + "'" +
                             (reason != nullptr ? std::string(" (") + reason + ")" : std::string()) + inFile(path));
}

// A line over the length limit: the engine's file error when the file is
// known, otherwise a plain stream failure; both say which line and why.
[[noreturn]] void throwLongLine(std::size_t number, const std::string& path)
{
    const std::string what = "line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLineLength) +
                             " characters";
    if (path.empty())
        throw std::ios_base::failure("Constellation boundary " + what);
    throw internal::IORecusiveError("Open data, of the file: '" + path + "', fails : " + what,
                                    std::make_error_code(std::io_errc::stream));
}

// Whether the first non-blank character of the line may begin a number: the
// line is then a record (cut short when it is too short), else a comment.
bool beginsLikeANumber(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return false;
    const char c = line[first];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The angle between two directions (radians), exact also for small angles.
double angleBetween(const Direction& a, const Direction& b)
{
    const double ca = std::cos(a.cvalue<1>());
    const double cb = std::cos(b.cvalue<1>());
    const double u[3] = {ca * std::cos(a.cvalue<0>()), ca * std::sin(a.cvalue<0>()), std::sin(a.cvalue<1>())};
    const double v[3] = {cb * std::cos(b.cvalue<0>()), cb * std::sin(b.cvalue<0>()), std::sin(b.cvalue<1>())};
    const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    return std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]), dot);
}

// A boundary is listed without its closing point: the edge from its last point
// back to the first must be no longer than its longest edge, else points are
// missing (a file cut short).
void checkBoundariesClose(const ConstellationBoundaryProvider::BoundaryMap& boundaries, const std::string& path)
{
    for (const auto& [name, points] : boundaries) {
        if (points.size() < 2)
            continue;
        double longest = 0.0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            longest = std::max(longest, angleBetween(points[i], points[i + 1]));
        const double closing = angleBetween(points.back(), points.front());
        if (closing > longest * (1.0 + kClosureTolerance)) {
            const double degrees = 180.0 / kPi;
            throw std::runtime_error("The boundary of the constellation '" + name + "' does not close" + inFile(path) +
                                     ": its last point lies " +
                                     internal::stringnumbers::toString(closing * degrees, 6) +
                                     " degrees from its first, farther than any two consecutive points (at most " +
                                     internal::stringnumbers::toString(longest * degrees, 6) + " degrees)");
        }
    }
}

// The abbreviation of columns 24 to 27 without its trailing blanks.
std::string nameOf(const std::string& line)
{
    std::string name = line.substr(kNameColumn, kNameLength);
    const std::size_t last = name.find_last_not_of(" \t");
    name.erase(last == std::string::npos ? 0 : last + 1);
    return name;
}

} // namespace

void readConstellationBoundaryList(std::istream& stream, ConstellationBoundaryProvider::BoundaryMap& boundaries)
{
    readConstellationBoundaryList(stream, boundaries, std::string());
}

void readConstellationBoundaryList(std::istream& stream, ConstellationBoundaryProvider::BoundaryMap& boundaries,
                                   const std::string& path)
{
    // The end of the data and an over-long line are told apart here, so the
    // stream raises only its hard read errors while the lines are read.
    const std::ios_base::iostate mask = stream.exceptions();
    stream.exceptions(mask & std::ios_base::badbit);
    std::array<char, kMaxLineLength + 1> buffer{};
    std::size_t number = 0;
    while (true) {
        if (!stream.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
            if (stream.eof() && !stream.bad()) {
                // The end of the data: the stream keeps its end-of-file flag and its mask.
                stream.clear(std::ios_base::eofbit);
                stream.exceptions(mask);
                return;
            }
            throwLongLine(number + 1, path);
        }
        ++number;
        const std::string line(buffer.data());
        const bool typed = line.size() >= kMinDataLineLength && (line[kTypeColumn] == 'I' || line[kTypeColumn] == 'O');
        if (!typed) {
            // A record cut short would silently drop a point of a boundary.
            if (line.size() < kMinDataLineLength && beginsLikeANumber(line))
                throwMalformedLine(number, line, path, "a record holds at least 29 characters, its type in column 29");
            continue;
        }
        std::istringstream fields(line);
        double rightAscension = 0.0;
        double declination = 0.0;
        if (!(fields >> rightAscension >> declination))
            throwMalformedLine(number, line, path);
        const std::string name = nameOf(line);
        if (name.empty())
            throwMalformedLine(number, line, path);
        boundaries[name].emplace_back(rightAscension * 15.0 * 3600.0 * kArcsecondToRadian,
                                      declination * kDegreeToRadian);
    }
}

ConfigReader& operator>>(ConfigReader& reader, ConstellationBoundaryConfigData& data)
{
    reader.get("file", data.file);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConstellationBoundaryConfigData& data)
{
    writer.set("file", data.file);
    return writer;
}

void ConstellationBoundaryProvider::loadConfig(ConfigReader& reader)
{
    reader >> config_;
    frame_ = Frame(BCRF{});
    const std::string& path = config_.file;
    openAndRead<BoundaryMap>(
        path, [&path](std::istream& stream, BoundaryMap& target) { readConstellationBoundaryList(stream, target, path); },
        boundaries_);
    transformBoundariesToPolygons();
    checkBoundariesClose(boundaries_, path);
}

void ConstellationBoundaryProvider::saveConfig(ConfigWriter& writer) const
{
    writer << config_;
}

const std::vector<Direction>& ConstellationBoundaryProvider::getBoundary(const std::string& name) const
{
    const auto found = boundaries_.find(name);
    if (found == boundaries_.end())
        throw std::runtime_error("Unknown constellation name : '" + name +
                                 "'. Possible values : " + buildStringFromKeysMap(boundaries_));
    return found->second;
}

void ConstellationBoundaryProvider::transformBoundariesToPolygons()
{
    std::vector<Polygon> polygons;
    for (const auto& [name, points] : boundaries_) {
        if (points.size() < 3)
            throw std::runtime_error("Malformed constellation with less than 3 points");
        std::vector<Direction> polygon = points;
        polygon.push_back(points.front());

        std::size_t hops = 0;
        std::size_t firstHop = 0;
        for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
            if (detectHop(polygon[i], polygon[i + 1])) {
                if (hops == 0)
                    firstHop = i;
                ++hops;
            }
        }

        if (hops == 1) {
            // Around a pole: leave beyond one end of the longitude range, pass
            // beyond the pole and come back from beyond the other end.
            const Direction p = polygon[firstHop];
            const Direction q = polygon[firstHop + 1];
            const double a = p.cvalue<0>();
            const double b = q.cvalue<0>();
            const double o = p.cvalue<1>() < 0.0 ? -2.356194490192345 : 2.356194490192345;
            const double u = a > b ? 7.0685834705770345 : -0.7853981633974483;
            const double t = a > b ? -0.7853981633974483 : 7.0685834705770345;
            const std::array<Direction, 4> detour = {Direction(u, p.cvalue<1>()), Direction(u, o), Direction(t, o),
                                                     Direction(t, q.cvalue<1>())};
            polygon.insert(polygon.begin() + static_cast<std::ptrdiff_t>(firstHop + 1), detour.begin(),
                           detour.end());
            polygons.emplace_back(name, std::move(polygon));
        } else if (hops >= 2) {
            // Across 0 h: one copy in [pi, 3 pi), one in (-pi, pi].
            std::vector<Direction> lowered = polygon;
            for (Direction& d : polygon)
                if (d.cvalue<0>() < kPi)
                    d = Direction(d.cvalue<0>() + kTwoPi, d.cvalue<1>());
            for (Direction& d : lowered)
                if (d.cvalue<0>() > kPi)
                    d = Direction(d.cvalue<0>() - kTwoPi, d.cvalue<1>());
            polygons.emplace_back(name, std::move(polygon));
            polygons.emplace_back(name, std::move(lowered));
        } else {
            polygons.emplace_back(name, std::move(polygon));
        }
    }
    polygons_ = std::move(polygons);
}

bool ConstellationBoundaryProvider::contains(const std::vector<Direction>& polygon, double longitude,
                                             double latitude)
{
    bool inside = false;
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        const double lonA = polygon[i].cvalue<0>();
        const double latA = polygon[i].cvalue<1>();
        const double lonB = polygon[i + 1].cvalue<0>();
        const double latB = polygon[i + 1].cvalue<1>();
        if ((latB > latitude) != (latA > latitude)) {
            const double x = lonB + (latitude - latB) / (latA - latB) * (lonA - lonB);
            if (longitude < x)
                inside = !inside;
        }
    }
    return inside;
}

std::string ConstellationBoundaryProvider::getShortNameFromPosition(Direction direction) const
{
    const double latitude = direction.cvalue<1>();
    if (latitude < -kHalfPi || latitude > kHalfPi)
        throw std::runtime_error("Position latitude must be normalized in the [-pi/2, pi/2] interval");
    double longitude = direction.cvalue<0>();
    // Whole turns without a loop (non-finite values stay as they are).
    longitude = reduceIntoPositiveRange(longitude, kTwoPi);
    for (const Polygon& polygon : polygons_) {
        if (polygon.second.size() < 2)
            continue;
        if (contains(polygon.second, longitude, latitude))
            return polygon.first;
    }
    using internal::stringnumbers::toString;
    throw std::runtime_error("No constellation contains the location (" + toString(direction.cvalue<0>(), 8) +
                             " rad ," + toString(direction.cvalue<1>(), 8) + " rad)");
}

} // namespace ambrix
