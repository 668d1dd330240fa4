// The star catalogue of the listing tests and benchmarks: four bright
// ecliptic stars in the Hipparcos new-reduction layout and the lines of the
// IAU-CSN 2022 edition naming them and Achernar (HIP 7588, which has no
// position here).
#pragma once

#include "../../data/starfixtures.h"

#include <fstream>
#include <set>
#include <string>

namespace ambrix::test {

inline const HipparcosLine kFixtureStars[] = {
    // HIP, RA and Dec (rad, epoch 1991.25: the IAU-CSN J2000 places moved back
    // by the proper motions), parallax (mas), proper motions (mas/yr), Hp, B-V.
    {21421, 1.2039281556, 0.2881496922, 48.94, 63.45, -188.94, 0.99, 1.538},  // Aldebaran
    {49669, 2.6545337418, 0.2088669622, 41.13, -248.73, 5.59, 1.39, -0.087},  // Regulus
    {65474, 3.5133190198, -0.1948004644, 13.06, -42.35, -30.67, 0.98, -0.235}, // Spica
    {80763, 4.3171059016, -0.4613244918, 5.89, -12.11, -23.30, 1.06, 1.865},   // Antares
};

// The Hipparcos file of the four stars.
inline std::string hipparcosFixture()
{
    std::string text;
    for (const HipparcosLine& star : kFixtureStars)
        text += hipparcosLine(star) + "\n";
    return text;
}

// The comment lines of the CSN 2022 edition (the file at csnPath) and the
// lines of the four stars and of Achernar.
inline std::string csnFixture(const std::string& csnPath)
{
    std::ifstream in(csnPath);
    const std::set<std::string> names{"Aldebaran", "Regulus", "Spica", "Antares", "Achernar"};
    std::string line, text;
    while (std::getline(in, line)) {
        const std::string first = line.substr(0, line.find(' '));
        if (line.empty() || line[0] == '#' || line[0] == '$' || names.count(first) != 0)
            text += line + "\n";
    }
    return text;
}

} // namespace ambrix::test
