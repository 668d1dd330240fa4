// The output columns of a target body relative to a reference body
// ("reference", a NAIF code), both seen by the table part's observer with the
// output's models, in the observer's frame. Every date goes to the engine in
// one date-list call (parallel blocks when the engine allows them); the cells
// are made afterwards on the calling thread, and a failure anywhere appends
// nothing. A star target is refused by the base.
//
//   type                  engine query        cell (two printed values)
//   "PosPlaneCartesian"   getPosPlane         X (xi) and Y (eta) on the plane
//                                             tangent at the reference: tan(s)
//                                             sin(p) and tan(s) cos(p); both in
//                                             the one unit named twice
//   "PosPlaneDistAz"      getPosPlane         distance tan(s), azimuth p in
//                                             (-180, 180] with "Deg"
//   "PosDiffDeltaLonLat"  getPosDiffDelta     longitude difference in [-pi, pi)
//                                             before the unit, latitude difference
//
// s is the separation and p the position angle from increasing latitude
// towards increasing longitude (north through east in an equatorial frame).
// Beyond 90 degrees from the reference the plane cells are infinite and
// print as invalid values. Defaults: "Arcsec" (the azimuth "Deg"), " %.03fN".
#pragma once

#include "tablegenerator/outputreference.h"

namespace ambrix::tablegenerator {

// loadConfig refuses two unit names that are not the same text:
// "The two units of the output 'PosPlaneCartesian' should be the same.".
class OutputPosPlaneCartesian : public OutputReference {
public:
    OutputPosPlaneCartesian();
    ~OutputPosPlaneCartesian() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
};

class OutputPosPlaneDistAz : public OutputReference {
public:
    OutputPosPlaneDistAz();
    ~OutputPosPlaneDistAz() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

class OutputPosDiffDeltaLonLat : public OutputReference {
public:
    OutputPosDiffDeltaLonLat();
    ~OutputPosDiffDeltaLonLat() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

} // namespace ambrix::tablegenerator
