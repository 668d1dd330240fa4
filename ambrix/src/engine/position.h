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

} // namespace ambrix
