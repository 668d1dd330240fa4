/*
 * Predicts the eclipses, occultations, transits and shadow transits of a planet's satellites
 * between two dates. The span is first widened by a light-time margin, since eclipse and shadow
 * roots are instants at the satellite or planet while results are dated as observed. Each
 * satellite then gets its normal-plane lists, twelve root searches per date chunk and a removal of
 * hidden events over its whole span, before its results join a collector shared by the satellites.
 * Sorting and cutting to the requested dates come last. The evaluator is shared and only read,
 * while the caches belong to one chunk.
 */
#include "phenomena/satplanetphenomenaprediction.h"

#include "base/execution.h"
#include "base/frame.h"
#include "engine/lighttimetravel.h"
#include "frames/orientationbody.h"
#include "phenomena/splitrange.h"
#include "timescale/converttimescalemodels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

using JD = EqEvalPhPredSat::JD;

const Frame kBcrf{BCRF{}};
constexpr NaifIdBody kSun{10};

using Functions = SearchEventFunctions<double, SatPlanetPhenomenaType, PredictionData, EqEvalPhPredSat::Description, JD>;
using ValueFn = std::function<PredictionData(JD)>;
using ResultFn = std::function<EqEvalPhPredSat::Description(JD, SatPlanetPhenomenaType, PredictionData)>;
using CheckFn = std::function<int(PredictionData, PredictionData)>;

// The searched equation of a row of the plan.
enum class Equation { Eclipse, Occultation, Shadow4, Shadow2, Transit5, Transit3 };
// The result conversion of a row.
enum class Conversion { AtSatellite, AtPlanet, Observed };
// The side required and the sign change: negative side, rising / falling;
// positive side, rising / falling.
enum class Check { NegativeRising, NegativeFalling, PositiveRising, PositiveFalling };

struct PlanRow {
    SatPlanetPhenomenaType type;
    Equation equation;
    // The two equations of a shadow or transit have opposite signs for the same contact. At egress
    // the tangency form (Shadow2, Transit3) falls through zero, because the line stops crossing
    // the planet, while the limb-plane form (Shadow4, Transit5) rises, because the point on the
    // limb plane moves outside the surface. SHE is therefore PositiveRising with Shadow4 but
    // PositiveFalling with Shadow2.
    Check check;
    // True on the first row of each equation. Values are cached by date alone, so rows sharing an
    // equation must stay adjacent and a change of equation must set this flag, or values of the
    // previous equation would be reused.
    bool newEquation;
    Conversion conversion;
};

// The twelve searches of one block, in order.
constexpr std::array<PlanRow, 12> kPlan{{
    {SatPlanetPhenomenaType::ECD, Equation::Eclipse, Check::NegativeRising, true, Conversion::AtSatellite},
    {SatPlanetPhenomenaType::ECR, Equation::Eclipse, Check::NegativeFalling, false, Conversion::AtSatellite},
    {SatPlanetPhenomenaType::OCD, Equation::Occultation, Check::NegativeRising, true, Conversion::Observed},
    {SatPlanetPhenomenaType::OCR, Equation::Occultation, Check::NegativeFalling, false, Conversion::Observed},
    {SatPlanetPhenomenaType::SHE, Equation::Shadow4, Check::PositiveRising, true, Conversion::AtPlanet},
    {SatPlanetPhenomenaType::SHI, Equation::Shadow4, Check::PositiveFalling, false, Conversion::AtPlanet},
    {SatPlanetPhenomenaType::SHE, Equation::Shadow2, Check::PositiveFalling, true, Conversion::AtPlanet},
    {SatPlanetPhenomenaType::SHI, Equation::Shadow2, Check::PositiveRising, false, Conversion::AtPlanet},
    {SatPlanetPhenomenaType::TRE, Equation::Transit5, Check::PositiveRising, true, Conversion::Observed},
    {SatPlanetPhenomenaType::TRI, Equation::Transit5, Check::PositiveFalling, false, Conversion::Observed},
    {SatPlanetPhenomenaType::TRE, Equation::Transit3, Check::PositiveFalling, true, Conversion::Observed},
    {SatPlanetPhenomenaType::TRI, Equation::Transit3, Check::PositiveRising, false, Conversion::Observed},
}};

// The three comparators apply in turn to the side, the value before and the value after, each
// against zero. NegativeRising, <L, L, G>, thus accepts a value going from -3 to 2 while the side
// is negative. The functions are static, so the returned reference outlives the call.
const CheckFn& checkOf(Check check)
{
    using L = std::less<double>;
    using G = std::greater<double>;
    static const CheckFn negativeRising = PredictionData::getCheckFunction<L, L, G>();
    static const CheckFn negativeFalling = PredictionData::getCheckFunction<L, G, L>();
    static const CheckFn positiveFalling = PredictionData::getCheckFunction<G, G, L>();
    static const CheckFn positiveRising = PredictionData::getCheckFunction<G, L, G>();
    switch (check) {
    case Check::NegativeRising:
        return negativeRising;
    case Check::NegativeFalling:
        return negativeFalling;
    case Check::PositiveRising:
        return positiveRising;
    case Check::PositiveFalling:
        break;
    }
    return positiveFalling;
}

// The shortest chunk of a satellite's span, in days: 64 sampling steps.
constexpr double kSamplingStep = 0.1;
constexpr double kShortestChunk = 64 * kSamplingStep;

// The search of one satellite: its normal-plane lists, its span cut into
// chunks (fixed by the span only, so the dates do not depend on the
// budget), the twelve searches per chunk, the removal of hidden events.
void searchSatellite(const EqEvalPhPredSat& evaluator, NaifIdBody satellite, const JD& start, const JD& end,
                     ScalarQuantity<double, Day> tolerance, const std::optional<execution::parallel_policy>& policy,
                     SearchPhenomenaPredictionSat& collector)
{
    // Events are gathered per satellite because the removal of hidden events follows a single
    // eclipse and occultation state, which another satellite's events would upset.
    SearchPhenomenaPredictionSat local(tolerance);
    const EqEvalPhPredSat::NormalPlane transitList = evaluator.searchTransitNormalPlaneFirst(start, end, satellite);
    const EqEvalPhPredSat::NormalPlane shadowList = evaluator.searchShadowNormalPlaneFirst(start, end, satellite);
    const std::function<double(PredictionData)> toFloat = [](PredictionData d) { return d.equationValue; };
    const ScalarQuantity<double, Day> step(kSamplingStep, Day());
    const ScalarQuantity<double, Day> skip(0.0, Day());
    const auto block = [&](const JD& b, const JD& e) {
        // These caches live for one block, so blocks running at the same time share none of them.
        // The position sets depend on the date and satellite but not on the equation, so they
        // survive the whole plan: Shadow4 and Shadow2 share one cache, Transit5 and Transit3 the
        // other.
        EqEvalPhPredSat::PosCache shadowCache;
        EqEvalPhPredSat::PosCache transitCache;
        std::map<JD, PredictionData> dateCache;
        for (const PlanRow& row : kPlan) {
            if (row.newEquation)
                dateCache.clear();
            const auto equation = [&, row](const JD& t) -> PredictionData {
                switch (row.equation) {
                case Equation::Eclipse:
                    return evaluator.getEquation2(t, satellite);
                case Equation::Occultation:
                    return evaluator.getEquation3(t, satellite);
                case Equation::Shadow4:
                    return evaluator.getShadowEquation4(t, satellite, shadowList, shadowCache);
                case Equation::Shadow2:
                    return evaluator.getShadowEquation2(t, satellite, shadowList, shadowCache);
                case Equation::Transit5:
                    return evaluator.getTransitEquation5(t, satellite, transitList, transitCache);
                case Equation::Transit3:
                    break;
                }
                return evaluator.getTransitEquation3(t, satellite, transitList, transitCache);
            };
            const ValueFn value = [&, equation](JD t) {
                // The second row of an equation samples the same dates as the first, so its values
                // mostly come from here. When t is absent, lower_bound already gives its place in
                // the map, which then serves as the insertion hint.
                const auto found = dateCache.lower_bound(t);
                if (found != dateCache.end() && found->first == t)
                    return found->second;
                const PredictionData data = equation(t);
                dateCache.emplace_hint(found, t, data);
                return data;
            };
            // Turns a root into a dated result. Eclipse roots are instants at the satellite and
            // shadow roots instants at the planet, so both still need the light time to the
            // observer; occultation and transit roots are already observed instants.
            const ResultFn convert = [&, row](JD t, SatPlanetPhenomenaType type, PredictionData) {
                switch (row.conversion) {
                case Conversion::AtSatellite:
                    return evaluator.getObservedTimeEquation2(t, satellite, type);
                case Conversion::AtPlanet:
                    return evaluator.getObservedTimeShadowEquation4(t, satellite, type);
                case Conversion::Observed:
                    break;
                }
                return evaluator.getObservedTimeEquation3(t, satellite, type);
            };
            const Functions functions{value, convert, toFloat, checkOf(row.check)};
            local.findSequential(row.type, b, e, step, skip, functions);
        }
    };
    // The shortest chunk is 64 * 0.1 = 6.4 days. Hidden events can be removed only after every
    // chunk is done, since a disappearance and its reappearance may fall in different chunks and
    // the chunks add their results row by row, not by date.
    forDateChunks(policy, start, end, kShortestChunk, block);
    local.RemoveInvisiblePhenomenaPrediction();
    for (EqEvalPhPredSat::Description& d : local.results())
        collector.add(std::move(d));
}

} // namespace

std::vector<SatPlanetPhenomenaDescription<JulianDay<double, TT>>> SatPlanetQueries::getSatPlanetPhenomenaPrediction(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, const std::vector<NaifIdBody>& satellites, NaifIdBody planet,
    Observer observer, SatPlanetPhenomenaRequest request, ScalarQuantity<double, Second> precision,
    const AppliedModel& models)
{
    const ScalarQuantity<double, Day> tolerance(precision.data() / 86400, Day());
    SearchPhenomenaPredictionSat collector(tolerance);
    const LightTimeTravel& lightTime = models.getSafeLightTimeTravel();
    const JulianDay<double, TDB> tdb = convertTimeScale(t0, TDB(), models.getSafeGeocentricTTmTDB());
    // Body centres are enough here, as these light times only set the width of the margin.
    const Observer atObserverBody(observer.getPlace().getNaifIdBody(), kBcrf);
    const Observer atPlanet(planet, kBcrf);
    const double lightTimes =
        lightTime.compute(tdb, Place(kSun), atObserverBody, engine(), models, LightTimeTravel::ObserverReceives)
            .data() +
        lightTime.compute(tdb, Place(planet), atObserverBody, engine(), models, LightTimeTravel::ObserverReceives)
            .data() +
        lightTime.compute(tdb, Place(kSun), atPlanet, engine(), models, LightTimeTravel::ObserverReceives).data();
    // Twice the sum of the three light times, in days: a sum of 0.06 widens the span by 0.12 day
    // at each end. An eclipse that happens before t0 but is observed after it is then still
    // searched.
    const ScalarQuantity<double, Day> margin(2 * lightTimes, Day());
    const EqEvalPhPredSat evaluator(engine(), planet, observer, request, models);
    const JD start = t0 - margin;
    const JD end = t1 + margin;
    const std::optional<execution::parallel_policy>& policy = engine().getParallelPolicy();
    const auto task = [&](NaifIdBody satellite) {
        searchSatellite(evaluator, satellite, start, end, tolerance, policy, collector);
    };
    // Going parallel over satellites takes a policy, two satellites and two threads. Otherwise
    // they run in turn, but the policy still reaches the date chunks of each one.
    if (policy && satellites.size() >= 2 && execution::getConcurrency() >= 2)
        for_eachException(*policy, satellites.begin(), satellites.end(), task);
    else
        std::for_each(satellites.begin(), satellites.end(), task);
    // Satellites are added one after another or as their tasks finish, so only this sort puts the
    // combined list in date order. The cut then drops what was found only because of the margin.
    collector.sortResult();
    collector.removeOutsideRange(t0, t1);
    return collector.results();
}

} // namespace ambrix
