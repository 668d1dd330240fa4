/*
 * Decides which target and observer pairs a magnitude model accepts, and evaluates the per-body
 * phase laws. Configuration fills the ranges and the law table; an evaluation then derives two
 * distances and a phase angle from the engine and passes them to the target's law. The validity
 * ranges and the law table are separate, and evaluation does not consult the ranges.
 */
#include "phenomena/magnitude.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <cmath>

namespace ambrix {

namespace {

bool inRanges(const Magnitude::Ranges& ranges, NaifIdBody code)
{
    // Both ends are inclusive, so a pair made from one code, such as 301 to 301, accepts just that
    // code.
    for (const auto& [first, last] : ranges)
        if (first.getCode() <= code.getCode() && code.getCode() <= last.getCode())
            return true;
    return false;
}

} // namespace

bool Magnitude::isValid(NaifIdBody target, const Observer& observer) const
{
    // These tests come before the observer's body is read, so a rejected target or an empty
    // observer list returns false even for an observer whose place has no body code.
    if (!inRanges(validTargets_, target) || validObservers_.empty())
        return false;
    return inRanges(validObservers_, observer.getPlace().getNaifIdBody());
}

// Repeated codes are stored again, which lengthens the list but leaves the answer of isValid
// unchanged.
void Magnitude::addValidTarget(int code) { validTargets_.emplace_back(NaifIdBody(code), NaifIdBody(code)); }

void Magnitude::addValidTarget(const std::vector<int>& codes)
{
    for (int code : codes)
        addValidTarget(code);
}

void Magnitude::addValidObserver(const std::vector<int>& codes)
{
    for (int code : codes)
        validObservers_.emplace_back(NaifIdBody(code), NaifIdBody(code));
}

void MagnitudeMap::loadConfig(ConfigReader&) { fillMap(laws_); }

void MagnitudeMap::addValidtargetFunction(int code, MagnitudeLaw law) { laws_.emplace(code, std::move(law)); }

std::pair<ScalarQuantity<double, Km>, ScalarQuantity<double, Km>>
MagnitudeMap::computeDistances(JulianDay<double, TT> date, NaifIdBody target, const Observer& observer,
                               Ambrix& engine, const AppliedModel& models)
{
    // With a frame that is not attached to a body both queries give Cartesian
    // forms and the observer may be moved to the Sun's centre.
    const Observer working = observer.getFrame().isAttachedBody() ? Observer(observer.getPlace(), Frame(TrueOfDate{}))
                                                                  : observer;
    PosCartesian<double, Km> fromObserver;
    engine.getPos(date, Place(target), working, models, fromObserver);
    PosCartesian<double, Km> fromSun;
    // Code 10 is the Sun: moving the observer to its centre makes the same query yield the
    // Sun-target distance.
    engine.getPos(date, Place(target), working.createAtCenterOfBody(NaifIdBody(10)), models, fromSun);
    return {ScalarQuantity<double, Km>(magnitude::normKm(fromObserver), Km()),
            ScalarQuantity<double, Km>(magnitude::normKm(fromSun), Km())};
}

ScalarQuantity<double, DegreeRaw<7>> MagnitudeMap::computePhase(JulianDay<double, TT> date, NaifIdBody target,
                                                                const Observer& observer, Ambrix& engine,
                                                                const AppliedModel& models)
{
    return engine.getPhase(date, target, observer, DegreeRaw<7>(), models);
}

double MagnitudeMap::computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer,
                                     Ambrix& engine, const AppliedModel& models) const
{
    // The order is observer distance first, then Sun distance, as the laws expect; swapping them
    // would go unnoticed by the compiler, since both have the same type.
    const auto [delta, r] = computeDistances(date, target, observer, engine, models);
    const ScalarQuantity<double, DegreeRaw<7>> alpha = computePhase(date, target, observer, engine, models);
    // The lookup comes last, so a target without a law throws only after the position and phase
    // queries have run.
    return laws_.at(target.getCode())(date, delta, r, alpha);
}

} // namespace ambrix
