// The transit model "Transit-Recurrence": each transit predicted from the
// previous one by the Earth's sidereal rotation period and corrected from the
// longitude itself (the longitude taken to fall 360 degrees a day), without a
// sampling grid. A transit whose bracket of +- precision / 2 crosses an end of
// the span is reported only when the sign change lies inside the span, at the
// start of the clipped bracket (so at t0 for one just after t0).
#pragma once

#include "base/concurrentwriter.h"
#include "phenomena/transit.h"

namespace ambrix {

class TransitRecurrence : public Transit {
public:
    std::vector<Event> computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                      const PositionFunction& position, TransitPhenomena kind,
                                      ScalarQuantity<double, Second> precision, Ambrix& engine,
                                      const AppliedModel& models) const override;

    // 2 pi x 3600 s over the rise of apparent sidereal time in the hour after
    // the date (about 86164 s).
    static ScalarQuantity<double, Second> getApproximateRotationPeriodOfEarth(Ambrix& engine,
                                                                            JulianDay<double, TT> date,
                                                                            const AppliedModel& models);

    // The transits of [t0, t1], appended through writer. A refined transit
    // without a sign change of the longitude within +- precision / 2 fails
    // with std::logic_error "TransitAngle::computeTransit reports an invalid
    // state (not centered time)".
    void computeTransitSequential(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                  const PositionFunction& position, TransitPhenomena kind,
                                  ScalarQuantity<double, Second> precision, Ambrix& engine,
                                  const AppliedModel& models, ConcurrentWriter<std::vector<Event>>& writer) const;
};

} // namespace ambrix
