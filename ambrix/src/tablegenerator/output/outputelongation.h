// The elongation outputs: how far the table's target stands from the
// reference body ("reference", a NAIF code) seen by the table part's
// observer, and on which side.
//
//   "Elongation"             one angle per date in [0, 180] degrees (default
//                            "Deg", "%11.6fN"): Ambrix::getElongation, the
//                            airless directions (refraction dropped whatever
//                            the frame), exactly 0 when the target is the
//                            reference. A star target is accepted.
//   "DirectionOfElongation"  "EastElongation" when the target's longitude in
//                            the observer's frame is ahead of the reference's,
//                            "WestElongation" when behind: the longitude
//                            difference of Ambrix::getPosDiffDelta (full
//                            models, refraction in the local frame) brought
//                            into [-180, 180) degrees, West below 0. A
//                            difference that is not finite gives the invalid
//                            cell, not a side. Stars are refused by the base.
//
// Every date goes to the engine in one date-list call (parallel blocks when
// the engine allows them); the cells are made afterwards on the calling
// thread, and a failure anywhere appends nothing.
#pragma once

#include "tablegenerator/outputreference.h"

#include <optional>
#include <string>

namespace ambrix::tablegenerator {

class OutputElongation : public OutputReference {
public:
    OutputElongation();
    ~OutputElongation() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

class OutputDirectionElongation : public OutputReference {
public:
    OutputDirectionElongation();
    ~OutputDirectionElongation() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    // The side of a longitude difference in degrees (target minus reference):
    // "WestElongation" below 0 after bringing a finite value into [-180, 180),
    // "EastElongation" otherwise (0 and -0 included); nothing when the value
    // is not finite.
    static std::optional<std::string> sideOf(double longitudeDifferenceDeg);
};

} // namespace ambrix::tablegenerator
