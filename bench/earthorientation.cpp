// The Earth-orientation columns and the Carrington search: "NutationAngle"
// and "CIPXYs" (IAU 2006A, C04 pole offsets) through TableGenerator::compute
// over 36,525 daily dates (1960-2059), and the starts of the Carrington
// rotations of 1960-2059 (Ambrix::getSolarSynodicRotationCarrington, 1 ms
// tolerance, the Sun seen with light time), on one thread and on every core,
// each run on dates no earlier run met. The engine takes the nutation and the
// CIP from Chebyshev segments of the series (the nutation's built by the
// first request of the process: the entry FirstRuns, apart from the ratios);
// the entries named Series turn them off and compute the series themselves,
// the work ERFA does. In the same run, python3-erfa's vectorised nut06a and xys06a on the same
// dates (peers/erfa_earth_orientation.py) and the Skyfield search of the same
// starts (the Carrington test's reference script,
// tests/tablegenerator/output/reference/skyfield_carrington.py --bench), under /usr/bin/python3, skipped
// without python3-erfa or python3-skyfield; each peer in one process and as
// one process per hardware thread, each over its share of the dates. The last
// entry, Ratios, gives the peers' times over the engine's of this run (one
// thread against one process, all cores against the processes), the
// machine's load, and compares the answers, failing beyond the tolerances.
#include "benchengine.h"
#include "peervalues.h"

#include "../tests/support/budgetscope.h"

#include "config/appliedmodel.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "engine/ambrix.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ambrix;

constexpr int kDates = 36525;
constexpr double kFirst = 2436934.5; // 1960-01-01 TT
constexpr double kLast = 2473459.5;  // 2060-01-01 TT

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
                "planetcenter": []},
              "eopprovider": {"fileSolution": ")" + bench::data("eop/eopc04_IAU2000.62-now") + R"(",
                "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": true},
            "OrientationBody-Tabulixprovider": {},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
            "SubObserverPoint-Center": {}})");
    }();
    return *e;
}

// The daily dates from kFirst, shifted by pass times 1e-5 day (0.864 s): each
// timed run on dates no earlier run met, so that no run is answered from the
// evaluation memos of another; pass 0 the check's whole days.
double shiftOf(int pass) { return pass * 1e-5; }
int passes = 0;

std::string request(const char* output, int pass)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A"], "aliasModels": {},
        "startDate": {"value": ")" + std::to_string(kFirst + shiftOf(pass)) + R"(", "unit": "JD", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"}, "countStep": )" + std::to_string(kDates) + R"(,
        "outputFormat": {"date": "JD"},
        "table": {"content": [{"output": [)" + output + "]}]}}";
}

// The engine's answers of the first run: the table columns of each request
// after the date (degrees for the nutation, arcseconds for the pole), by name.
std::map<std::string, std::vector<std::vector<double>>> engineColumns;

double timeRequest(const std::string& name, const char* output, int pass)
{
    const auto start = std::chrono::steady_clock::now();
    ConfigReader reader = bench::readerOf(request(output, pass));
    const TableGenerator::Result result = TableGenerator::compute(engine(), reader);
    const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pass == 0) {
        std::vector<std::vector<double>>& columns = engineColumns[name];
        columns.clear();
        for (std::size_t c = 1; c < result.columns.size(); ++c)
            columns.push_back(bench::numbersOf(result.columns[c]));
    }
    return taken;
}

double timeCarrington(int pass)
{
    const AppliedModel models(engine().getModels({"TimeScale-GeocentricTTmTDB-SOFA", "OrientationBody-Tabulixprovider",
                                                  "Aberration-LightTime-Newton", "SubObserverPoint-Center"}));
    const auto start = std::chrono::steady_clock::now();
    const auto starts = engine().getSolarSynodicRotationCarrington(
        JulianDay<double, TT>(kFirst, shiftOf(pass)), JulianDay<double, TT>(kLast, 0.0),
        ScalarQuantity<double, Day>(1e-3 / 86400.0, Day()), models);
    const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pass == 0)
        bench::fileEngineDates("carrington", starts);
    return taken;
}

const char* const kNutation = R"({"type": "NutationAngle"})";
const char* const kPole = R"({"type": "CIPXYs"})";

// The first request of each kind in the process, on one thread, untimed by
// the ratios: its answers are the ones checked, and it pays what a process
// builds once (the nutation's Chebyshev segments over the century), given
// as the counters "first_<what>_ms".
void FirstRuns(benchmark::State& state)
{
    engine();
    const testing::BudgetScope budget(1);
    double nutation = 0, pole = 0, carrington = 0;
    for (auto _ : state) {
        nutation = timeRequest("nutation", kNutation, 0);
        pole = timeRequest("cip", kPole, 0);
        carrington = timeCarrington(0);
        state.SetIterationTime(nutation + pole + carrington);
    }
    state.counters["first_nutation_ms"] = 1e3 * nutation;
    state.counters["first_cip_ms"] = 1e3 * pole;
    state.counters["first_carrington_ms"] = 1e3 * carrington;
}
BENCHMARK(FirstRuns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

std::int32_t allCores() { return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency())); }

// Times f(pass) on threads threads (1 or all cores), a new pass each run,
// filed as what + "/1" or "/all"; with memo false, with the evaluation memos
// and segments off (the series themselves, as ERFA computes them), filed as
// what + " series/1" or "/all".
template <class F>
void timed(benchmark::State& state, std::int32_t threads, const std::string& what, F f, bool memo = true)
{
    engine();
    const testing::BudgetScope budget(threads);
    Ambrix::setEvaluationMemo(memo);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double s = f(++passes);
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    Ambrix::setEvaluationMemo(true);
    bench::entrySeconds()[what + (memo ? "" : " series") + (threads == 1 ? "/1" : "/all")] = total / runs;
    state.counters["threads"] = threads;
}

void Nutation(benchmark::State& state, std::int32_t threads, bool memo = true)
{
    timed(state, threads, "nutation", [](int pass) { return timeRequest("nutation", kNutation, pass); }, memo);
}
void NutationOneThread(benchmark::State& state) { Nutation(state, 1); }
void NutationAllCores(benchmark::State& state) { Nutation(state, allCores()); }
void NutationSeriesOneThread(benchmark::State& state) { Nutation(state, 1, false); }
void NutationSeriesAllCores(benchmark::State& state) { Nutation(state, allCores(), false); }

void Pole(benchmark::State& state, std::int32_t threads, bool memo = true)
{
    timed(state, threads, "cip", [](int pass) { return timeRequest("cip", kPole, pass); }, memo);
}
void PoleOneThread(benchmark::State& state) { Pole(state, 1); }
void PoleAllCores(benchmark::State& state) { Pole(state, allCores()); }
void PoleSeriesOneThread(benchmark::State& state) { Pole(state, 1, false); }

void Carrington(benchmark::State& state, std::int32_t threads) { timed(state, threads, "carrington", timeCarrington); }
void CarringtonOneThread(benchmark::State& state) { Carrington(state, 1); }
void CarringtonAllCores(benchmark::State& state) { Carrington(state, allCores()); }

BENCHMARK(NutationOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NutationAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NutationSeriesOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NutationSeriesAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PoleOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PoleAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PoleSeriesOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CarringtonOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CarringtonAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ERFA's answers of each search (what: "nutation" or "cip"), values and labels.
std::map<std::string, bench::PeerValues> erfaAnswers;

// ERFA over the dates first to last (indices from kFirst).
std::string erfaCommand(const std::string& what, int first, int last)
{
    return "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/erfa_earth_orientation.py' " + what +
           " " + std::to_string(kFirst) + " " + std::to_string(first) + " " + std::to_string(last);
}

void Erfa(benchmark::State& state, const std::string& what)
{
    bench::runPeerShares(
        state, "Erfa/" + what, 0, kDates - 1, [&](int first, int last) { return erfaCommand(what, first, last); },
        erfaAnswers[what]);
}
void ErfaNutation(benchmark::State& state) { Erfa(state, "nutation"); }
void ErfaPole(benchmark::State& state) { Erfa(state, "cip"); }
BENCHMARK(ErfaNutation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ErfaPole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Skyfield over the days first to last of the span (0 its first), both ends
// sampled: the shares of the processes meet at a common date.
std::string skyfieldCommand(int first, int last)
{
    return "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) +
           "/tests/tablegenerator/output/reference/skyfield_carrington.py' '" +
           bench::data("ephemeris/de405_1959_2060.bsp") + "' '" + bench::data("spice/pck00010.tpc") + "' " +
           std::to_string(kFirst + first) + " " + std::to_string(kFirst + last + 1) + " --bench";
}

void Skyfield(benchmark::State& state)
{
    bench::PeerValues starts;
    if (bench::runPeerShares(state, "Skyfield/carrington", 0, kDates - 1, skyfieldCommand, starts))
        bench::entryDates()["Skyfield/carrington"] = std::move(starts.values);
}
BENCHMARK(Skyfield)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine's celestial pole offsets dX and dY (arcseconds) at the dates,
// which its CIP carries and ERFA's series does not.
std::vector<std::vector<double>> poleOffsets()
{
    std::vector<std::vector<double>> offsets(2);
    const auto& evaluator = engine().getDataManager().getProvider<EopProvider>().getEvaluator();
    std::vector<ScalarQuantity<double, Arcsecond>> values;
    for (int k = 0; k < kDates; ++k) {
        evaluator->interpolate(JulianDay<double, TT>(kFirst, k), {EOPColumn::DX, EOPColumn::DY}, values);
        offsets[0].push_back(values.at(0).data());
        offsets[1].push_back(values.at(1).data());
    }
    return offsets;
}

// The largest differences accepted. ERFA's nut06a is the engine's series
// (1e-4 microarcsecond apart). Its xys06a takes X and Y from the
// bias-precession-nutation matrix, the engine from the series (xy06), which
// part by 2.2 microarcseconds by 2060; the engine's s is that of its offset
// pole, turned back to ERFA's by (X dY + Y dX) / 2 before the comparison.
// Skyfield's starts are those of the same geometry on the same files (1 ms
// apart: the engine's 1 ms tolerance, the 9 microseconds of the peer's
// printed dates).
constexpr double kNutationMicroarcsec = 1, kPoleMicroarcsec = 3, kStartSeconds = 0.01;

void Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SetLabel("load " + bench::machineLoad());
    for (const std::string what : {"nutation", "cip", "carrington"})
        for (const std::string peer : {"Erfa", "Skyfield"})
            for (const std::string threads : {"1", "all"}) {
                if (const double r = bench::ratioOf(peer + "/" + what, what + "/" + threads); r > 0)
                    state.counters[peer + "_" + what + "_over_engine_" + threads] = r;
                // The engine's series without the segments, the work of ERFA's.
                if (const double r = bench::ratioOf(peer + "/" + what, what + " series/" + threads); r > 0)
                    state.counters[peer + "_" + what + "_over_engine_series_" + threads] = r;
            }
    constexpr double radian = 180.0 / 3.14159265358979323846;
    const struct {
        const char* what;
        const char* label;
        std::size_t column;
        double toDegreesOrArcsec; // of the peer's radians, to the unit of the engine's column
        double toMicroarcsec;     // of the engine's unit
        double tolerance;
    } checks[] = {
        {"nutation", "dpsi", 0, radian, 3.6e9, kNutationMicroarcsec},
        {"nutation", "deps", 1, radian, 3.6e9, kNutationMicroarcsec},
        {"cip", "x", 0, 3600.0 * radian, 1e6, kPoleMicroarcsec},
        {"cip", "y", 1, 3600.0 * radian, 1e6, kPoleMicroarcsec},
        {"cip", "s", 2, 3600.0 * radian, 1e6, kPoleMicroarcsec},
    };
    const std::vector<std::vector<double>> offsets = poleOffsets();
    for (const auto& c : checks) {
        const std::string prefix = std::string("Erfa_") + c.label + "_";
        const auto a = engineColumns.find(c.what);
        const auto b = erfaAnswers.find(c.what);
        if (a == engineColumns.end() || a->second.size() <= c.column || b == erfaAnswers.end()) {
            state.SkipWithError((prefix + "nothing to compare").c_str());
            return;
        }
        std::vector<double> ours = a->second[c.column];
        // The engine's X and Y less its pole offsets, its s that of the pole
        // without them: ERFA's.
        if (std::string(c.what) == "cip") {
            const std::vector<std::vector<double>>& xy = a->second;
            for (std::size_t k = 0; k < ours.size() && k < offsets[0].size() && xy.size() > 1; ++k) {
                if (c.column < 2)
                    ours[k] -= offsets[c.column][k];
                else
                    ours[k] += (xy[0][k] * offsets[1][k] + xy[1][k] * offsets[0][k]) / (2 * 3600.0 * radian);
            }
        }
        std::vector<double> theirs = b->second.labelled(c.label);
        for (double& v : theirs)
            v *= c.toDegreesOrArcsec;
        if (!bench::checkValues(state, ours, theirs, c.tolerance, prefix, "uas", c.toMicroarcsec))
            return;
    }
    bench::checkEntryDates(state, "carrington", "Skyfield", kStartSeconds, 86400.0);
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
