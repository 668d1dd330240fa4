// Skyfield's view of ground points at given dates, computed at test time by
// reference/skyfield_ground_check.py under /usr/bin/python3 (Debian
// python3-skyfield) on DE405: the topocentric separation of the Moon from the
// source (the Sun, or a star of radius 0 from its catalogue record), their
// apparent radii and the source's altitude (radians, airless); and
// Shapely's verdict on a ring (reference/shapely_ring_check.py, Debian
// python3-shapely).
#pragma once

#include "astro/solareclipse/grounddirection.h"
#include "base/starposdata.h"
#include "../engine/positions/positionsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace ambrix::test {

// The bounds of the ground checks (radians): a point of a shadow's edge
// within 0.5 arcsecond of it, a point on the horizon within 0.01 degree.
inline constexpr double kGroundEdgeTolerance = 0.5 * 3.141592653589793 / 648000;
inline constexpr double kGroundHorizonTolerance = 0.01 * 3.141592653589793 / 180;

// For a star source, sunRadius is 0 and sunAltitude the star's altitude.
struct SkyfieldGroundView {
    double separation, sunRadius, moonRadius, sunAltitude;
};

inline bool skyfieldAvailable()
{
    return std::system("/usr/bin/python3 -c 'import skyfield' > /dev/null 2>&1") == 0;
}

// One view per point (date shifted by offsetSeconds), in order, of the Sun or
// of the star given (its proper motion in right ascension times cos(dec));
// empty when the script fails or gives another count.
inline std::vector<SkyfieldGroundView> skyfieldGroundViews(const std::vector<DatedGroundPoint>& points,
                                                           double offsetSeconds = 0,
                                                           const std::optional<StarPosData>& star = std::nullopt)
{
    if (star && star->properMotionRA)
        return {};
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("ambrix_skyfield_ground_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(input);
        out << std::setprecision(17);
        for (const DatedGroundPoint& p : points) {
            const auto& t = std::get<0>(p);
            out << (t.date1() + (t.date2() + offsetSeconds / 86400.0)) << ' ' << std::get<1>(p).cvalue<0>() << ' '
                << std::get<1>(p).cvalue<1>() << '\n';
        }
    }
    std::ostringstream source;
    if (star)
        source << std::setprecision(17) << " star " << star->rightAscension.data() << ' ' << star->declination.data()
               << ' ' << (star->properMotionRACosDec ? star->properMotionRACosDec->data() : 0.0) << ' '
               << star->properMotionDec.data() << ' ' << (star->parallax ? star->parallax->data() : 0.0) << ' '
               << star->epoch;
    const std::string command = "/usr/bin/python3 " AMBRIX_SOURCE_DIR "/tests/astro/reference/skyfield_ground_check.py " +
                                de405Spk() + " " + input.string() + source.str();
    std::vector<SkyfieldGroundView> views;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::istringstream line(buffer);
            SkyfieldGroundView v{};
            if (line >> v.separation >> v.sunRadius >> v.moonRadius >> v.sunAltitude)
                views.push_back(v);
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(input);
    if (views.size() != points.size())
        views.clear();
    return views;
}

// Every stride-th point of the lines (a list of dated lines), and the last
// one of each line: the points a ground check asks about.
template <class Lines>
std::vector<DatedGroundPoint> sampledPoints(const Lines& lines, std::size_t stride)
{
    std::vector<DatedGroundPoint> points;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i)
            if (i % stride == 0 || i + 1 == line.size())
                points.push_back(line[i]);
    return points;
}

inline bool shapelyAvailable()
{
    return std::system("/usr/bin/python3 -c 'import shapely' > /dev/null 2>&1") == 0;
}

// Shapely's verdict on a ring of ground points (longitude, latitude in
// degrees, the longitudes made continuous along the ring, a ring about a pole
// closed over it): whether its polygon is valid, whether it turns counter-clockwise,
// and for each of points whether it lies inside; empty without an answer.
struct ShapelyRingView {
    bool valid, counterClockwise;
    std::vector<bool> inside;
};
inline std::optional<ShapelyRingView> shapelyRingView(const std::vector<GroundPoint>& ring,
                                                      const std::vector<GroundPoint>& points)
{
    constexpr double degree = 180 / 3.141592653589793;
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("ambrix_shapely_ring_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(input);
        // Longitudes made continuous along the ring, for rings crossing the
        // antimeridian; a ring that turns once about a pole is started at its
        // point nearest to the pole and closed over the pole.
        const auto unwrap = [&](std::size_t start) {
            std::vector<std::pair<double, double>> plane;
            double shift = 0;
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const GroundPoint& p = ring[(start + k) % ring.size()];
                const double lon = p.cvalue<0>() * degree, lat = p.cvalue<1>() * degree;
                if (k > 0 && lon + shift - plane.back().first > 180)
                    shift -= 360;
                else if (k > 0 && lon + shift - plane.back().first < -180)
                    shift += 360;
                plane.emplace_back(lon + shift, lat);
            }
            return plane;
        };
        std::vector<std::pair<double, double>> plane = unwrap(0);
        if (!plane.empty() && std::fabs(std::fabs(plane.back().first - plane.front().first) - 360) < 1) {
            const auto [low, high] = std::minmax_element(plane.begin(), plane.end(),
                                                         [](const auto& a, const auto& b) { return a.second < b.second; });
            const bool north = high->second > -low->second;
            const std::size_t start = static_cast<std::size_t>((north ? high : low) - plane.begin());
            plane = unwrap(start);
            const double first = plane.front().first, last = plane.back().first;
            plane.emplace_back(last, north ? 90.0 : -90.0);
            plane.emplace_back(first, north ? 90.0 : -90.0);
        }
        out << std::setprecision(17) << "R " << plane.size() << '\n';
        for (const auto& [lon, lat] : plane)
            out << lon << ' ' << lat << '\n';
        // Points shifted by whole turns into the ring's span of longitude.
        double west = 0;
        for (std::size_t i = 0; i < plane.size(); ++i)
            west = i == 0 ? plane[i].first : std::min(west, plane[i].first);
        for (const GroundPoint& p : points) {
            const double lon = p.cvalue<0>() * degree;
            out << "P " << lon + 360 * std::floor((west + 360 - lon) / 360) << ' ' << p.cvalue<1>() * degree << '\n';
        }
    }
    const std::string command =
        "/usr/bin/python3 " AMBRIX_SOURCE_DIR "/tests/astro/reference/shapely_ring_check.py " + input.string();
    std::optional<ShapelyRingView> view;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        ShapelyRingView v{false, false, {}};
        bool ring = false;
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::istringstream line(buffer);
            std::string tag;
            int a = 0, b = 0;
            line >> tag >> a;
            if (tag == "R" && (line >> b)) {
                v.valid = a == 1;
                v.counterClockwise = b == 1;
                ring = true;
            } else if (tag == "P") {
                v.inside.push_back(a == 1);
            }
        }
        ::pclose(pipe);
        if (ring && v.inside.size() == points.size())
            view = v;
    }
    std::filesystem::remove(input);
    return view;
}

} // namespace ambrix::test
