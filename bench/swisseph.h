// Swiss Ephemeris (Debian libswe-dev), a speed peer, on the DE405 file of the
// shared data (ephemeris/lnxp1959p2060.405, the same integration as the SPK),
// and its searches of the events of 1960-2059 timed as in-process peers.
#pragma once

#if AMBRIX_HAVE_SWE

#include "benchengine.h"

#include <swephexp.h>

#include <optional>
#include <string>

namespace ambrix::bench {

// Points this thread's Swiss Ephemeris at the DE405 file (its state is per thread).
inline void useSwissEphemerisDe405()
{
    swe_set_ephe_path(data("ephemeris").c_str());
    char file[] = "lnxp1959p2060.405";
    swe_set_jpl_file(file);
}

// Times, once per iteration under entry (runInProcessPeer), a Swiss Ephemeris
// search stepped through 1960-2059 on the DE405 file: search(t, tret, error)
// finds the first event after the UT Julian day t, its date at tret[0], and
// returns Swiss Ephemeris's flags; atEvent(tret, error) runs at each event
// before 2060-01-01 (0h UT), returning a negative value on failure. The next
// search starts 10 days after an event. A failure skips the entry with Swiss
// Ephemeris's message.
template <class Search, class AtEvent>
void runSwissEphemerisCentury(benchmark::State& state, const std::string& entry, Search search, AtEvent atEvent)
{
    useSwissEphemerisDe405();
    runInProcessPeer(state, entry, [&]() -> std::optional<int> {
        char error[AS_MAXCH];
        double tret[10];
        int count = 0;
        for (double t = 2436934.5;;) {
            if (search(t, tret, error) < 0) {
                state.SkipWithError(error);
                return std::nullopt;
            }
            if (tret[0] >= 2473459.5)
                return count;
            if (atEvent(tret, error) < 0) {
                state.SkipWithError(error);
                return std::nullopt;
            }
            ++count;
            t = tret[0] + 10;
        }
    });
}

// The same with nothing run at each event.
template <class Search>
void runSwissEphemerisCentury(benchmark::State& state, const std::string& entry, Search search)
{
    runSwissEphemerisCentury(state, entry, search, [](const double*, char*) { return 0; });
}

} // namespace ambrix::bench

#endif
