// The peers of the benchmarks that compute values at dates (magnitudes,
// elongations, nutation, positions) rather than find events: a peer command
// over a share of the dates (their indices first to last), run once in one
// process over them all and again as one process per hardware thread, its
// values read back, and the check of its values against the engine's, date
// for date, within a stated tolerance.
#pragma once

#include "benchengine.h"

#include "tablegenerator/cellcolumn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace ambrix::bench {

// The values of the cells of a table column in row order: a number as it is,
// an angle in its decimal unit; NaN for any other cell (an empty one, an angle
// in sexagesimal fields).
inline std::vector<double> numbersOf(const tablegenerator::CellColumn& column)
{
    std::vector<double> values;
    values.reserve(column.size());
    for (std::size_t r = 0; r < column.size(); ++r)
        values.push_back(column.visit(r, [](const auto& cell) {
            using Cell = std::decay_t<decltype(cell)>;
            if constexpr (std::is_same_v<Cell, double>) {
                return cell;
            } else if constexpr (std::is_same_v<Cell, Angle<double>>) {
                const auto& value = cell.getValue();
                return std::holds_alternative<double>(value) ? std::get<double>(value)
                                                             : std::numeric_limits<double>::quiet_NaN();
            } else {
                return std::numeric_limits<double>::quiet_NaN();
            }
        }));
    return values;
}

// A peer's answers: the values of the lines of its output after the first
// (runPeer's dates) and the labels before them.
struct PeerValues {
    std::vector<double> values;
    std::vector<std::string> labels;

    // The values of the lines that carry the label, in their order.
    std::vector<double> labelled(const std::string& label) const
    {
        std::vector<double> chosen;
        for (std::size_t k = 0; k < values.size() && k < labels.size(); ++k)
            if (labels[k] == label)
                chosen.push_back(values[k]);
        return chosen;
    }
};

// Runs the peer over the whole set of dates (commandOf(first, last), its
// output "<count> <seconds>" then one value a line, runPeer) once per
// iteration, filed as entry, its answers kept in answers; then as one process
// per hardware thread, each over its share of first to last
// (filePeerProcesses), filed as entry + "/processes". False, with the entry
// skipped, when the peer does not run.
inline bool runPeerShares(benchmark::State& state, const std::string& entry, int first, int last,
                          const std::function<std::string(int, int)>& commandOf, PeerValues& answers)
{
    const std::optional<double> taken = timePeer(state, commandOf(first, last), &answers.values, &answers.labels);
    if (!taken)
        return false;
    entrySeconds()[entry] = *taken;
    filePeerProcesses(state, entry, first, last, commandOf);
    return true;
}

// The difference of two values: plain, or of two angles in the unit of a
// full turn turn (the shorter way round).
inline double valueDifference(double engine, double peer, double turn)
{
    double d = std::fabs(engine - peer);
    if (turn > 0) {
        d = std::fmod(d, turn);
        d = std::min(d, turn - d);
    }
    return d;
}

// Compares the engine's values with a peer's, date for date (the same
// dates in the same order; turn > 0 for angles, the unit of a full turn), at
// the indices that counted accepts (all when empty). Sets the counters
// prefix + "compared" (the pairs of finite values),
// prefix + "max_diff_" + unit (the largest difference times scale, in unit)
// and prefix + "worst_index" (the date index of that difference). Skips the
// entry with the figures and returns false when the counts differ, a value
// is finite on one side alone, nothing is compared or a difference exceeds
// tolerance (in unit).
inline bool checkValues(benchmark::State& state, const std::vector<double>& engine, const std::vector<double>& peer,
                        double tolerance, const std::string& prefix, const std::string& unit, double scale = 1.0,
                        double turn = 0.0, const std::function<bool(std::size_t)>& counted = {})
{
    char message[240];
    if (engine.size() != peer.size()) {
        std::snprintf(message, sizeof message, "%sthe engine gave %zu values, the peer %zu", prefix.c_str(),
                      engine.size(), peer.size());
        state.SkipWithError(message);
        return false;
    }
    std::size_t compared = 0, lone = 0, worst = 0;
    double largest = 0;
    for (std::size_t k = 0; k < engine.size(); ++k) {
        if (counted && !counted(k))
            continue;
        const bool a = std::isfinite(engine[k]), b = std::isfinite(peer[k]);
        if (a != b)
            ++lone;
        if (!a || !b)
            continue;
        ++compared;
        const double d = scale * valueDifference(engine[k], peer[k], turn);
        if (d > largest) {
            largest = d;
            worst = k;
        }
    }
    state.counters[prefix + "compared"] = static_cast<double>(compared);
    state.counters[prefix + "max_diff_" + unit] = largest;
    state.counters[prefix + "worst_index"] = static_cast<double>(worst);
    if (compared > 0 && lone == 0 && largest <= tolerance)
        return true;
    std::snprintf(message, sizeof message,
                  "%sthe engine and the peer disagree: %zu values finite on one side alone, largest difference "
                  "%.3g %s at index %zu (tolerance %.3g %s) over %zu",
                  prefix.c_str(), lone, largest, unit.c_str(), worst, tolerance, unit.c_str(), compared);
    state.SkipWithError(message);
    return false;
}

// Compares two lists of directions date for date, longitudes and latitudes in
// degrees (right ascension and declination, azimuth and elevation), at the
// indices counted accepts (all when empty): sets the counters prefix +
// "compared", "max_dlon_coslat_arcsec" (the longitude difference as an arc,
// the shorter way round) and "max_dlat_arcsec"; skips the entry with the
// figures and returns false when the counts differ, nothing is compared or a
// difference exceeds its tolerance (arcseconds).
inline bool checkDirections(benchmark::State& state, const std::vector<double>& engineLon,
                            const std::vector<double>& engineLat, const std::vector<double>& peerLon,
                            const std::vector<double>& peerLat, double lonArcsec, double latArcsec,
                            const std::string& prefix, const std::function<bool(std::size_t)>& counted = {})
{
    char message[240];
    const std::size_t n = engineLon.size();
    if (engineLat.size() != n || peerLon.size() != n || peerLat.size() != n) {
        std::snprintf(message, sizeof message, "%sthe engine gave %zu directions, the peer %zu", prefix.c_str(), n,
                      peerLon.size());
        state.SkipWithError(message);
        return false;
    }
    constexpr double radian = 3.14159265358979323846 / 180.0;
    std::size_t compared = 0;
    double lon = 0, lat = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if ((counted && !counted(k)) || !std::isfinite(engineLon[k] + engineLat[k] + peerLon[k] + peerLat[k]))
            continue;
        ++compared;
        lon = std::max(lon, 3600.0 * valueDifference(engineLon[k], peerLon[k], 360.0) * std::cos(engineLat[k] * radian));
        lat = std::max(lat, 3600.0 * std::fabs(engineLat[k] - peerLat[k]));
    }
    state.counters[prefix + "compared"] = static_cast<double>(compared);
    state.counters[prefix + "max_dlon_coslat_arcsec"] = lon;
    state.counters[prefix + "max_dlat_arcsec"] = lat;
    if (compared > 0 && lon <= lonArcsec && lat <= latArcsec)
        return true;
    std::snprintf(message, sizeof message,
                  "%sthe engine and the peer disagree: %.3g\" in longitude (times cos latitude), %.3g\" in latitude "
                  "over %zu (tolerances %.3g\", %.3g\")",
                  prefix.c_str(), lon, lat, compared, lonArcsec, latArcsec);
    state.SkipWithError(message);
    return false;
}

} // namespace ambrix::bench
