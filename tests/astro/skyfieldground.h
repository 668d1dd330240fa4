// Skyfield's view of ground points at given dates, computed at test time by
// reference/skyfield_ground_check.py under /usr/bin/python3 (Debian
// python3-skyfield) on DE405: the topocentric separation of the Moon from the
// Sun, their apparent radii and the Sun's altitude (radians, airless).
#pragma once

#include "astro/solareclipse/grounddirection.h"
#include "../engine/positions/positionsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace ambrix::test {

struct SkyfieldGroundView {
    double separation, sunRadius, moonRadius, sunAltitude;
};

inline bool skyfieldAvailable()
{
    return std::system("/usr/bin/python3 -c 'import skyfield' > /dev/null 2>&1") == 0;
}

// One view per point (date shifted by offsetSeconds), in order; empty when
// the script fails or gives another count.
inline std::vector<SkyfieldGroundView> skyfieldGroundViews(const std::vector<DatedGroundPoint>& points,
                                                           double offsetSeconds = 0)
{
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
    const std::string command = "/usr/bin/python3 " AMBRIX_SOURCE_DIR "/tests/astro/reference/skyfield_ground_check.py " +
                                de405Spk() + " " + input.string();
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

} // namespace ambrix::test
