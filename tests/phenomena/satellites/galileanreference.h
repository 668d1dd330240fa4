// The phenomena of the four Galilean satellites seen from the Earth's centre,
// 2020-2024, by the ray-geometry script of reference/ (jplephem on DE405 and
// the Galilean SPK, pck00010's ellipsoid and pole, light time per body, hidden
// events left out): one line "code satellite day fraction" per phenomenon,
// TDB, in date order. Read from the checkout (AMBRIX_SOURCE_DIR).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {

struct GalileanReferenceEvent {
    std::string code; // "ECD" ... "SHE"
    int satellite;    // 501 to 504
    double whole, fraction;
};

inline std::vector<GalileanReferenceEvent> readGalileanPhenomena()
{
    std::ifstream in(std::string(AMBRIX_SOURCE_DIR) +
                     "/tests/phenomena/satellites/reference/galilean_phenomena_2020_2024.txt");
    std::vector<GalileanReferenceEvent> events;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        GalileanReferenceEvent e;
        fields >> e.code >> e.satellite >> e.whole >> e.fraction;
        events.push_back(e);
    }
    return events;
}

} // namespace ambrix::test
