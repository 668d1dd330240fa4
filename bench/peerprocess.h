// The speed peers of the event benchmarks, run as processes: the command line
// of a peer script of bench/peers/ (Astronomy Engine under node, Skyfield
// under /usr/bin/python3) over 1960-2059, and its "<count> <seconds>" answer.
#pragma once

#include "benchengine.h"

#include <cstdio>
#include <string>

namespace ambrix::bench {

// Runs a peer command and reads "<count> <seconds>" from its output; false
// with the reason in error when it cannot run or answers otherwise.
inline bool runPeer(const std::string& command, double& count, double& secondsTaken, std::string& error)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        error = "cannot start: " + command;
        return false;
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status != 0 || std::sscanf(output.c_str(), "%lf %lf", &count, &secondsTaken) != 2) {
        error = "peer failed (run scripts/install-deps.sh): " + command + ": " + output.substr(0, 200);
        return false;
    }
    return true;
}

// The command of peer ("AstronomyEngine" or "Skyfield") for the search what
// of the peer scripts astronomy_engine_<family>.js and skyfield_<family>.py.
inline std::string peerCommand(const std::string& peer, const std::string& family, const std::string& what)
{
    const std::string dir = std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/";
    if (peer == "AstronomyEngine")
        return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + dir +
               "astronomy_engine_" + family + ".js " + what + " 1960 2059";
    return "/usr/bin/python3 " + dir + "skyfield_" + family + ".py " + what + " 1960 2059 " +
           data("ephemeris/de405_1959_2060.bsp");
}

} // namespace ambrix::bench
