// What the benchmarks share: the paths of the shared data, the DE405 kernel set
// (the SPK, pck00010.tpc and DE405's constants), an engine configured from a
// configuration text, the event benchmarks' engine, the timed run of a search
// at a budget, the speed peers run as processes (scripts of bench/peers/,
// Astronomy Engine under node, Skyfield under /usr/bin/python3, answering
// "<count> <seconds>") and the ratios of the peers' times over the engine's.
#pragma once

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "tablegenerator/cellcolumn.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::bench {

// The user and system seconds of the process so far, every thread.
inline double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The machine's load averages over 1, 5 and 15 minutes ("/proc/loadavg"), printed
// beside a benchmark's figures: on a loaded machine the wall-clock figures are not
// the machine's at rest.
inline std::string machineLoad()
{
    FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file)
        return "unknown";
    double one = 0, five = 0, fifteen = 0;
    const int read = std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen);
    std::fclose(file);
    if (read != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

inline std::string data(const std::string& relative) { return std::string(AMBRIX_SHARED_DATA_DIR) + "/" + relative; }

inline ConfigReader readerOf(const std::string& text)
{
    ConfigReader reader;
    std::istringstream stream(text);
    stream >> reader;
    return reader;
}

// The "files" member of a "tabulixprovider" section naming the DE405 kernel set.
inline std::string de405Files()
{
    return R"("files": [")" + data("ephemeris/de405_1959_2060.bsp") + R"(", ")" + data("spice/pck00010.tpc") +
           R"(", ")" + std::string(AMBRIX_SOURCE_DIR) + R"(/data/spice/de405_constants.tpc"])";
}

// An engine after the library's start-up call, configured from the text.
inline std::unique_ptr<Ambrix> makeEngine(const std::string& configuration)
{
    init();
    auto made = std::make_unique<Ambrix>();
    made->loadConfig(readerOf(configuration));
    return made;
}

// The configuration of the event benchmarks' engine: the prefetched DE405
// kernel set, C04 with the long-term UT1-TT spline, the Earth by IAU 2006A
// with the pole and the offsets, SOFA TT-TDB, light time, deflection and
// aberration (the shipped engine configuration), then the members of more
// (a JSON member list starting with a comma, or empty).
inline std::string eventEngineConfiguration(const std::string& more)
{
    return R"({"data": {"tabulixprovider": {"prefetch": true, )" + de405Files() + R"(, "planetcenter": []},
            "ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + data("time/ut1mtt_spline_s15_2020.txt") + R"("},
            "eopprovider": {"fileSolution": ")" + data("eop/eopc04_IAU2000.62-now") +
           R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
            "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
            "Aberration-LightDeflection-Relativity1": {},
            "Aberration-ProperDirection-Relativity1": {})" +
           more + "}";
}

// The engine of eventEngineConfiguration(""), built once.
inline Ambrix& apparentEventEngine()
{
    static std::unique_ptr<Ambrix> e = makeEngine(eventEngineConfiguration(""));
    return *e;
}

// All the models of apparentEventEngine applied.
inline const AppliedModel& apparentEventModels()
{
    static const AppliedModel applied(apparentEventEngine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1"}));
    return applied;
}

// The event engine with the centre-of-mass Moon of the solar eclipses, built once.
inline Ambrix& solarEclipseEngine()
{
    static std::unique_ptr<Ambrix> e =
        makeEngine(eventEngineConfiguration(R"(, "SolarEclipse-VRTA2021-CenterOfMass": {})"));
    return *e;
}

// The models of solarEclipseEngine applied, that Moon model included.
inline const AppliedModel& solarEclipseModels()
{
    static const AppliedModel applied(solarEclipseEngine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "SolarEclipse-VRTA2021-CenterOfMass"}));
    return applied;
}

// Runs a peer command and reads "<count> <seconds>" from its output; false
// with the reason in error when it cannot start, fails or prints otherwise.
// A peer that prints its events' dates after that line, one Julian day a line
// (last on the line, after any label), gives them in dates when asked, and
// the labels (the text before the date) in labels.
inline bool runPeer(const std::string& command, double& count, double& secondsTaken, std::string& error,
                    std::vector<double>* dates = nullptr, std::vector<std::string>* labels = nullptr)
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
    if (labels)
        labels->clear();
    if (dates) {
        dates->clear();
        std::istringstream lines(output);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            const std::size_t last = line.find_last_of(' ');
            const char* text = line.c_str() + (last == std::string::npos ? 0 : last + 1);
            char* end = nullptr;
            const double date = std::strtod(text, &end);
            if (end == text)
                continue;
            dates->push_back(date);
            if (labels)
                labels->push_back(last == std::string::npos ? std::string() : line.substr(0, last));
        }
    }
    return true;
}

// Runs search once per iteration on the entry's budget (its argument: 1, or 0
// for the process budget), sets the counters "events" (what search returned)
// and "budget"; returns the mean seconds of one run.
template <class Search>
double timeOnBudget(benchmark::State& state, Search search)
{
    std::optional<testing::BudgetScope> scope;
    if (state.range(0) > 0)
        scope.emplace(static_cast<std::int32_t>(state.range(0)));
    std::size_t events = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        events = search();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["budget"] = execution::getConcurrency();
    return total / static_cast<double>(state.iterations());
}

// Runs the peer command once per iteration, its own seconds as the manual
// time, its count as the counter "events", the dates and labels it prints
// (runPeer) in dates and labels when given; returns the mean seconds, or
// nothing when it failed (the entry then skipped with the reason).
inline std::optional<double> timePeer(benchmark::State& state, const std::string& command,
                                     std::vector<double>* dates = nullptr, std::vector<std::string>* labels = nullptr)
{
    double count = 0, total = 0;
    for (auto _ : state) {
        double taken = 0;
        std::string error;
        if (!runPeer(command, count, taken, error, dates, labels)) {
            state.SkipWithError(error.c_str());
            return std::nullopt;
        }
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = count;
    return total / static_cast<double>(state.iterations());
}

// 1960-01-01 and 2060-01-01 00:00 TT: the century of the event benchmarks.
inline const JulianDay<double, TT> k1960({2436934.0, 0.5}, TT());
inline const JulianDay<double, TT> k2060({2473459.0, 0.5}, TT());

// Mean seconds per run of the entries of this run, by entry name, for the
// ratios of the last entry.
inline std::map<std::string, double>& entrySeconds()
{
    static std::map<std::string, double> s;
    return s;
}

// The command of peer ("AstronomyEngine" or "Skyfield") for the search what
// of the peer scripts astronomy_engine_<family>.js and skyfield_<family>.py,
// over the years first to last (1960-2059 by default).
inline std::string peerCommand(const std::string& peer, const std::string& family, const std::string& what,
                               int first = 1960, int last = 2059)
{
    const std::string dir = std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/";
    const std::string years = " " + std::to_string(first) + " " + std::to_string(last);
    if (peer == "AstronomyEngine")
        return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + dir +
               "astronomy_engine_" + family + ".js " + what + years;
    return "/usr/bin/python3 " + dir + "skyfield_" + family + ".py " + what + years + " " +
           data("ephemeris/de405_1959_2060.bsp");
}

// A peer's search over the years first to last as one process per hardware
// thread (at most one per year), started together, each over its share of the
// whole years (commandOf(from, to) its command; a peer over a span of days
// takes the units first to last as its days); the time is the longest of
// their own times (each process's search, its start excluded as in the
// one-process figure), the count their sum. Nothing, with the reason in
// error, when a process fails.
inline std::optional<double> timeCommandProcesses(int first, int last,
                                                  const std::function<std::string(int, int)>& commandOf,
                                                  double& count, std::string& error)
{
    const int years = last - first + 1;
    const int processes = std::min(years, std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
    std::vector<FILE*> pipes;
    for (int i = 0; i < processes; ++i) {
        const int from = first + years * i / processes, to = first + years * (i + 1) / processes - 1;
        const std::string command = commandOf(from, to);
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (!pipe) {
            error = "cannot start: " + command;
            break;
        }
        pipes.push_back(pipe);
    }
    double longest = 0;
    count = 0;
    bool failed = !error.empty();
    for (FILE* pipe : pipes) {
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        double n = 0, taken = 0;
        if (pclose(pipe) != 0 || std::sscanf(output.c_str(), "%lf %lf", &n, &taken) != 2) {
            if (!failed)
                error = "peer failed (run scripts/install-deps.sh): " + output.substr(0, 200);
            failed = true;
            continue;
        }
        count += n;
        longest = std::max(longest, taken);
    }
    if (failed)
        return std::nullopt;
    return longest;
}

// After a peer entry's iterations, the same number of runs as processes
// (timeCommandProcesses), filed as entry + "/processes", with the counters
// "processes_seconds" and "processes_events" and the machine's load; a
// failure is printed and sets the counter "processes_failed".
inline void filePeerProcesses(benchmark::State& state, const std::string& entry, int first, int last,
                              const std::function<std::string(int, int)>& commandOf)
{
    double total = 0, count = 0;
    const std::int64_t runs = std::max<std::int64_t>(1, state.iterations());
    for (std::int64_t k = 0; k < runs; ++k) {
        std::string error;
        const std::optional<double> taken = timeCommandProcesses(first, last, commandOf, count, error);
        if (!taken) {
            state.counters["processes_failed"] = 1;
            std::fprintf(stderr, "%s as processes: %s\n", entry.c_str(), error.c_str());
            return;
        }
        total += *taken;
    }
    const double seconds = total / static_cast<double>(runs);
    entrySeconds()[entry + "/processes"] = seconds;
    state.counters["processes_seconds"] = seconds;
    state.counters["processes_events"] = count;
    state.SetLabel("load " + machineLoad());
}

// The event counts of the entries of this run, by entry name, beside their
// times: what the engine and each peer found over the same span.
inline std::map<std::string, double>& entryEvents()
{
    static std::map<std::string, double> e;
    return e;
}

// Times search (returning its event count) at the budget state.range(0)
// (0: the process budget) and files it, with its count, as name + "/1" or "/all".
template <class Search>
void runEngine(benchmark::State& state, const std::string& name, Search search)
{
    const std::string entry = name + (state.range(0) == 1 ? "/1" : "/all");
    entrySeconds()[entry] = timeOnBudget(state, search);
    entryEvents()[entry] = state.counters["events"].value;
}

// The events' dates (Julian days) of the entries of this run that give them,
// by entry name: the engine's ("what/1") and each peer's, for the check of the
// answers (checkEntryDates).
inline std::map<std::string, std::vector<double>>& entryDates()
{
    static std::map<std::string, std::vector<double>> d;
    return d;
}

// Files the dates (Julian days) of the engine's events found, dates or
// tuples whose first members are the dates, as the dates of the entry
// name + "/1" (added to those filed before when more).
template <class Found>
void fileEngineDates(const std::string& name, const Found& found, bool more = false)
{
    std::vector<double>& dates = entryDates()[name + "/1"];
    if (!more)
        dates.clear();
    for (const auto& event : found) {
        if constexpr (requires { static_cast<double>(event); })
            dates.push_back(static_cast<double>(event));
        else
            dates.push_back(static_cast<double>(std::get<0>(event)));
    }
}

// The dates (Julian days) of the contacts of the kind greatest of the
// eclipses found (tuples whose second members are their contacts, tuples of
// the kind and the date).
template <class Found, class Event>
std::vector<double> contactDates(const Found& found, Event greatest)
{
    std::vector<double> dates;
    for (const auto& eclipse : found)
        for (const auto& contact : std::get<1>(eclipse))
            if (std::get<0>(contact) == greatest)
                dates.push_back(static_cast<double>(std::get<1>(contact)));
    return dates;
}

// The Julian day of a Gregorian date and time of day (the day number of
// Fliegel and Van Flandern), in the date's own scale.
inline double julianDayOfCalendar(int year, int month, int day, int hour, int minute, double second)
{
    const int a = (14 - month) / 12;
    const long y = year + 4800 - a, m = month + 12 * a - 3;
    const long number = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return static_cast<double>(number) - 0.5 + (hour + (minute + second / 60.0) / 60.0) / 24.0;
}

// The Julian days of the date cells of a table column, in row order, each in
// the scale of its cell (a Julian day as it is, a Gregorian date from its
// fields); other cells are passed over.
inline std::vector<double> julianDaysOf(const tablegenerator::CellColumn& column)
{
    std::vector<double> days;
    for (std::size_t r = 0; r < column.size(); ++r)
        column.visit(r, [&](const auto& cell) {
            if constexpr (std::is_same_v<std::decay_t<decltype(cell)>, Date<double>>)
                std::visit(
                    [&](const auto& form) {
                        if constexpr (requires { static_cast<double>(form); }) {
                            days.push_back(static_cast<double>(form));
                        } else if constexpr (std::is_same_v<std::decay_t<decltype(form.template cvalue<0>())>,
                                                            GregorianCalendarDateRaw>) {
                            const GregorianCalendarDateRaw& d = form.template cvalue<0>();
                            days.push_back(julianDayOfCalendar(d.year, d.month, d.day, d.hour, d.minute, d.second));
                        }
                    },
                    cell.template cvalue<0>());
        });
    return days;
}

// A date of an event of the kind kind (0, 1, ...) for checkEventDates: its
// Julian day shifted by 1000 days a kind, so that the events of different
// kinds (of a span shorter than that) are paired apart.
inline double kindDate(int kind, double julianDay) { return julianDay + 1000.0 * kind; }

// Skips the entry with the message of two lists of dates that do not pair:
// their sizes, the dates left unpaired and the largest difference.
inline void failPairedDates(benchmark::State& state, const std::string& prefix, std::size_t engineCount,
                            std::size_t peerCount, std::size_t unpaired, double largest, double toleranceSeconds)
{
    char message[240];
    std::snprintf(message, sizeof message,
                  "%sthe engine (%zu events) and the peer (%zu) disagree: %zu unpaired, largest difference %.3g s "
                  "(tolerance %.3g s)",
                  prefix.c_str(), engineCount, peerCount, unpaired, largest, toleranceSeconds);
    state.SkipWithError(message);
}

// Pairs the engine's event dates with a peer's (Julian days of one time
// scale, or of scales within a second of each other; kindDate for events of
// several kinds): both sorted, each date paired with the first unpaired one of
// the other list within window seconds.
// Sets the counters prefix + "paired", "unpaired" (dates of either list left
// without a pair) and "max_dt_s" (the largest difference of a pair, seconds).
// With a date unpaired, a difference beyond tolerance seconds or nothing to
// compare, skips the entry with the figures and returns false.
inline bool checkEventDates(benchmark::State& state, std::vector<double> engine, std::vector<double> peer,
                            double toleranceSeconds, double windowSeconds, const std::string& prefix = "")
{
    std::sort(engine.begin(), engine.end());
    std::sort(peer.begin(), peer.end());
    std::size_t i = 0, j = 0, paired = 0, unpaired = 0;
    double largest = 0;
    while (i < engine.size() && j < peer.size()) {
        const double seconds = (peer[j] - engine[i]) * 86400.0;
        if (std::fabs(seconds) <= windowSeconds) {
            largest = std::max(largest, std::fabs(seconds));
            ++paired, ++i, ++j;
        } else {
            ++unpaired;
            ++(seconds > 0 ? i : j);
        }
    }
    unpaired += (engine.size() - i) + (peer.size() - j);
    state.counters[prefix + "paired"] = static_cast<double>(paired);
    state.counters[prefix + "unpaired"] = static_cast<double>(unpaired);
    state.counters[prefix + "max_dt_s"] = largest;
    if (paired > 0 && unpaired == 0 && largest <= toleranceSeconds)
        return true;
    failPairedDates(state, prefix, engine.size(), peer.size(), unpaired, largest, toleranceSeconds);
    return false;
}

// The dates filed under the entries what + "/1" (the engine's) and
// peer + "/" + what; both null, with the entry skipped, when either has none.
inline std::pair<const std::vector<double>*, const std::vector<double>*>
entryDatePair(benchmark::State& state, const std::string& what, const std::string& peer)
{
    const auto& d = entryDates();
    const auto a = d.find(what + "/1"), b = d.find(peer + "/" + what);
    if (a == d.end() || b == d.end()) {
        state.SkipWithError((peer + "_" + what + "_no dates to compare").c_str());
        return {nullptr, nullptr};
    }
    return {&a->second, &b->second};
}

// checkEventDates on the dates of entryDatePair, the counters prefixed
// peer + "_" + what + "_"; false when either entry has no dates.
inline bool checkEntryDates(benchmark::State& state, const std::string& what, const std::string& peer,
                            double toleranceSeconds, double windowSeconds)
{
    const auto [engine, other] = entryDatePair(state, what, peer);
    return engine && checkEventDates(state, *engine, *other, toleranceSeconds, windowSeconds, peer + "_" + what + "_");
}

// One peer search per iteration, filed as peer + "/" + what; a peer that does
// not run skips the entry. The dates it prints are filed in entryDates.
//
// For a script that reads its span of years (byYears), as many runs again
// as one process per hardware thread (filePeerProcesses), filed as
// peer + "/" + what + "/processes".
inline void runPeerEntry(benchmark::State& state, const std::string& peer, const std::string& family,
                         const std::string& what, bool byYears = true)
{
    std::vector<double> dates;
    const std::optional<double> taken = timePeer(state, peerCommand(peer, family, what), &dates);
    if (!taken)
        return;
    entryDates()[peer + "/" + what] = std::move(dates);
    entrySeconds()[peer + "/" + what] = *taken;
    entryEvents()[peer + "/" + what] = state.counters["events"].value;
    if (!byYears)
        return;
    filePeerProcesses(state, peer + "/" + what, 1960, 2059,
                      [&](int from, int to) { return peerCommand(peer, family, what, from, to); });
}

// The time of the entry peer over that of the entry mine (above 1: mine is
// faster); 0 when either did not run. For an entry mine on every core (its
// name ending in "/all"), the peer run as one process per hardware thread
// (peer + "/processes") when that ran: all cores against all cores.
inline double ratioOf(const std::string& peer, const std::string& mine)
{
    const auto& s = entrySeconds();
    const bool allCores = mine.size() >= 4 && mine.compare(mine.size() - 4, 4, "/all") == 0;
    auto a = allCores ? s.find(peer + "/processes") : s.end();
    if (a == s.end())
        a = s.find(peer);
    const auto b = s.find(mine);
    return (a == s.end() || b == s.end() || b->second <= 0) ? 0.0 : a->second / b->second;
}

// Runs an in-process peer search once per iteration, its time as the manual
// time: run returns the count of events, or nothing after skipping the entry
// with its error. Sets the counter "events" and files the mean seconds under
// entry.
template <class Run>
void runInProcessPeer(benchmark::State& state, const std::string& entry, Run run)
{
    double total = 0;
    std::optional<int> count;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        count = run();
        if (!count)
            return;
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = *count;
    entrySeconds()[entry] = total / static_cast<double>(state.iterations());
    entryEvents()[entry] = *count;
}

// The counters peer + "_over_engine_" + threads: the time of each peer's
// search what over the engine's on one thread and on all cores.
// The counters peer + "_events_minus_engine": the peer's count of events of
// the search what less the engine's on one thread (0: the same count; the
// peers' definitions of an event may differ at the edges), where both ran.
inline void setEventDifferences(benchmark::State& state, const std::string& what, const std::string& peer,
                                const std::string& prefix)
{
    const auto& e = entryEvents();
    const auto a = e.find(peer + "/" + what), b = e.find(what + "/1");
    if (a != e.end() && b != e.end())
        state.counters[prefix + "events_minus_engine"] = a->second - b->second;
}

inline void setPeerRatios(benchmark::State& state, const std::string& what, const std::vector<std::string>& peers)
{
    for (const std::string& peer : peers) {
        for (const std::string threads : {"1", "all"})
            state.counters[peer + "_over_engine_" + threads] = ratioOf(peer + "/" + what, what + "/" + threads);
        setEventDifferences(state, what, peer, peer + "_");
    }
    state.SetLabel("load " + machineLoad());
}

// A place on the WGS84 ellipsoid at height 0 (degrees east and north), as the
// observer of its local east-north-up frame.
inline Observer surfaceObserver(double lonDeg, double latDeg)
{
    using A = Angle<double>;
    using E = Unit::eUnit;
    const A lon(A::value_type(std::in_place_index<0>, lonDeg), UnitAngle(E::Deg));
    const A lat(A::value_type(std::in_place_index<0>, latDeg), UnitAngle(E::Deg));
    const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> place(
        {lon, lat, ScalarQuantity<double, UnitSignedDistance>(0.0, UnitSignedDistance(E::Km))},
        CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399)));
    return Observer(Place(place), Frame(LocalCelestiodeticENU{}));
}

// Peer time over engine time (above 1: the engine is faster) for each search
// of whats, both peers and both budgets, for the entries that ran.
inline void setRatios(benchmark::State& state, const std::vector<std::string>& whats)
{
    for (const std::string& what : whats)
        for (const std::string peer : {"AstronomyEngine", "Skyfield"}) {
            for (const std::string threads : {"1", "all"})
                state.counters[peer + "_" + what + "_over_engine_" + threads] =
                    ratioOf(peer + "/" + what, what + "/" + threads);
            setEventDifferences(state, what, peer, peer + "_" + what + "_");
        }
    state.SetLabel("load " + machineLoad());
}

} // namespace ambrix::bench
