// Geometric positions through the engine on the prefetched DE405 SPK: the
// geocentric Moon beside the provider's own rate, the Moon from an Earth place
// (each position evaluates the Earth orientation with EOP and TT-TDB), and the
// date-list observed position over 10,000 dates on one and on eight threads.
#include "benchengine.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "tabulix.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ambrix;

using bench::data;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
                                "planetcenter": []},
            "eopprovider": {"fileSolution": ")" + data("eop/eopc04_IAU2000.62-now") +
                                R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184}})");
    }();
    return *e;
}

AppliedModel models()
{
    return AppliedModel(engine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
}

Place site()
{
    using A = Angle<double>;
    const A lon(A::value_type(std::in_place_index<0>, 2.3371), UnitAngle(Unit::eUnit::Deg));
    const A lat(A::value_type(std::in_place_index<0>, 48.8363), UnitAngle(Unit::eUnit::Deg));
    return Place(PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>(
        {lon, lat, ScalarQuantity<double, UnitSignedDistance>(0.067, UnitSignedDistance(Unit::eUnit::Km))},
        CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399))));
}

// The library itself on its own prefetched handle of the same SPK.
void LibraryRawMoon(benchmark::State& state)
{
    engine();
    const std::string spk = data("ephemeris/de405_1959_2060.bsp");
    const char* names[] = {spk.c_str()};
    t_tabulixbin* handle = tabulix_open_array(1, names);
    if (handle == nullptr || tabulix_prefetch(handle) == 0) {
        state.SkipWithError("cannot open and prefetch the DE405 SPK");
        return;
    }
    double day = 0, pv[3];
    for (auto _ : state) {
        tabulix_compute_order(handle, 2451545.0, day, 301, 399, TABULIX_USE_NAIFID + TABULIX_UNIT_DAY + TABULIX_UNIT_KM,
                              0, pv);
        benchmark::DoNotOptimize(pv);
        day = day < 0.99 ? day + 0.001 : 0;
    }
    tabulix_close(handle);
}
BENCHMARK(LibraryRawMoon);

void ProviderRawMoon(benchmark::State& state)
{
    PosEphProvider& provider = engine().getDataManager().getProvider<PosEphProvider>();
    const Observer earth(NaifIdBody(399), BCRF{});
    double day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(provider.getPos(JulianDay<double, TDB>({2451545.0, day}, TDB()), 301, earth, Km()));
        day = day < 0.99 ? day + 0.001 : 0;
    }
}
BENCHMARK(ProviderRawMoon);

void EngineGeocentricMoon(benchmark::State& state)
{
    const AppliedModel m = models();
    const Observer earth(NaifIdBody(399), BCRF{});
    double day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine().getPosGeometric(JulianDay<double, TDB>({2451545.0, day}, TDB()), NaifIdBody(301), earth, Km(), m));
        day = day < 0.99 ? day + 0.001 : 0;
    }
}
BENCHMARK(EngineGeocentricMoon);

void EngineMoonFromEarthPlace(benchmark::State& state)
{
    const AppliedModel m = models();
    const Observer here(site(), BCRF{});
    double day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine().getPosGeometric(JulianDay<double, TT>({2451545.0, day}, TT()), NaifIdBody(301), here, Km(), m));
        day = day < 0.99 ? day + 0.001 : 0;
    }
}
BENCHMARK(EngineMoonFromEarthPlace);

// The date-list form over 10,000 dates, in the local frame of the place.
void DateListMoonFromEarthPlace(benchmark::State& state)
{
    const AppliedModel m = models();
    const Observer here(site(), LocalCelestiodeticENU{});
    // Every run takes new dates (17 s later), so that the evaluation memos
    // cannot answer from an earlier run.
    static int run = 0;
    const auto makeDates = [] {
        std::vector<JulianDay<double, TT>> dates;
        const double shift = (run++ % 2000) * 17.0 / 86400.0;
        for (int k = 0; k < 10000; ++k)
            dates.push_back(JulianDay<double, TT>({2451545.0 + k / 10, (k % 10) / 10.0 + shift}, TT()));
        return dates;
    };
    std::vector<JulianDay<double, TT>> dates = makeDates();
    const std::int64_t threads = state.range(0);
    // The budget decides the number of blocks: set it to the requested count.
    const std::int64_t before = execution::getConcurrency();
    execution::decreaseConcurrency(static_cast<std::uint64_t>(before - threads));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine().getPos(dates, Place(NaifIdBody(301)), here, Km(), m));
        state.PauseTiming();
        dates = makeDates();
        state.ResumeTiming();
    }
    execution::increaseConcurrency(static_cast<std::uint64_t>(before - threads));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}
BENCHMARK(DateListMoonFromEarthPlace)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the evaluation memos off: the road's own parallel scaling.
void DateListMoonFromEarthPlaceNoMemo(benchmark::State& state)
{
    Ambrix::setEvaluationMemo(false);
    DateListMoonFromEarthPlace(state);
    Ambrix::setEvaluationMemo(true);
}
BENCHMARK(DateListMoonFromEarthPlaceNoMemo)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
