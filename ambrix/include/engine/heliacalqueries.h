// The heliacal rising and setting.
// Members of the engine (engine/ambrix.h: class Ambrix derives from HeliacalQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class HeliacalPhenomena : int;

class HeliacalQueries {
public:
    // ---- Heliacal rising and setting (phenomena/ambrixheliacalriseset.cpp).
    // The applied heliacal model's events of place in [t0, t1] (TT, both ends
    // included), ascending, each (date, kind); precision (s) for its rise/set
    // and conjunction searches, run on the engine ambrix (not this one).
    // Without a HeliacalRiseSet model: "A HeliacalRiseSet model should be
    // provided.".
    std::vector<std::tuple<JulianDay<double, TT>, HeliacalPhenomena>>
    getHeliacalRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
                       Ambrix& ambrix, ScalarQuantity<double, Second> precision, const AppliedModel& models) const;

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
