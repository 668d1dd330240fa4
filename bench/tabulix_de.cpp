// States per second from DE405: geocentric Moon and heliocentric Mars (position and
// velocity, km and km/day), by tabulix from the binary and from the SPK file of the same
// records (where both bodies are chains of two segments), reading from the file and
// after prefetch, side by side with jpl_pleph of libpluto-jpl-eph (which reads its
// records from the file) on the binary and the same dates.
// Two date patterns: a table-like walk (0.5-day steps across the span) and dates drawn
// at random over the span (a record change at almost every query).
#include "tabulix.h"

#include <jpleph.h>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The same DE405 records in two containers. Only tabulixStates is given the SPK file; plephStates
// always opens the binary.
const std::string kFile = std::string(AMBRIX_SHARED_DATA_DIR) + "/ephemeris/lnxp1959p2060.405";
const std::string kSpk = std::string(AMBRIX_SHARED_DATA_DIR) + "/ephemeris/de405_1959_2060.bsp";
// Julian days from 1959-12-10 12h to 2060-01-29 12h, 36575 days in all. Both date patterns stay at
// or after kStart and below kEnd, so a change here must keep the range within what both files
// cover.
constexpr double kStart = 2436913.0, kEnd = 2473488.0;

// Both lists are built on the first call, whichever is asked for, and live until the process ends,
// so the returned reference stays valid. Every entry therefore queries identical dates.
const std::vector<double>& dates(bool random)
{
    static const std::vector<double> walk = [] {
        std::vector<double> d;
        // Multiples of 0.5 are exact in a double at this size, so the sum does not drift: 36575
        // days / 0.5 gives 73150 dates, the last being kEnd - 0.5.
        for (double t = kStart; t < kEnd; t += 0.5)
            d.push_back(t);
        return d;
    }();
    static const std::vector<double> drawn = [] {
        // The fixed seed keeps the drawn dates the same from run to run, so figures of separate
        // runs can be compared.
        std::mt19937 generator(405);
        std::uniform_real_distribution<double> date(kStart, kEnd);
        std::vector<double> d(65536);
        for (double& t : d)
            t = date(generator);
        return d;
    }();
    return random ? drawn : walk;
}

// Bodies in NAIF codes for tabulix (301 Moon, 399 Earth, 4 Mars barycentre, 10 Sun).
void tabulixStates(benchmark::State& state, const std::string& file, int target, int centre, bool prefetch,
                   bool random)
{
    t_tabulixbin* handle = tabulix_open(file.c_str());
    if (handle == nullptr) {
        state.SkipWithError("cannot open the DE405 file");
        return;
    }
    // Prefetch comes before the timing loop, so its cost is not part of the rate; success is
    // reported as 1.
    if (prefetch && tabulix_prefetch(handle) != 1) {
        state.SkipWithError("prefetch failed");
        return;
    }
    // Fetched outside the loop, so that building the lists is not timed.
    const std::vector<double>& d = dates(random);
    std::size_t i = 0;
    double PV[6];
    for (auto _ : state) {
        // The date goes in as two parts, the second zero. Order 1 asks for position and velocity,
        // which fill the six doubles of PV. Without TABULIX_USE_NAIFID the codes 301 and 399 would
        // not be read as NAIF numbers.
        tabulix_compute_order(handle, d[i], 0.0, target, centre,
                              TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 1, PV);
        benchmark::DoNotOptimize(PV);
        // After the last date the index wraps to 0, as the library may run more iterations than
        // there are dates: in the walk, 73149 is followed by 0.
        if (++i == d.size())
            i = 0;
    }
    // One state per iteration, so the reported items per second are states per second.
    state.SetItemsProcessed(state.iterations());
    tabulix_close(handle);
}

// Bodies in JPL's numbering: 10 Moon, 3 Earth, 4 Mars, 11 Sun.
void plephStates(benchmark::State& state, int target, int centre, bool random)
{
    // The null pointers decline the names and values of the ephemeris constants.
    void* ephemeris = jpl_init_ephemeris(kFile.c_str(), nullptr, nullptr);
    if (ephemeris == nullptr) {
        state.SkipWithError("jpl_init_ephemeris failed");
        return;
    }
    const std::vector<double>& d = dates(random);
    std::size_t i = 0;
    double rrd[6];
    for (auto _ : state) {
        // The final 1 asks for velocities too, to match the work of order 1 in tabulixStates. The
        // results are only kept from being optimized away, not compared with tabulix's.
        jpl_pleph(ephemeris, d[i], target, centre, rrd, 1);
        benchmark::DoNotOptimize(rrd);
        if (++i == d.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    jpl_close_ephemeris(ephemeris);
}

// These codes are for tabulixStates only. In the numbering of plephStates 10 is the Moon, not the
// Sun; Mars alone is 4 in both.
constexpr int kMoon = 301, kEarth = 399, kMars = 4, kSun = 10;

// The last two arguments are prefetch, then random.
void BM_GeocentricMoon_Binary_FromFile_Walk(benchmark::State& s) { tabulixStates(s, kFile, kMoon, kEarth, false, false); }
void BM_GeocentricMoon_Binary_Prefetched_Walk(benchmark::State& s) { tabulixStates(s, kFile, kMoon, kEarth, true, false); }
void BM_GeocentricMoon_Spk_FromFile_Walk(benchmark::State& s) { tabulixStates(s, kSpk, kMoon, kEarth, false, false); }
void BM_GeocentricMoon_Spk_Prefetched_Walk(benchmark::State& s) { tabulixStates(s, kSpk, kMoon, kEarth, true, false); }
// Moon 10 relative to Earth 3, the same pair as 301 and 399 above.
void BM_GeocentricMoon_JplPleph_Walk(benchmark::State& s) { plephStates(s, 10, 3, false); }
void BM_HeliocentricMars_Binary_FromFile_Walk(benchmark::State& s) { tabulixStates(s, kFile, kMars, kSun, false, false); }
void BM_HeliocentricMars_Binary_Prefetched_Walk(benchmark::State& s) { tabulixStates(s, kFile, kMars, kSun, true, false); }
void BM_HeliocentricMars_Spk_FromFile_Walk(benchmark::State& s) { tabulixStates(s, kSpk, kMars, kSun, false, false); }
void BM_HeliocentricMars_Spk_Prefetched_Walk(benchmark::State& s) { tabulixStates(s, kSpk, kMars, kSun, true, false); }
void BM_HeliocentricMars_JplPleph_Walk(benchmark::State& s) { plephStates(s, 4, 11, false); }
void BM_GeocentricMoon_Binary_FromFile_Random(benchmark::State& s) { tabulixStates(s, kFile, kMoon, kEarth, false, true); }
void BM_GeocentricMoon_Binary_Prefetched_Random(benchmark::State& s) { tabulixStates(s, kFile, kMoon, kEarth, true, true); }
void BM_GeocentricMoon_Spk_FromFile_Random(benchmark::State& s) { tabulixStates(s, kSpk, kMoon, kEarth, false, true); }
void BM_GeocentricMoon_Spk_Prefetched_Random(benchmark::State& s) { tabulixStates(s, kSpk, kMoon, kEarth, true, true); }
void BM_GeocentricMoon_JplPleph_Random(benchmark::State& s) { plephStates(s, 10, 3, true); }
void BM_HeliocentricMars_Binary_FromFile_Random(benchmark::State& s) { tabulixStates(s, kFile, kMars, kSun, false, true); }
void BM_HeliocentricMars_Binary_Prefetched_Random(benchmark::State& s) { tabulixStates(s, kFile, kMars, kSun, true, true); }
void BM_HeliocentricMars_Spk_FromFile_Random(benchmark::State& s) { tabulixStates(s, kSpk, kMars, kSun, false, true); }
void BM_HeliocentricMars_Spk_Prefetched_Random(benchmark::State& s) { tabulixStates(s, kSpk, kMars, kSun, true, true); }
void BM_HeliocentricMars_JplPleph_Random(benchmark::State& s) { plephStates(s, 4, 11, true); }

} // namespace

// Entries run in this order, each body's tabulix variants just before its jpl_pleph peer.
BENCHMARK(BM_GeocentricMoon_Binary_FromFile_Walk);
BENCHMARK(BM_GeocentricMoon_Binary_Prefetched_Walk);
BENCHMARK(BM_GeocentricMoon_Spk_FromFile_Walk);
BENCHMARK(BM_GeocentricMoon_Spk_Prefetched_Walk);
BENCHMARK(BM_GeocentricMoon_JplPleph_Walk);
BENCHMARK(BM_HeliocentricMars_Binary_FromFile_Walk);
BENCHMARK(BM_HeliocentricMars_Binary_Prefetched_Walk);
BENCHMARK(BM_HeliocentricMars_Spk_FromFile_Walk);
BENCHMARK(BM_HeliocentricMars_Spk_Prefetched_Walk);
BENCHMARK(BM_HeliocentricMars_JplPleph_Walk);
BENCHMARK(BM_GeocentricMoon_Binary_FromFile_Random);
BENCHMARK(BM_GeocentricMoon_Binary_Prefetched_Random);
BENCHMARK(BM_GeocentricMoon_Spk_FromFile_Random);
BENCHMARK(BM_GeocentricMoon_Spk_Prefetched_Random);
BENCHMARK(BM_GeocentricMoon_JplPleph_Random);
BENCHMARK(BM_HeliocentricMars_Binary_FromFile_Random);
BENCHMARK(BM_HeliocentricMars_Binary_Prefetched_Random);
BENCHMARK(BM_HeliocentricMars_Spk_FromFile_Random);
BENCHMARK(BM_HeliocentricMars_Spk_Prefetched_Random);
BENCHMARK(BM_HeliocentricMars_JplPleph_Random);
