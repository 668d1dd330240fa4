// The transit model "Transit-SearchZero": the longitude of the position
// function sampled every 0.25 day and each passage through zero refined by the
// zero-crossing search; the wrap from -pi to +pi (a jump of about three
// quarters of a turn) is never an event, nor is a NaN longitude.
#pragma once

#include "phenomena/splitrange.h"
#include "phenomena/transit.h"

namespace ambrix {

class TransitSearchZero : public Transit {
public:
    // The sampling step (days) and the shortest chunk of the span (days).
    static constexpr double kStepDays = 0.25;
    static constexpr double kShortestChunkDays = 64 * kStepDays;

    std::vector<Event> computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                      const PositionFunction& position, TransitPhenomena kind,
                                      ScalarQuantity<double, Second> precision, Ambrix& engine,
                                      const AppliedModel& models) const override;
    // computeTransit with its pooled stages handed to run (SearchEventLocalZero::findPooled):
    // the same events, to the bit.
    std::vector<Event> computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                      const PositionFunction& position, TransitPhenomena kind,
                                      ScalarQuantity<double, Second> precision, Ambrix& engine,
                                      const ChunkStagesRunner& run) const;
};

} // namespace ambrix
