// The pairing of the engine's events with a peer's, event by event, for the
// benchmarks whose peers give events of several bodies or kinds over spans
// of years, or answers of places: dates tagged by body and kind, the events
// left unpaired and the pairs beyond the tolerance printed one a line (so
// that a failed run shows which events differ), and the check of two sets
// of places.
#pragma once

#include "benchengine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::bench {

// The Julian day of an event tagged tag (0, 1, ...: a body and a kind), for
// the pairing of events of several tags: shifted by 100,000 days a tag, far
// more than any span of the benchmarks, so that events of different tags are
// never paired.
inline double taggedDate(int tag, double julianDay) { return julianDay + 100000.0 * tag; }

// The tag and the Julian day of a tagged date (of a Julian day from 2,400,000 to 2,500,000).
inline int tagOf(double tagged) { return static_cast<int>(std::floor((tagged - 1.0e6) / 100000.0)) - 14; }
inline double untagged(double tagged) { return tagged - 100000.0 * tagOf(tagged); }

// The calendar date (UT or TT as the Julian day) of a Julian day, "YYYY-MM-DD hh:mm:ss".
inline std::string calendarOf(double julianDay)
{
    // Fliegel and Van Flandern, the inverse of julianDayOfCalendar.
    // Rounded to the second first, so that a time of day never reads 24:00:00.
    const double shifted = std::round((julianDay + 0.5) * 86400.0) / 86400.0;
    long l = static_cast<long>(std::floor(shifted)) + 68569;
    const long n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long j = 80 * l / 2447;
    const long day = l - 2447 * j / 80;
    l = j / 11;
    const long month = j + 2 - 12 * l, year = 100 * (n - 49) + i + l;
    const long seconds = std::lround((shifted - std::floor(shifted)) * 86400.0);
    char text[96];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld %02ld:%02ld:%02ld", year, month, day, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

// The pairing of checkEventDates (both lists sorted, each date paired with
// the first unpaired one of the other list within window seconds), its
// counters prefix + "paired", "unpaired" and "max_dt_s", and its failure on a
// date unpaired, a pair beyond tolerance seconds or nothing to compare.
// Loose dates of either side (events of another definition, said where they
// are filed: peerLoose of the peer, engineLoose of the engine) are paired as
// well, but a pair with a loose date is held to the window alone and a loose
// date left unpaired is no failure: counted in prefix + "loose_pairs" and
// "loose_alone". Beforehand, on standard error, one line per event left
// unpaired and per pair beyond the tolerance or loose: the tag (names[tag]
// when given), the date, detail(tagged date) when given (for a pair, of the
// engine's date), and the difference.
inline bool checkEventDatesShowing(benchmark::State& state, const std::vector<double>& engine,
                                   const std::vector<double>& peer, double toleranceSeconds, double windowSeconds,
                                   const std::string& prefix, const std::vector<std::string>& names = {},
                                   const std::vector<double>& peerLoose = {},
                                   const std::function<std::string(double)>& detail = {},
                                   const std::vector<double>& engineLoose = {})
{
    // The dates of a side, each with whether it is loose, sorted.
    const auto side = [](const std::vector<double>& firm, const std::vector<double>& loose) {
        std::vector<std::pair<double, bool>> dates;
        for (const double d : firm)
            dates.emplace_back(d, false);
        for (const double d : loose)
            dates.emplace_back(d, true);
        std::sort(dates.begin(), dates.end());
        return dates;
    };
    const std::vector<std::pair<double, bool>> mine = side(engine, engineLoose), other = side(peer, peerLoose);
    const auto label = [&](double tagged) {
        const int tag = tagOf(tagged);
        return (tag >= 0 && static_cast<std::size_t>(tag) < names.size() ? names[static_cast<std::size_t>(tag)]
                                                                          : "tag " + std::to_string(tag)) +
               " " + calendarOf(untagged(tagged)) + (detail ? " (" + detail(tagged) + ")" : std::string());
    };
    std::size_t i = 0, j = 0, paired = 0, unpaired = 0, loosePairs = 0, looseAlone = 0;
    double largest = 0;
    const auto alone = [&](const std::pair<double, bool>& date, const char* whose) {
        ++(date.second ? looseAlone : unpaired);
        std::fprintf(stderr, "%s%s: the %s alone%s\n", prefix.c_str(), label(date.first).c_str(), whose,
                     date.second ? " (loose)" : "");
    };
    while (i < mine.size() && j < other.size()) {
        const double seconds = (other[j].first - mine[i].first) * 86400.0;
        if (std::fabs(seconds) <= windowSeconds) {
            const bool loose = mine[i].second || other[j].second;
            if (loose)
                ++loosePairs;
            else
                largest = std::max(largest, std::fabs(seconds));
            if (loose || std::fabs(seconds) > toleranceSeconds)
                std::fprintf(stderr, "%s%s: the peer %+.1f s%s\n", prefix.c_str(), label(mine[i].first).c_str(),
                             seconds, loose ? " (loose)" : "");
            ++paired, ++i, ++j;
        } else if (seconds > 0) {
            alone(mine[i++], "engine's");
        } else {
            alone(other[j++], "peer's");
        }
    }
    for (; i < mine.size(); ++i)
        alone(mine[i], "engine's");
    for (; j < other.size(); ++j)
        alone(other[j], "peer's");
    state.counters[prefix + "paired"] = static_cast<double>(paired);
    state.counters[prefix + "unpaired"] = static_cast<double>(unpaired);
    state.counters[prefix + "max_dt_s"] = largest;
    if (!peerLoose.empty() || !engineLoose.empty()) {
        state.counters[prefix + "loose_pairs"] = static_cast<double>(loosePairs);
        state.counters[prefix + "loose_alone"] = static_cast<double>(looseAlone);
    }
    if (paired > loosePairs && unpaired == 0 && largest <= toleranceSeconds)
        return true;
    failPairedDates(state, prefix, mine.size(), other.size(), unpaired, largest, toleranceSeconds);
    return false;
}

// checkEntryDates through checkEventDatesShowing.
// The loose dates (checkEventDatesShowing) are those filed under
// peer + "/" + what + "/loose" and what + "/1/loose".
inline bool checkEntryDatesShowing(benchmark::State& state, const std::string& what, const std::string& peer,
                                   double toleranceSeconds, double windowSeconds,
                                   const std::vector<std::string>& names = {},
                                   const std::function<std::string(double)>& detail = {})
{
    const auto [engine, other] = entryDatePair(state, what, peer);
    if (!engine)
        return false;
    const auto& d = entryDates();
    const auto loose = d.find(peer + "/" + what + "/loose"), mine = d.find(what + "/1/loose");
    return checkEventDatesShowing(state, *engine, *other, toleranceSeconds, windowSeconds, peer + "_" + what + "_",
                                  names, loose == d.end() ? std::vector<double>() : loose->second, detail,
                                  mine == d.end() ? std::vector<double>() : mine->second);
}

// Checks that the engine and a peer answer yes for the same members (places,
// samples: their indexes): sets the counters prefix + "both", "engine_only"
// and "peer_only", prints each member on one side only on standard error
// (name(index) its text), and with any such member skips the entry with the
// figures and returns false.
template <class Name>
bool checkSameMembers(benchmark::State& state, const std::vector<int>& engine, const std::vector<int>& peer,
                      const std::string& prefix, Name name)
{
    const std::set<int> a(engine.begin(), engine.end()), b(peer.begin(), peer.end());
    std::size_t both = 0, engineOnly = 0, peerOnly = 0;
    for (const int k : a) {
        if (b.count(k)) {
            ++both;
        } else {
            ++engineOnly;
            std::fprintf(stderr, "%s%s: the engine's alone\n", prefix.c_str(), name(k).c_str());
        }
    }
    for (const int k : b)
        if (!a.count(k)) {
            ++peerOnly;
            std::fprintf(stderr, "%s%s: the peer's alone\n", prefix.c_str(), name(k).c_str());
        }
    state.counters[prefix + "both"] = static_cast<double>(both);
    state.counters[prefix + "engine_only"] = static_cast<double>(engineOnly);
    state.counters[prefix + "peer_only"] = static_cast<double>(peerOnly);
    if (engineOnly == 0 && peerOnly == 0)
        return true;
    char message[200];
    std::snprintf(message, sizeof message, "%sthe engine and the peer disagree: %zu of the engine's alone, %zu of the peer's",
                  prefix.c_str(), engineOnly, peerOnly);
    state.SkipWithError(message);
    return false;
}

} // namespace ambrix::bench
