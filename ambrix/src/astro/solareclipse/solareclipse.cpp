/*
 * Finds solar eclipses between two dates, for the whole Earth or for one observer, and describes
 * them. Both searches take the minima of the Moon-Sun elongation as candidates, test them, look
 * for contacts around those that pass, classify the eclipse from the contacts found, and then
 * build the event records and the result. The type has to come before the records, because ground
 * points and angles depend on it. Earth-wide contacts are zeros of functions of the Besselian
 * elements, which one memo per candidate shares between the steps; local circumstances rest on the
 * separation and apparent radii of the two discs.
 */
#include "astro/solareclipse/solareclipse.h"

#include "astro/eclipseshortcuts.h"
#include "astro/solareclipse/besselelementsmemo.h"
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/shadowcontactbound.h"
#include "astro/solareclipse/solareclipsemodel.h"
#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"
#include "timescale/ut1mttmodels.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>

namespace ambrix {

namespace {

using Date = JulianDay<double, TT>;
using Radians = BesselPlaneEclipse::Radians;

// The sampling step of the contact search and its skip after a root.
const ScalarQuantity<double, Day> kStep(0.02, Day());
const ScalarQuantity<double, Day> kNoSkip(0.0, Day());

constexpr double kPi = 3.14159265358979323846;

// A local minimum of the Moon-Sun elongation that stays above this (degrees)
// is no eclipse for the observer: the two apparent radii never add up to
// 0.6 degrees. The local search leaves such minima out before it refines
// them.
constexpr double kNoLocalEclipseDegrees = 1.0;

// Runs one zero search per task and gathers the results. In a parallel run the tasks append as
// they finish, so the order of the returned contacts is not fixed; identify a contact by its code,
// not by its place in the vector.
template <class Value>
std::vector<EclipseContact> searchContacts(const std::optional<execution::parallel_policy>& policy,
                                           const std::vector<internal::EclipseContactTask<Value>>& tasks,
                                           ScalarQuantity<double, Day> tolerance)
{
    using Search = SearchEventLocalZero<double, EclipseEvent, Value, EclipseContact, ScalarQuantity<double, Day>, Date>;
    const std::function<EclipseContact(Date, EclipseEvent, Value)> toResult =
        Search::Functions::defaultConvertNoValueToResult;
    const std::function<double(Value)> toFloat = Search::Functions::defaultConvertToFloat;

    std::vector<EclipseContact> found;
    std::mutex mutex;
    // Each call builds its own Search, so the tasks share nothing that changes here except found.
    const auto run = [&](std::size_t index) {
        const internal::EclipseContactTask<Value>& task = tasks[index];
        Search search(std::nullopt, tolerance);
        const typename Search::Functions functions{task.value, toResult, toFloat, task.check};
        // The bounded search needs a positive rate and a distance function. A rate of 0 is how
        // shadowContactBound reports that it has no bound, and such a task goes through the plain
        // sampling below, as do tasks that set no bound and runs with the shortcuts switched off.
        if (task.rate > 0 && task.distance && internal::isEclipseSearchShortcuts()) {
            search.setGrazingShortcuts(true);
            search.findSequentialBounded(task.event, task.t0, task.t1, kStep, kNoSkip, functions, task.rate,
                                         task.distance, Search::noClearance);
        } else
            search.findSequential(task.event, task.t0, task.t1, kStep, kNoSkip, functions);
        // Held for the append alone; the costly search above runs outside the lock, so tasks do
        // not wait for one another while they compute.
        const std::lock_guard<std::mutex> lock(mutex);
        found.insert(found.end(), search.getResult().begin(), search.getResult().end());
    };
    // Threads are used only where they can help: a policy is given, more than one thread is
    // available and there is more than one task. Otherwise the loop below runs the tasks in order.
    if (policy && execution::getConcurrency() > 1 && tasks.size() > 1) {
        std::vector<std::size_t> indices(tasks.size());
        std::iota(indices.begin(), indices.end(), std::size_t(0));
        forBockVector(*policy, indices, run);
    } else {
        for (std::size_t k = 0; k < tasks.size(); ++k)
            run(k);
    }
    return found;
}

} // namespace

// None and values without a case give an empty string, not a null pointer, so the result can be
// printed or compared directly.
const char* toString(SolarEclipseType type)
{
    switch (type) {
    case SolarEclipseType::NonCentralPartialEclipse: return "NonCentralPartialEclipse";
    case SolarEclipseType::NonCentralTotalEclipse: return "NonCentralTotalEclipse";
    case SolarEclipseType::NonCentralAnnularEclipse: return "NonCentralAnnularEclipse";
    case SolarEclipseType::NonCentralHybridEclipse: return "NonCentralHybridEclipse";
    case SolarEclipseType::CentralTotalEclipse: return "CentralTotalEclipse";
    case SolarEclipseType::CentralAnnularEclipse: return "CentralAnnularEclipse";
    case SolarEclipseType::CentralHybridEclipse: return "CentralHybridEclipse";
    case SolarEclipseType::ObserverPartialEclipse: return "ObserverPartialEclipse";
    case SolarEclipseType::ObserverTotalEclipse: return "ObserverTotalEclipse";
    case SolarEclipseType::ObserverAnnularEclipse: return "ObserverAnnularEclipse";
    default: return "";
    }
}

namespace internal {

// The template is local to this file, so other files reach it through this overload and the next,
// one for plain numbers and one for Radians. A further value type needs its own overload here.
std::vector<EclipseContact> searchEclipseContacts(const std::optional<execution::parallel_policy>& policy,
                                                  const std::vector<EclipseContactTask<double>>& tasks,
                                                  ScalarQuantity<double, Day> tolerance)
{
    return searchContacts(policy, tasks, tolerance);
}

std::vector<EclipseContact> searchEclipseContacts(const std::optional<execution::parallel_policy>& policy,
                                                  const std::vector<EclipseContactTask<Radians>>& tasks,
                                                  ScalarQuantity<double, Day> tolerance)
{
    return searchContacts(policy, tasks, tolerance);
}

} // namespace internal

// The target is fixed to the Earth (399), while the occulting place stays a parameter so that a
// model's centre of the Moon can be used in place of body 301.
SolarEclipseSearch::SolarEclipseSearch(Ambrix& engine_, Place source_, Place occulting_,
                                       CelestiodeticFrameProperty<double> ellipsoid_, Frame frame_,
                                       const AppliedModel& models_)
    : BesselPlaneEclipse(engine_, std::move(source_), std::move(occulting_), NaifIdBody(399), false, ellipsoid_,
                         frame_, models_)
{
}

namespace {

// The five Earth-wide contact functions of the elements of one date.
using ShadowContact = internal::ShadowContactKind;

// Picks the signed radius L that goes into the discriminant: positive for outer contact, where the
// shadow's edge touches the Earth from outside, negative for inner contact, where the shadow lies
// just within. The sign of l2 depends on which side of the cone's vertex the plane lies, so its
// absolute value lets the same two functions serve total and annular eclipses.
double shadowContact(ShadowContact function, const BesselPlaneEclipse::BesselianElements& e,
                     const BesselPlaneEclipse::AuxiliaryElements& a)
{
    switch (function) {
    case ShadowContact::PenumbraOuter: return BesselPlaneEclipse::evalDiscrimantContact(e, a, e.l1);
    case ShadowContact::PenumbraInner: return BesselPlaneEclipse::evalDiscrimantContact(e, a, -e.l1);
    case ShadowContact::UmbraOuter: return BesselPlaneEclipse::evalDiscrimantContact(e, a, std::abs(e.l2));
    case ShadowContact::UmbraInner: return BesselPlaneEclipse::evalDiscrimantContact(e, a, -std::abs(e.l2));
    case ShadowContact::Central: break;
    }
    // Dividing y by rho1 turns the Earth's flattened outline into a unit circle. The value is
    // negative while the axis meets the Earth, positive when it misses, and 0 at the edge: x = 0.6
    // with a scaled y of 0.8 gives 0.36 + 0.64 - 1 = 0.
    const double yScaled = e.y / a.rho1;
    return e.x * e.x + yScaled * yScaled - 1;
}

// Relies on the numeric values of SolarEclipseType: codes 1 to 4 are taken as the non-central
// types. Renumbering the enumeration or inserting a value among them changes the ground points and
// magnitudes without any compile error.
bool isNonCentral(SolarEclipseType type)
{
    const int code = static_cast<int>(type);
    return code >= 1 && code <= 4;
}

} // namespace

// Vanishes at P1 and P4. With l1 = 0.55 and k = 1 the zero lies where the axis is 1.55 Earth radii
// from the centre on the scaled plane. Like the four functions below, it computes the elements
// afresh at each call, while the contact search reads them from a memo.
double SolarEclipseSearch::penumbraOuter(Date t) const
{
    const auto [e, a] = computeShadowElements(t);
    return shadowContact(ShadowContact::PenumbraOuter, e, a);
}

// Vanishes at P2 and P3, which exist only when the whole penumbra falls within the Earth's
// outline. With l1 = 0.55 and k = 1 the axis has to come within 0.45 radii of the centre.
double SolarEclipseSearch::penumbraInner(Date t) const
{
    const auto [e, a] = computeShadowElements(t);
    return shadowContact(ShadowContact::PenumbraInner, e, a);
}

// Vanishes at U1 and U4, the outer contacts of the umbra or of its extension beyond the vertex.
double SolarEclipseSearch::umbraOuter(Date t) const
{
    const auto [e, a] = computeShadowElements(t);
    return shadowContact(ShadowContact::UmbraOuter, e, a);
}

// Vanishes at U2 and U3, the inner contacts of the same cone.
double SolarEclipseSearch::umbraInner(Date t) const
{
    const auto [e, a] = computeShadowElements(t);
    return shadowContact(ShadowContact::UmbraInner, e, a);
}

// Vanishes at C1 and C2, where the shadow axis first and last touches the Earth; the cone radii
// play no part.
double SolarEclipseSearch::central(Date t) const
{
    const auto [e, a] = computeShadowElements(t);
    return shadowContact(ShadowContact::Central, e, a);
}

// The memo lives for this one call. Use the overload below when later steps need the elements of
// the same dates.
std::vector<EclipseContact> SolarEclipseSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy) const
{
    internal::BesselElementsMemo memo(*this);
    return getEvent(greatest, accuracy, memo);
}

// Ten contacts come from five functions, each serving one code before the greatest phase and one
// after it. The functions need the same elements at a given date, so they share the memo. The
// tasks may run on several threads, so memo.shadow has to accept concurrent calls.
std::vector<EclipseContact> SolarEclipseSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                                         internal::BesselElementsMemo& memo) const
{
    using E = EclipseEvent;
    using F = ShadowContact;
    // The kind is captured by value because the parameter ends when bind returns; the memo is
    // captured by reference and must outlive the tasks.
    const auto bind = [&memo](F function) {
        return std::function<double(Date)>([&memo, function](Date t) {
            const auto [e, a] = memo.shadow(t);
            return shadowContact(function, e, a);
        });
    };
    const std::function<int(double, double)> check = &BesselPlaneEclipse::checkSolution;
    // The elements at the greatest phase bound each function over its window:
    // the steps the bound proves empty are passed over, the same contacts
    // found (the search samples the greatest phase itself on both sides).
    const BesselianElements atGreatest = std::get<0>(memo.shadow(greatest));
    const auto task = [&](E event, F function) {
        internal::EclipseContactTask<double> t =
            internal::makeContactTask<double>(event, greatest, bind(function), check);
        const internal::ShadowContactBound bound =
            internal::shadowContactBound(function, atGreatest, physicalData.targetRadius.data(),
                                         ellipsoid.flattening, internal::kContactWindow.data());
        // Distance over rate is the time within which no contact can occur. With a rate of 20
        // radii per day and a distance of 1, that is 0.05 days, more than two steps of the
        // 0.02-day grid.
        t.rate = bound.rate;
        // bound is a local of this lambda, so the function keeps its own copy.
        t.distance = [bound](double value) { return bound.distance(value); };
        return t;
    };
    const std::vector<internal::EclipseContactTask<double>> tasks{
        task(E::P1, F::PenumbraOuter), task(E::P4, F::PenumbraOuter), task(E::P2, F::PenumbraInner),
        task(E::P3, F::PenumbraInner), task(E::U1, F::UmbraOuter),    task(E::U4, F::UmbraOuter),
        task(E::U2, F::UmbraInner),    task(E::U3, F::UmbraInner),    task(E::C1, F::Central),
        task(E::C2, F::Central),
    };
    return internal::contactsAroundGreatest(engine.getParallelPolicy(), greatest, tasks, accuracy);
}

std::vector<EclipseContact> SolarEclipseSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                                         Observer observer) const
{
    return internal::localContactsAroundGreatest(engine.getParallelPolicy(), *this, greatest, accuracy, observer);
}

bool SolarEclipseSearch::isSolarEclipse(Date t, Observer observer) const
{
    return discsTouch(computeLocalCircumstancesQuantities(t, observer));
}

// Equality counts as an eclipse: two radii of 0.25 at a separation of 0.5 just touch and pass. The
// test says nothing about the horizon, which the local search checks later.
bool SolarEclipseSearch::discsTouch(const std::tuple<Radians, Radians, Radians>& quantities)
{
    const auto& [s, rM, rS] = quantities;
    // A comparison with NaN is false.
    return rM.data() + rS.data() >= s.data();
}

SolarEclipseType SolarEclipseSearch::getType(const std::vector<EclipseContact>& events, Observer observer) const
{
    return classifyLocal(events, [&](Date t) { return computeLocalCircumstancesQuantities(t, observer); });
}

// Takes the quantities as a function so that they are computed only when U1 is present, the one
// case that needs them. The codes are tested from the deepest phase down, because a total or
// annular eclipse has P1 as well.
SolarEclipseType
SolarEclipseSearch::classifyLocal(const std::vector<EclipseContact>& events,
                                  const std::function<std::tuple<Radians, Radians, Radians>(Date)>& quantitiesAt)
{
    const std::map<EclipseEvent, Date> byEvent = internal::firstPerCode(events);
    if (byEvent.empty())
        return SolarEclipseType::None;
    if (byEvent.count(EclipseEvent::U1) != 0) {
        // A list with U1 must also hold Greatest, since at() throws for a missing key.
        const auto [s, rM, rS] = quantitiesAt(byEvent.at(EclipseEvent::Greatest));
        // The larger disc decides at the greatest phase: a larger Sun leaves a ring. Equal radii
        // count as total.
        return rS.data() > rM.data() ? SolarEclipseType::ObserverAnnularEclipse
                                     : SolarEclipseType::ObserverTotalEclipse;
    }
    if (byEvent.count(EclipseEvent::P1) != 0)
        return SolarEclipseType::ObserverPartialEclipse;
    return SolarEclipseType::None;
}

// One contact with the Sun up is enough to keep an eclipse, so one already under way at sunrise or
// still running at sunset is not lost.
bool SolarEclipseSearch::isOneEventAboveHorizon(const std::vector<EclipseLocalContact>& contacts)
{
    return internal::isOneAboveHorizon(contacts, [](const auto& data) { return data.sun.azEl.template cvalue<1>(); });
}

PosCelestiodetic<double, Radian, Radian, Km>
SolarEclipseSearch::getLocationOnSurfaceObserver(Date t, SolarEclipseType type, EclipseEvent event) const
{
    return groundPointOf(computeElements(t), type, event);
}

// The type matters here only through isNonCentral, so the total, annular and hybrid variants of
// one family give the same point. classifyGlobal depends on this: it asks for points with a
// provisional type before the final one is known.
PosCelestiodetic<double, Radian, Radian, Km>
SolarEclipseSearch::groundPointOf(const std::tuple<BesselianElements, AuxiliaryElements>& elements,
                                  SolarEclipseType type, EclipseEvent event) const
{
    return internal::contactGroundPoint(*this, elements, event, isNonCentral(type));
}

EclipseEventData<EclipseEventBodyData> SolarEclipseSearch::getEventData(Date t, SolarEclipseType type,
                                                                        EclipseEvent event) const
{
    return eventDataAt(t, getLocationOnSurfaceObserver(t, type, event));
}

// Differs from the overload above only in where the elements come from; a change to one must be
// made in the other.
EclipseEventData<EclipseEventBodyData> SolarEclipseSearch::getEventData(Date t, SolarEclipseType type,
                                                                        EclipseEvent event,
                                                                        internal::BesselElementsMemo& memo) const
{
    return eventDataAt(t, groundPointOf(memo.full(t), type, event));
}

// The observer stands at the ground point itself, so the Sun and Moon records are topocentric
// there. The location therefore has to be set before the observer is built.
EclipseEventData<EclipseEventBodyData>
SolarEclipseSearch::eventDataAt(Date t, const PosCelestiodetic<double, Radian, Radian, Km>& point) const
{
    EclipseEventData<EclipseEventBodyData> data;
    data.location = point;
    data.ut1mTT = models.getSafeUT1mTT().compute(t);
    const Observer observer(internal::groundPlaceOf(data.location), frame);
    data.sun = getEventBodyData(t, source, observer);
    data.moon = getEventBodyData(t, occulting, observer);
    return data;
}

std::vector<SolarEclipseGlobalResult> SolarEclipseSearch::search(Date start, Date end,
                                                                 ScalarQuantity<double, Second> accuracy) const
{
    const Observer centre(NaifIdBody(399), frame);
    // isSolarEclipse needs an elongation below pM - pS + rM + rS, which the
    // Earth's parallax and the two radii at the bodies' least distances
    // bound: a minimum that provably stays above the bound is dropped before
    // it is refined (the others are refined as they are without the test).
    const double reach = (std::asin(physicalData.targetRadius.data() / internal::kMoonLeastDistanceKm) +
                          std::asin(physicalData.occultingRadius.data() / internal::kMoonLeastDistanceKm) +
                          std::asin(physicalData.sourceRadius.data() / internal::kSunLeastDistanceKm)) *
                             (180 / kPi) +
                         2 * internal::kApparentMarginDegrees;
    // reach leaves out the Sun's parallax pS, which isSolarEclipse subtracts, so it stays an upper
    // limit of the sum compared there. With the shortcuts off, all minima are refined and
    // isSolarEclipse alone rejects.
    const std::vector<Date> candidates =
        internal::isEclipseSearchShortcuts()
            ? internal::elongationMinimaScreened(engine, start, end, occulting, source, centre,
                                              internal::kLunationCandidateStep, accuracy, models, reach,
                                              internal::kMoonSunElongationRateDegreesPerDay)
            : internal::elongationMinima(engine, start, end, occulting, source, centre,
                                         internal::kLunationCandidateStep, accuracy, models);
    using Data = EclipseEventData<EclipseEventBodyData>;
    using Memo = internal::BesselElementsMemo;
    // The contacts, type, records and magnitude of one candidate share the
    // elements of its dates.
    return internal::searchCandidatesWith<SolarEclipseGlobalResult, SolarEclipseType, Data>(
        engine.getParallelPolicy(), candidates, [this](Date) { return std::make_unique<Memo>(*this); },
        [this](Date t) { return isSolarEclipse(t); },
        [this, accuracy](Date t, Memo& memo) { return getEvent(t, accuracy, memo); },
        [this](const std::vector<EclipseContact>& contacts, Memo& memo) { return getType(contacts, memo); },
        [this](Date t, SolarEclipseType type, EclipseEvent code, Memo& memo) {
            // The type passed in was settled from the complete contact list, since the ground
            // point of every record depends on it.
            return getEventData(t, type, code, memo);
        },
        [this](Date t, SolarEclipseType type, std::vector<EclipseGlobalContact> triples,
               Memo& memo) -> std::optional<SolarEclipseGlobalResult> {
            // Reads the triples before the next statement moves them into the result.
            const SolarEclipseDurations durations = internal::contactDurations(triples);
            return SolarEclipseGlobalResult{type, std::move(triples), getCharacteristics(t, type, memo), durations,
                                            physicalData};
        });
}

std::vector<SolarEclipseLocalResult> SolarEclipseSearch::search(Date start, Date end,
                                                                ScalarQuantity<double, Second> accuracy,
                                                                const Observer& observer) const
{
    // The minima are topocentric, of the Moon's body whatever point the
    // solar-eclipse model gives.
    const std::vector<Date> candidates = internal::moonSunMinimaSeenFrom(
        engine, start, end, observer, internal::kLunationCandidateStep, accuracy, models, kNoLocalEclipseDegrees);
    using Data = EclipseEventDataLocal<EclipseEventBodyData>;
    // Follows the same steps as the Earth-wide search but without a memo: the discs' separation
    // and radii depend on the observer and are computed at each date. The lambdas capture the
    // arguments by reference, so they must not be kept after this call.
    return internal::searchCandidates<SolarEclipseLocalResult, SolarEclipseType, Data>(
        engine.getParallelPolicy(), candidates, [&](Date t) { return isSolarEclipse(t, observer); },
        [&](Date t) { return getEvent(t, accuracy, observer); },
        [&](const std::vector<EclipseContact>& contacts) { return getType(contacts, observer); },
        [&](Date t, SolarEclipseType type, EclipseEvent code) { return getEventData(t, type, code, observer); },
        [&](Date t, SolarEclipseType type,
            std::vector<EclipseLocalContact> triples) -> std::optional<SolarEclipseLocalResult> {
            const SolarEclipseCharacteristics characteristics = getCharacteristics(t, type, observer);
            const SolarEclipseDurations durations = internal::contactDurations(triples);
            // An eclipse whose contacts all fall while the Sun is below the horizon is dropped
            // here, although its geometry passed the earlier tests.
            if (!isOneEventAboveHorizon(triples))
                return std::nullopt;
            return SolarEclipseLocalResult{type, std::move(triples), characteristics, durations, physicalData};
        });
}

// Asks from the Earth's centre whether the penumbra reaches the Earth at all. Moving an observer
// to the limb brings the Moon towards the Sun by at most pM - pS. With 57, 0.15, 15.5 and 16
// arcminutes for pM, pS, rM and rS the limit is 88.35, so an elongation of 80 gives an eclipse and
// one of 95 does not.
bool SolarEclipseSearch::isSolarEclipse(Date t) const
{
    // Angles only, the same in every frame: the axes of BCRF spare the
    // rotation into a frame of date at dates a lunation apart.
    const Observer centre(NaifIdBody(399), Frame(BCRF{}));
    const double s = engine.getElongation(t, occulting, source, centre, Radian(), models).data();
    const double rM = engine.getAppAngularRadius(t, occulting, centre, Radian(), Axis::Equatorial, models).data();
    const double rS = engine.getAppAngularRadius(t, source, centre, Radian(), Axis::Equatorial, models).data();
    const double pM = engine.getEquatorialHorizontalParallax(t, occulting, Radian(), models).data();
    const double pS = engine.getEquatorialHorizontalParallax(t, source, Radian(), models).data();
    // All five angles are in radians. The comparison is strict, and a NaN in any of them gives
    // false.
    return pM - pS + rM + rS > s;
}

// Computes the elements anew for each contact tested; the overload below reads them from the memo.
// Both leave the decision to classifyGlobal, so the rules stay in one place.
SolarEclipseType SolarEclipseSearch::getType(const std::vector<EclipseContact>& events) const
{
    return classifyGlobal(events, [this](Date t, SolarEclipseType type, EclipseEvent contact) {
        return isAnnular(t, type, contact);
    });
}

SolarEclipseType SolarEclipseSearch::getType(const std::vector<EclipseContact>& events,
                                             internal::BesselElementsMemo& memo) const
{
    return classifyGlobal(events, [this, &memo](Date t, SolarEclipseType type, EclipseEvent contact) {
        return isAnnularAt(t, groundPointOf(memo.full(t), type, contact));
    });
}

// Works in two stages: the contact codes tell central, non-central and partial apart, then the
// annularity test splits the first two into total, annular and hybrid.
SolarEclipseType
SolarEclipseSearch::classifyGlobal(const std::vector<EclipseContact>& events,
                                   const std::function<bool(Date, SolarEclipseType, EclipseEvent)>& isAnnularAt)
{
    using T = SolarEclipseType;
    const std::map<EclipseEvent, Date> byCode = internal::firstPerCode(events);
    const bool central = byCode.count(EclipseEvent::C1) != 0;
    // Without C1 and U1 neither the axis nor the umbra meets the Earth, so P1 alone decides
    // between a partial eclipse and none.
    if (!central && byCode.count(EclipseEvent::U1) == 0)
        return byCode.count(EclipseEvent::P1) != 0 ? T::NonCentralPartialEclipse : T::None;
    // Total is the provisional type. It carries the central or non-central choice that the ground
    // points need, and it stands if no tested contact proves annular.
    const T base = central ? T::CentralTotalEclipse : T::NonCentralTotalEclipse;
    const internal::Annularity annular = internal::annularityAtFound(
        byCode, [&](Date t, EclipseEvent contact) { return isAnnularAt(t, base, contact); });
    if (annular.all)
        return central ? T::CentralAnnularEclipse : T::NonCentralAnnularEclipse;
    // Reached when some tested contacts are annular and others are not: a ring at one end of the
    // track and totality at the greatest phase make a hybrid.
    if (annular.any)
        return central ? T::CentralHybridEclipse : T::NonCentralHybridEclipse;
    return base;
}

bool SolarEclipseSearch::isAnnular(Date t, SolarEclipseType type, EclipseEvent contact) const
{
    return isAnnularAt(t, getLocationOnSurfaceObserver(t, type, contact));
}

// Compares the discs as seen from the ground point, where the Moon is nearer, and so looks larger,
// than from the Earth's centre. The bodies 301 and 10 are named directly, so a model's centre of
// the Moon does not enter this test. Equal radii count as not annular.
bool SolarEclipseSearch::isAnnularAt(Date t, const PosCelestiodetic<double, Radian, Radian, Km>& point) const
{
    const Observer ground(internal::groundPlaceOf(point), Frame(LocalCelestiodeticENU{}));
    const double rM =
        engine.getAppAngularRadius(t, Place(NaifIdBody(301)), ground, Radian(), Axis::Equatorial, models).data();
    const double rS =
        engine.getAppAngularRadius(t, Place(NaifIdBody(10)), ground, Radian(), Axis::Equatorial, models).data();
    return rS > rM;
}

double SolarEclipseSearch::getMagnitude(Date t, SolarEclipseType type) const
{
    return magnitudeAt(t, type, getLocationOnSurfaceObserver(t, type, EclipseEvent::Greatest));
}

// A non-central type selects the partial formula, the covered part of the Sun's diameter; a
// central one gives the ratio of the radii.
double SolarEclipseSearch::magnitudeAt(Date t, SolarEclipseType type,
                                       const PosCelestiodetic<double, Radian, Radian, Km>& point) const
{
    const Observer ground(internal::groundPlaceOf(point), Frame(LocalCelestiodeticENU{}));
    return magnitudeOf(computeLocalCircumstancesQuantities(t, ground), isNonCentral(type));
}

// The second value is the obscuration, which is worked out only for a given observer. It is NaN
// here, so test it with isnan, not against 0.
SolarEclipseCharacteristics SolarEclipseSearch::getCharacteristics(Date t, SolarEclipseType type) const
{
    return {getMagnitude(t, type), std::numeric_limits<double>::quiet_NaN()};
}

SolarEclipseCharacteristics SolarEclipseSearch::getCharacteristics(Date t, SolarEclipseType type,
                                                                   internal::BesselElementsMemo& memo) const
{
    const double magnitude = magnitudeAt(t, type, groundPointOf(memo.full(t), type, EclipseEvent::Greatest));
    return {magnitude, std::numeric_limits<double>::quiet_NaN()};
}

// The offset (x - xi, y - eta) points from the Sun's centre to the Moon's as the observer sees
// them, and the angle runs from the y axis towards x. At an outer contact, and at the inner ones
// of an annular eclipse, the touching point lies on that side.
ScalarQuantity<double, DegreeRaw<8>> SolarEclipseSearch::getPositionAngle(Date t, SolarEclipseType type,
                                                                          EclipseEvent contact,
                                                                          const Observer& observer) const
{
    const BesselianElements e = computeBesselianElements(t);
    const PosBessel p = toPosBessel(e, internal::geodeticOf(engine, observer));
    double angle = std::atan2(e.x - p.xi, e.y - p.eta);
    // In totality the Sun's disc lies inside the Moon's, so they touch on the side away from the
    // Moon's centre: a direction of 100 degrees becomes 280.
    if (type == SolarEclipseType::ObserverTotalEclipse && (contact == EclipseEvent::U1 || contact == EclipseEvent::U4))
        angle += kPi;
    return ScalarQuantity<double, DegreeRaw<8>>(internal::reduceDeg360(angle * 180 / kPi), DegreeRaw<8>());
}

// Measures the same contact point from the observer's vertical, by taking off the direction of
// (xi, eta). A position angle of 40 degrees and a vertical at 60 give -20, returned as 340. The
// type and contact are passed on so that the half turn of totality is kept.
ScalarQuantity<double, DegreeRaw<8>> SolarEclipseSearch::getZenithAngle(Date t, SolarEclipseType type,
                                                                        EclipseEvent contact,
                                                                        const Observer& observer) const
{
    const BesselianElements e = computeBesselianElements(t);
    const PosBessel p = toPosBessel(e, internal::geodeticOf(engine, observer));
    const double angle = internal::reduceDeg360(getPositionAngle(t, type, contact, observer).data());
    const double zenith = (angle * kPi / 180 - std::atan2(p.xi, p.eta)) * 180 / kPi;
    return ScalarQuantity<double, DegreeRaw<8>>(internal::reduceDeg360(zenith), DegreeRaw<8>());
}

// Needs the final type, because both angles depend on it at U1 and U4. The observer is the
// caller's, so no ground point is computed.
EclipseEventDataLocal<EclipseEventBodyData> SolarEclipseSearch::getEventData(Date t, SolarEclipseType type,
                                                                             EclipseEvent contact,
                                                                             const Observer& observer) const
{
    EclipseEventDataLocal<EclipseEventBodyData> data;
    data.ut1mTT = models.getSafeUT1mTT().compute(t);
    data.positionAngle = getPositionAngle(t, type, contact, observer);
    data.zenithAngle = getZenithAngle(t, type, contact, observer);
    data.sun = getEventBodyData(t, source, observer);
    data.moon = getEventBodyData(t, occulting, observer);
    return data;
}

// Gives the covered share of the Sun's area; the discs must overlap. (s + d) / 2 is the distance
// from the Sun's centre to the chord through the two crossing points, and alpha and beta are the
// half angles of that chord at the Sun and the Moon.
double SolarEclipseSearch::obscurationOf(const std::tuple<Radians, Radians, Radians>& quantities)
{
    const double s = std::get<0>(quantities).data();
    const double rM = std::get<1>(quantities).data();
    const double rS = std::get<2>(quantities).data();
    const double d = (rS * rS - rM * rM) / s;
    const double cosAlpha = (s + d) / (2 * rS);
    const double cosBeta = (s - d) / (2 * rM);
    // Cosines beyond 1 mean that the circles do not cross. At s = 0 the division gives an infinity
    // or NaN, which fails this test too, so concentric discs reach the ratio below.
    if (std::abs(cosAlpha) <= 1 && std::abs(cosBeta) <= 1) {
        const double alpha = std::acos(cosAlpha);
        const double beta = std::acos(cosBeta);
        // Two sectors less the kite between the centres and the crossing points. With both radii
        // and s equal to 1, alpha and beta are 1.0472, the area is 2.0944 - 0.8660 = 1.2284, and
        // the share is 0.391.
        return (rM * rM * beta + rS * rS * alpha - rS * std::sin(alpha) * s) / (kPi * rS * rS);
    }
    // One disc inside the other.
    const double ratio = rM * rM / (rS * rS);
    // A Moon at least as large covers the whole Sun, so the ratio is capped at 1. A Moon of 0.95
    // solar radii covers 0.9025.
    return ratio >= 1 ? 1.0 : ratio;
}

// The two formulas measure different things. Partial: radii of 0.25 and a separation of 0.2 cover
// 0.3 of a diameter of 0.5, a magnitude of 0.6. Otherwise the ratio of the radii is returned
// whatever the separation, above 1 when the Moon is the larger.
double SolarEclipseSearch::magnitudeOf(const std::tuple<Radians, Radians, Radians>& quantities, bool partial)
{
    const double s = std::get<0>(quantities).data();
    const double rM = std::get<1>(quantities).data();
    const double rS = std::get<2>(quantities).data();
    return partial ? (rM + rS - s) / (2 * rS) : rM / rS;
}

double SolarEclipseSearch::getObscuration(Date t, const Observer& observer) const
{
    return obscurationOf(computeLocalCircumstancesQuantities(t, observer));
}

// Only ObserverPartialEclipse takes the covered diameter; total and annular types get the ratio of
// the radii, so a wrong type changes the meaning of the number.
double SolarEclipseSearch::getMagnitude(Date t, SolarEclipseType type, const Observer& observer) const
{
    return magnitudeOf(computeLocalCircumstancesQuantities(t, observer),
                       type == SolarEclipseType::ObserverPartialEclipse);
}

SolarEclipseCharacteristics SolarEclipseSearch::getCharacteristics(Date t, SolarEclipseType type,
                                                                   const Observer& observer) const
{
    return {getMagnitude(t, type, observer), getObscuration(t, observer)};
}

// The Sun is body 10, while the Moon's place comes from the solar-eclipse model in models. The
// same models go into the search, so the centre and the later computations rest on one set.
SolarEclipseSearch createSolarEclipseSearch(Ambrix& engine, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                            const AppliedModel& models)
{
    const Place moon = models.getSafeSolarEclipse().getCenterOfMoon();
    return SolarEclipseSearch(engine, Place(NaifIdBody(10)), moon, ellipsoid, std::move(frame), models);
}

} // namespace ambrix
