// Time of one refraction R(z) of each refraction model, for an observer at
// sea level (latitude 45 degrees) with the library weather at 0.55 um, at the
// zenith distance given in degrees by the benchmark's argument; and of one
// true-to-apparent inversion at a true zenith distance of 80 degrees.
#include "base/observer.h"
#include "base/pos.h"
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/refractionclosedforms.h"
#include "engine/refractionhohenkerk1985.h"
#include "engine/refractionvrta2021numerical.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ambrix;

// Radians in one degree: a product such as 45 * degree gives 0.7854 rad.
constexpr double degree = 0.017453292519943295;

// Bare JSON members, without braces or a trailing comma: model() adds the braces, and byName()
// appends further members that start with their own comma.
const char* const weather = R"("maxIteration": 10, "tolerance": 1, "temperature": 15, "pressure": 1013.25,
    "relativeHumidity": 0.8, "waveLength": 0.55)";

// M needs a default constructor and a loadConfig() taking a ConfigReader. The keys come without
// their enclosing braces.
template <class M>
std::shared_ptr<M> model(const std::string& keys)
{
    ConfigReader reader;
    std::istringstream text("{" + keys + "}");
    text >> reader;
    auto made = std::make_shared<M>();
    made->loadConfig(reader);
    return made;
}

// The raw coordinates are longitude, latitude and height: 0.1 rad (about 5.7 degrees) east, 45
// degrees turned into radians to match the declared unit, and 0 km. The ellipsoid's radius is in
// kilometres too.
Observer seaLevel()
{
    const PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance> raw(
        0.1, 45 * degree, 0.0, UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::Rad),
        UnitSignedDistance(Unit::eUnit::Km));
    return Observer(Place(PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>(
                        raw, CelestiodeticFrameProperty<double>(6378.137, 1 / 298.257223563, "WGS84", NaifIdBody(399)))),
                    Frame(LocalCelestiodeticENU{}));
}

// The last return has no test of its own, so every name not matched above it gets the numerical
// model with the Bulirsch1966 integrator. A new model needs its test before that line, or its
// entry would time this one.
std::shared_ptr<Refraction> byName(const std::string& name)
{
    const std::string common = weather;
    if (name == "SOFA")
        return model<RefractionSOFA>(common);
    if (name == "Radau")
        return model<RefractionRadau>(R"("maxIteration": 10, "tolerance": 1)");
    if (name == "BennettG")
        return model<RefractionBennettG>(R"("maxIteration": 10, "tolerance": 1)");
    if (name == "VRTA2021Analytic")
        return model<RefractionVRTA2021Analytic>(
            R"("maxIteration": 10, "tolerance": 1, "temperature": 15, "pressure": 1013.25)");
    if (name == "Hohenkerk1985")
        return model<RefractionHohenkerk1985>(common + R"(, "tropopauseHeight": 11, "negligibleRefractionHeight": 80,
            "temperatureLapseRateKelvinPerKm": 6.5, "exponentOfTemperature": 18.36)");
    if (name == "VRTA2021Numerical-Dopri8")
        return model<RefractionVRTA2021Numerical>(common + R"(, "integrator": "Dopri8")");
    return model<RefractionVRTA2021Numerical>(common + R"(, "integrator": "Bulirsch1966")");
}

// The model, engine and observer are built before the loop, so that only compute() is timed. The
// argument is in whole degrees: 85 becomes 1.4835 rad.
void refractionAt(benchmark::State& state, const std::string& name)
{
    const auto refraction = byName(name);
    Ambrix engine;
    const AppliedModel none;
    const Observer observer = seaLevel();
    const ScalarQuantity<double, Radian> z(double(state.range(0)) * degree, Radian());
    for (auto _ : state)
        benchmark::DoNotOptimize(refraction->compute(z, observer, engine, none).data());
}

// The zenith distance is fixed at 80 degrees (1.3963 rad), so entries of this function are
// registered without Arg().
void apparentFromTrue(benchmark::State& state, const std::string& name)
{
    const auto refraction = byName(name);
    Ambrix engine;
    const AppliedModel none;
    const Observer observer = seaLevel();
    const ScalarQuantity<double, Radian> z(80 * degree, Radian());
    for (auto _ : state)
        benchmark::DoNotOptimize(refraction->computeApparentFromTrue(z, observer, engine, none).data());
}

} // namespace

// The label serves twice: as a token in the benchmark's name and, through #label, as the string
// byName() compares. It must therefore equal a name tested there. The last registration has no
// semicolon because the use supplies it.
#define AMBRIX_REFRACTION_BENCH(label)                                                                                 \
    BENCHMARK_CAPTURE(refractionAt, label, #label)->Arg(1)->Arg(45)->Arg(85)->Arg(90)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(apparentFromTrue, label, #label)->Unit(benchmark::kMicrosecond)

AMBRIX_REFRACTION_BENCH(SOFA);
AMBRIX_REFRACTION_BENCH(Radau);
AMBRIX_REFRACTION_BENCH(BennettG);
AMBRIX_REFRACTION_BENCH(Hohenkerk1985);
// Registered by hand because the macro would add 85 and 90 degrees and the inversion.
BENCHMARK_CAPTURE(refractionAt, VRTA2021Analytic, "VRTA2021Analytic")->Arg(1)->Arg(45)->Unit(benchmark::kMicrosecond);
// The name byName() expects holds a hyphen, which an identifier cannot, so the label and the
// string are given separately.
BENCHMARK_CAPTURE(refractionAt, VRTA2021Numerical_Dopri8, "VRTA2021Numerical-Dopri8")
    ->Arg(1)->Arg(45)->Arg(85)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(apparentFromTrue, VRTA2021Numerical_Dopri8, "VRTA2021Numerical-Dopri8")
    ->Unit(benchmark::kMicrosecond);
// This string reaches byName()'s final return.
BENCHMARK_CAPTURE(refractionAt, VRTA2021Numerical_Bulirsch1966, "VRTA2021Numerical-Bulirsch1966")
    ->Arg(1)->Arg(45)->Arg(85)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(apparentFromTrue, VRTA2021Numerical_Bulirsch1966, "VRTA2021Numerical-Bulirsch1966")
    ->Unit(benchmark::kMicrosecond);
