// The observed position together with the light time its own solution took,
// for callers that need both (position.cpp).
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

namespace ambrix {

class Ambrix;
class AppliedModel;

// Ambrix::getPos's typed form at a TT date (Out: Cartesian km, or longitude
// and latitude in radians), the same bits, and in lightTime the light time of
// the solution it computed: the time light takes from the target to the
// observer's place, in seconds, the value getLightTimeFrom gives for a body;
// NaN when none is solved (no light-time model, or a star). Fails as getPos.
template <class Out>
void getPosWithLightTime(Ambrix& engine, JulianDay<double, TT> date, const Place& target, const Observer& observer,
                         const AppliedModel& models, Out& out, ScalarQuantity<double, Second>& lightTime);

// Ambrix::getPos's typed form at a TT date (Out: azimuth and elevation in
// radians, or Cartesian km), the same bits, and in astrometric the position the same call
// gives with models.selectAstrometricModels() in Cartesian km, the same bits
// too: the vector of the same light-time solution before deflection,
// aberration and refraction, rotated into the observer's frame by the same
// matrix. Fails as getPos.
template <class Out>
void getPosWithAstrometric(Ambrix& engine, JulianDay<double, TT> date, const Place& target, const Observer& observer,
                           const AppliedModel& models, Out& out, PosCartesian<double, Km>& astrometric);

} // namespace ambrix
