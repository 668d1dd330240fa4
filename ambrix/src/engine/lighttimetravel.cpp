/*
 * Solves for the light time by holding one end of the path at the given date and moving the other.
 * The header's dispatch picks computeModelObs when the target moves and computeModelTarget when
 * the observer does. Both take positions from the engine relative to one barycentric origin and
 * pass them to iterateLightTime. The settings from loadConfig bound that loop; until they are
 * loaded it makes a single pass.
 */
#include "engine/lighttimetravel.h"

#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, LightTimeTravelNewtonConfigData& data)
{
    reader.get("maxIteration", data.maxIteration, "tolerance", data.tolerance);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const LightTimeTravelNewtonConfigData& data)
{
    writer.set("maxIteration", data.maxIteration, "tolerance", data.tolerance);
    return writer;
}

// Values are stored without a range check: a zero or negative maxIteration still yields one
// position of the moving end.
void LightTimeTravelNewton::loadConfig(ConfigReader& reader) { reader >> config_; }

void LightTimeTravelNewton::saveConfig(ConfigWriter& writer) const { writer << config_; }

namespace {

// This overload pair lets the templates below accept a Place or an Observer as target.
const Place& placeOf(const Place& place) { return place; }
const Place& placeOf(const Observer& observer) { return observer.getPlace(); }

// The barycentric observer in the observer's frame and the distance light
// travels in one day, in km.
template <class T>
T lightDay(Ambrix& engine)
{
    // Seconds per day times km/s: 299792.458 km/s gives about 2.59e10 km.
    return T(86400) * T(engine.getPosEphProvider().getSpeedOfLight().data());
}

} // namespace

template <class T, class Target>
ScalarQuantity<T, Day> LightTimeTravelNewton::computeModelObs(JulianDay<T, TDB> date, const Target& target,
                                                              const Observer& observer, Mode mode, Ambrix& engine,
                                                              const AppliedModel& models) const
{
    const T tolerance = T(config_.tolerance);
    // NAIF code 0 is the solar system barycentre. Both ends must share this origin, since their
    // difference is the light path.
    const Observer barycentre = observer.createAtCenterOfBody(NaifIdBody(0));
    const T k = lightDay<T>(engine);
    const PosCartesian<T, Km> fixed = engine.getPosGeometric(date, observer.getPlace(), barycentre, Km(), models);
    const Place& moving = placeOf(target);
    // Received light left the target earlier, hence -1. At 149597870.7 km tau is about 0.00577
    // days, so the target is taken at t - 0.00577.
    const T s = mode == ObserverReceives ? T(-1) : T(1);
    const T tau = iterateLightTime<T>(
        date, fixed, [&](const JulianDay<T, TDB>& at) { return engine.getPosGeometric(at, moving, barycentre, Km(), models); },
        s, k, config_.maxIteration, tolerance);
    return ScalarQuantity<T, Day>(tau, Day());
}

template <class T, class Target>
ScalarQuantity<T, Day> LightTimeTravelNewton::computeModelTarget(JulianDay<T, TDB> date, const Target& target,
                                                                 const Observer& observer, Mode mode, Ambrix& engine,
                                                                 const AppliedModel& models) const
{
    const T tolerance = T(config_.tolerance);
    const Observer barycentre = observer.createAtCenterOfBody(NaifIdBody(0));
    const T k = lightDay<T>(engine);
    // Roles are swapped here: the target stays at the date and the observer's place is
    // re-evaluated on each pass.
    const PosCartesian<T, Km> fixed = engine.getPosGeometric(date, placeOf(target), barycentre, Km(), models);
    const Place& moving = observer.getPlace();
    const T s = mode == TargetReceives ? T(-1) : T(1);
    const T tau = iterateLightTime<T>(
        date, fixed, [&](const JulianDay<T, TDB>& at) { return engine.getPosGeometric(at, moving, barycentre, Km(), models); },
        s, k, config_.maxIteration, tolerance);
    return ScalarQuantity<T, Day>(tau, Day());
}

// The template bodies live in this source file, so each T and Target pair that dispatch uses must
// be instantiated here or linking fails.
#define AMBRIX_LIGHT_TIME_INSTANCES(T, Target)                                                                    \
    template ScalarQuantity<T, Day> LightTimeTravelNewton::computeModelObs<T, Target>(                            \
        JulianDay<T, TDB>, const Target&, const Observer&, Mode, Ambrix&, const AppliedModel&) const;             \
    template ScalarQuantity<T, Day> LightTimeTravelNewton::computeModelTarget<T, Target>(                         \
        JulianDay<T, TDB>, const Target&, const Observer&, Mode, Ambrix&, const AppliedModel&) const;
AMBRIX_LIGHT_TIME_INSTANCES(double, Place)
AMBRIX_LIGHT_TIME_INSTANCES(long double, Place)
AMBRIX_LIGHT_TIME_INSTANCES(double, Observer)
AMBRIX_LIGHT_TIME_INSTANCES(long double, Observer)
#undef AMBRIX_LIGHT_TIME_INSTANCES

} // namespace ambrix
