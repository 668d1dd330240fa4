// "Constellation": the abbreviation of the constellation holding the target
// at every date, seen from the Earth's centre in the boundary provider's
// frame (Ambrix::getConstellationShortNameFromPosition) with the output's
// models; the table part's observer must belong to the Earth (body 399) and
// otherwise takes no part: "The observer for the position of a body in a
// constellation should be 399 (Earth)", before any date. One text column
// "Phenomena" (unit "String", default format "%s"), one cell per date; a body
// or a catalogue star as target. A failure at any date appends nothing.
#pragma once

#include "tablegenerator/outputobserver.h"

namespace ambrix::tablegenerator {

class OutputConstellation : public OutputObserver {
public:
    OutputConstellation();
    ~OutputConstellation() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

} // namespace ambrix::tablegenerator
