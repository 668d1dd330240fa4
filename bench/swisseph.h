// Swiss Ephemeris (Debian libswe-dev), a speed peer, on the DE405 file of the
// shared data (ephemeris/lnxp1959p2060.405, the same integration as the SPK),
// and its searches of the events of 1960-2059 timed as in-process peers.
#pragma once

#if AMBRIX_HAVE_SWE

#include "benchengine.h"

#include "timescale/ut1mttmodels.h"

#include <swephexp.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ambrix::bench {

// Points this thread's Swiss Ephemeris at the DE405 file (its state is per thread).
inline void useSwissEphemerisDe405()
{
    swe_set_ephe_path(data("ephemeris").c_str());
    char file[] = "lnxp1959p2060.405";
    swe_set_jpl_file(file);
}

// The largest difference (seconds) between Swiss Ephemeris's Delta T on the
// DE405 file and the TT-UT1 of the event engine (C04 with the long-term
// spline, apparentEventModels) at 1 January 0h of each year 1960-2059: what
// separates the peer's UT from the engine's where its Delta T is left as it
// is (the searches, which take Delta T at dates of their own).
inline double deltaTAgainstEngine()
{
    static const double worst = [] {
        const AppliedModel& models = apparentEventModels();
        double largest = 0;
        char error[AS_MAXCH];
        for (int year = 1960; year < 2060; ++year) {
            const double tt = swe_julday(year, 1, 1, 0.0, SE_GREG_CAL);
            const JulianDay<double, TT> date({tt - 0.5, 0.5}, TT()); // whole days and the fraction
            const double engine = -models.getSafeUT1mTT().compute(date).data();
            const double peer = 86400.0 * swe_deltat_ex(tt - engine / 86400.0, SEFLG_JPLEPH, error);
            largest = std::max(largest, std::fabs(peer - engine));
        }
        return largest;
    }();
    return worst;
}

// useSwissEphemerisDe405, with the difference of its Delta T from the
// engine's TT-UT1 as the counter "deltaT_minus_engine_max_s".
inline void useSwissEphemerisDe405(benchmark::State& state)
{
    useSwissEphemerisDe405();
    state.counters["deltaT_minus_engine_max_s"] = deltaTAgainstEngine();
}

// Times Swiss Ephemeris run as processes processes, one per share of rows
// [0, rows): child i closes the Swiss Ephemeris files it inherited and runs
// setup() (setting the path and file again and opening them, as a process of
// its own must), then waits for the start, runs share(first, last) over its rows
// [rows i / processes, rows (i + 1) / processes) and answers share's value.
// The time is the wall clock from the start given to every ready child to the
// last answer (the forks and the setups before it, as the engine's loading is
// before its timing), the sum of the answers in answers when given. Nothing
// when a child fails or answers a negative value.
template <class Setup, class Share>
std::optional<double> timeProcessShares(int processes, int rows, Setup setup, Share share,
                                        std::int64_t* answers = nullptr)
{
    struct Child {
        pid_t pid;
        int start;  // parent writes the start
        int answer; // child writes "ready", then its answer
    };
    std::vector<Child> children;
    bool failed = false;
    for (int i = 0; i < processes && !failed; ++i) {
        int go[2], back[2];
        if (pipe(go) != 0)
            return std::nullopt;
        if (pipe(back) != 0) {
            close(go[0]);
            close(go[1]);
            return std::nullopt;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            close(back[0]);
            // The files the parent opened share their offsets with it and with
            // the other children: each child closes them and opens its own.
            swe_close();
            std::int64_t answer = setup() ? 0 : -1;
            char ready = 'r';
            char started = 0;
            if (write(back[1], &ready, 1) != 1 || read(go[0], &started, 1) != 1)
                _exit(1);
            if (answer == 0)
                answer = share(static_cast<int>(static_cast<std::int64_t>(rows) * i / processes),
                               static_cast<int>(static_cast<std::int64_t>(rows) * (i + 1) / processes));
            const bool sent = write(back[1], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
            _exit(sent ? 0 : 1);
        }
        close(go[0]);
        close(back[1]);
        if (pid < 0) {
            close(go[1]);
            close(back[0]);
            failed = true;
            break;
        }
        children.push_back({pid, go[1], back[0]});
    }
    for (const Child& c : children) {
        char ready = 0;
        if (read(c.answer, &ready, 1) != 1)
            failed = true;
    }
    const auto begin = std::chrono::steady_clock::now();
    for (const Child& c : children) {
        const char start = failed ? 'q' : 's';
        if (write(c.start, &start, 1) != 1)
            failed = true;
    }
    std::int64_t sum = 0;
    for (const Child& c : children) {
        std::int64_t answer = -1;
        if (read(c.answer, &answer, sizeof answer) != static_cast<ssize_t>(sizeof answer) || answer < 0)
            failed = true;
        sum += answer;
    }
    if (answers)
        *answers = sum;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    for (const Child& c : children) {
        close(c.start);
        close(c.answer);
        int status = 0;
        if (waitpid(c.pid, &status, 0) != c.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failed = true;
    }
    if (failed)
        return std::nullopt;
    return seconds;
}

// Whether this thread's Swiss Ephemeris serves Mars from the DE405 file (and
// not from another ephemeris it falls back to).
inline bool swissEphemerisServesDe405()
{
    useSwissEphemerisDe405();
    char error[AS_MAXCH] = "";
    double xx[6];
    const int32 flags = swe_calc(2451545.0, SE_MARS, SEFLG_JPLEPH, xx, error);
    return flags >= 0 && (flags & SEFLG_JPLEPH) != 0;
}

// runInProcessPeer under entry over count(error): a Swiss Ephemeris run that
// answers its count of events, or a negative value with its message in error,
// which becomes the benchmark's error.
template <class Count>
void runSwissEphemerisCount(benchmark::State& state, const std::string& entry, Count count)
{
    runInProcessPeer(state, entry, [&]() -> std::optional<int> {
        char error[AS_MAXCH];
        const int found = count(error);
        if (found < 0) {
            state.SkipWithError(error);
            return std::nullopt;
        }
        return found;
    });
}

// One iteration of a table's Swiss Ephemeris rows [0, rows) shared out among
// processes (timeProcessShares; rowsOf(first, last, text) writes a share's
// text): the iteration's manual time, added to total. False, with the
// benchmark's error set, when a process failed.
template <class Rows>
bool timeSwissEphemerisRowShares(benchmark::State& state, int processes, int rows, Rows rowsOf, double& total)
{
    const std::optional<double> taken = timeProcessShares(
        processes, rows, [] { return swissEphemerisServesDe405(); },
        [&](int first, int last) {
            std::string text;
            rowsOf(first, last, text);
            return static_cast<std::int64_t>(text.size());
        });
    if (!taken) {
        state.SkipWithError("a Swiss Ephemeris process failed");
        return false;
    }
    state.SetIterationTime(*taken);
    total += *taken;
    return true;
}

// As many runs as the entry's iterations of Swiss Ephemeris as one process per
// hardware thread (timeProcessShares over rows, each child set up by setup,
// share(first, last) answering its count of events or -1), filed as
// entry + "/processes" with the counters
// "processes_seconds", "processes_events" and the machine's load; a failure
// sets the counter "processes_failed".
template <class Share, class Setup = bool (*)()>
void fileSwissEphemerisProcesses(benchmark::State& state, const std::string& entry, int rows, Share share,
                                 Setup setup = swissEphemerisServesDe405)
{
    const int processes = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const std::int64_t runs = std::max<std::int64_t>(1, state.iterations());
    double total = 0;
    std::int64_t events = 0;
    for (std::int64_t k = 0; k < runs; ++k) {
        const std::optional<double> taken =
            timeProcessShares(processes, rows, setup, share, &events);
        if (!taken) {
            state.counters["processes_failed"] = 1;
            return;
        }
        total += *taken;
    }
    entrySeconds()[entry + "/processes"] = total / static_cast<double>(runs);
    state.counters["processes_seconds"] = total / static_cast<double>(runs);
    state.counters["processes_events"] = static_cast<double>(events);
    state.SetLabel("load " + machineLoad());
}

// Times, once per iteration under entry (runInProcessPeer), a Swiss Ephemeris
// search stepped through 1960-2059 on the DE405 file: search(t, tret, error)
// finds the first event after the UT Julian day t, its date at tret[0], and
// returns Swiss Ephemeris's flags; atEvent(tret, error) runs at each event
// before 2060-01-01 (0h UT), returning a negative value on failure. The next
// search starts 10 days after an event. A failure skips the entry with Swiss
// Ephemeris's message. The events' dates (tret[0] in TT, Swiss Ephemeris's
// UT and its own Delta T) are filed under entry in entryDates.
//
// Then, once per iteration, the same search as one process per hardware
// thread (timeProcessShares), each over its share of the century by days
// (from its first day to the first event at or after the next share's), filed
// as entry + "/processes" with the counters "processes_seconds" and
// "processes_events" (the events of the shares together; an event within 10
// days after a share's first day can be found by a share where one pass would
// have skipped it).
template <class Search, class AtEvent>
void runSwissEphemerisCentury(benchmark::State& state, const std::string& entry, Search search, AtEvent atEvent)
{
    useSwissEphemerisDe405(state);
    // The events found from the UT day from up to end, their UT dates in
    // dates when given; -1 after a failure.
    const auto searchSpan = [&](double from, double end, char* error, std::vector<double>* dates = nullptr) -> int {
        double tret[10];
        int count = 0;
        for (double t = from;;) {
            if (search(t, tret, error) < 0)
                return -1;
            if (tret[0] >= end)
                return count;
            if (atEvent(tret, error) < 0)
                return -1;
            ++count;
            if (dates)
                dates->push_back(tret[0]);
            t = tret[0] + 10;
        }
    };
    constexpr double first = 2436934.5, end = 2473459.5;
    std::vector<double> dates;
    runSwissEphemerisCount(state, entry, [&](char* error) {
        dates.clear();
        return searchSpan(first, end, error, &dates);
    });
    if (state.error_occurred())
        return;
    char error[AS_MAXCH];
    for (double& date : dates)
        date += swe_deltat_ex(date, SEFLG_JPLEPH, error);
    entryDates()[entry] = std::move(dates);
    // The century in 3,650 units of about 10 days, shared out among the processes.
    constexpr int kShares = 3650;
    const int processes = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    double total = 0;
    std::int64_t events = 0;
    for (std::int64_t k = 0; k < state.iterations(); ++k) {
        std::int64_t found = 0;
        const std::optional<double> taken = timeProcessShares(
            processes, kShares, [] { return swissEphemerisServesDe405(); },
            [&](int a, int b) -> std::int64_t {
                char error[AS_MAXCH];
                const double span = (end - first) / kShares;
                return searchSpan(first + a * span, b == kShares ? end : first + b * span, error);
            },
            &found);
        if (!taken) {
            state.counters["processes_failed"] = 1;
            return;
        }
        total += *taken;
        events = found;
    }
    const double seconds = total / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    entrySeconds()[entry + "/processes"] = seconds;
    state.counters["processes_seconds"] = seconds;
    state.counters["processes_events"] = static_cast<double>(events);
    state.SetLabel("load " + machineLoad());
}

// The cells of the column named key + "<number>" of a JSON table document in
// row order, as degrees (or hours): sexagesimal ("268 39 55.49", "+ 16 21 42.69")
// or decimal; NaN for an empty cell (below the horizon).
inline std::vector<double> documentCells(const std::string& doc, const std::string& key)
{
    std::vector<double> cells;
    const std::string quotedKey = "\"" + key;
    std::size_t at = doc.find("\"table\"");
    while (at != std::string::npos && (at = doc.find(quotedKey, at)) != std::string::npos) {
        at = doc.find(": \"", at);
        if (at == std::string::npos)
            break;
        at += 3;
        const char* p = doc.c_str() + at;
        while (*p == ' ')
            ++p;
        const double sign = *p == '-' ? -1.0 : 1.0;
        if (*p == '-' || *p == '+')
            ++p;
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p) {
            cells.push_back(std::nan(""));
            continue;
        }
        double scale = 60.0;
        for (int field = 0; field < 2; ++field) {
            const char* q = end;
            const double next = std::strtod(q, &end);
            if (end == q)
                break;
            value += next / scale;
            scale *= 60.0;
        }
        cells.push_back(sign * value);
    }
    return cells;
}

// Checks a peer's azimuths and elevations (degrees; azimuth from the north
// through the east, elevation refracted) against the PosAzEl cells of the
// engine's document, row for row, over the rows above 10 degrees of elevation
// (where two refraction models agree within a few arcseconds): sets the
// counters prefix + "compared_rows", "max_dAz_cosEl_arcsec" and
// "max_dEl_arcsec"; beyond 2" in azimuth or 5" in elevation, or with no row
// compared, skips the entry with the figures and returns false.
inline bool checkAzElAgainstDocument(benchmark::State& state, const std::string& doc,
                                     const std::vector<double>& azimuths, const std::vector<double>& elevations,
                                     const std::string& prefix = "")
{
    const std::vector<double> engineAz = documentCells(doc, "PosAzEl-Azimuth-");
    const std::vector<double> engineEl = documentCells(doc, "PosAzEl-Elevation-");
    if (engineAz.size() != azimuths.size() || engineEl.size() != elevations.size()) {
        const std::string message = "the engine's document has " + std::to_string(engineAz.size()) + " rows, the peer " +
                                    std::to_string(azimuths.size());
        state.SkipWithError(message.c_str());
        return false;
    }
    double azimuth = 0, elevation = 0;
    int compared = 0;
    for (std::size_t k = 0; k < engineAz.size(); ++k) {
        const double az = engineAz[k], el = engineEl[k];
        if (!std::isfinite(az) || !std::isfinite(el) || el < 10.0)
            continue;
        ++compared;
        double dAz = std::fabs(az - azimuths[k]);
        dAz = std::min(dAz, 360.0 - dAz) * std::cos(el * 3.14159265358979323846 / 180.0);
        azimuth = std::max(azimuth, 3600.0 * dAz);
        elevation = std::max(elevation, 3600.0 * std::fabs(el - elevations[k]));
    }
    state.counters[prefix + "compared_rows"] = compared;
    state.counters[prefix + "max_dAz_cosEl_arcsec"] = azimuth;
    state.counters[prefix + "max_dEl_arcsec"] = elevation;
    if (compared > 0 && azimuth <= 2.0 && elevation <= 5.0)
        return true;
    char message[200];
    std::snprintf(message, sizeof message,
                  "Swiss Ephemeris and the engine disagree: %.3g\" in azimuth, %.3g\" in elevation over %d rows",
                  azimuth, elevation, compared);
    state.SkipWithError(message);
    return false;
}

// The same with nothing run at each event.
template <class Search>
void runSwissEphemerisCentury(benchmark::State& state, const std::string& entry, Search search)
{
    runSwissEphemerisCentury(state, entry, search, [](const double*, char*) { return 0; });
}

} // namespace ambrix::bench

#endif
