// The family base of the meridian-transit search models ("Transit-..."): the
// dates in [t0, t1] at which the longitude of a position function passes
// through zero while falling by about one turn a day, with the latitude of the
// function at those dates. The engine's transit queries build the function.
#pragma once

#include "base/posforms.h"
#include "config/modelbase.h"
#include "phenomena/phenomenastatus.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <functional>
#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class Transit : public ModelBase {
public:
    using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
    using PositionFunction = std::function<Direction(JulianDay<double, TT>)>;
    using Event = std::tuple<JulianDay<double, TT>, TransitPhenomena, ScalarQuantity<double, Radian>>;

    ~Transit() override = 0;

    // The transits (date, kind, latitude of the function there) in [t0, t1],
    // ascending; t0 is not later than t1; the precision (s) bounds the dates.
    virtual std::vector<Event> computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                              const PositionFunction& position, TransitPhenomena kind,
                                              ScalarQuantity<double, Second> precision, Ambrix& engine,
                                              const AppliedModel& models) const = 0;
};

inline Transit::~Transit() = default;

} // namespace ambrix
