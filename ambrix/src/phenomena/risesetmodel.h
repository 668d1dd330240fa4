// The family base of the rise, set and twilight search models ("RiseSet-..."):
// the events of the requested kinds of a place for a terrestrial observer in
// the local east-north-up frame (checked by the engine before the call), and
// the angular semi-diameter of a body used for the upper limb.
#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/posforms.h"
#include "config/modelbase.h"
#include "phenomena/phenomenastatus.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class RiseSetModel : public ModelBase {
public:
    using Event = std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>;

    ~RiseSetModel() override = 0;

    // The events (date, kind, airless azimuth of the place) of the kinds in
    // [t0, t1], ascending by date; the precision (s) is the tolerance of the dates.
    virtual std::vector<Event> computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                              Observer observer, const std::vector<RiseSetPhenomena>& kinds,
                                              RiseSetDisk disk, ScalarQuantity<double, Second> precision,
                                              Ambrix& engine, const AppliedModel& models) const = 0;
    // The angular semi-diameter (rad) of body seen by observer at the date.
    // astrometric, when not null, is the position of body seen by observer at
    // the date with models.selectAstrometricModels() (Cartesian km in the
    // observer's frame) that the caller has already solved, given to the bit;
    // a model that needs that position takes it instead of solving it again.
    virtual ScalarQuantity<double, Radian> getLimbDistance(Ambrix& engine, JulianDay<double, TT> date,
                                                           NaifIdBody body, Observer observer,
                                                           const AppliedModel& models,
                                                           const PosCartesian<double, Km>* astrometric = nullptr)
        const = 0;
    // Whether each kind's events do not depend on the other kinds searched
    // with it: searched together, every kind has, to the bit, the events it has
    // searched alone (so that callers may merge the searches of several kinds).
    virtual bool searchesEachKindAsAlone() const { return false; }
};

inline RiseSetModel::~RiseSetModel() = default;

} // namespace ambrix
