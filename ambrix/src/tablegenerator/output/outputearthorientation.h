// The Earth-orientation outputs: quantities of the applied Earth orientation
// model ("OrientationBody" model giving the Earth) at every table date, with no
// target and no observer (a body target is ignored, a star refused by the base).
//
//   "CIPXYs"         "CIP-X", "CIP-Y", "CIP-s": X and Y of the celestial
//                    intermediate pole (with the model's pole offsets) and the
//                    CIO locator s for them; default "Arcsec" with "%10.5fN",
//                    " %10.5fN", " %10.5fN". Computed date after date on the
//                    calling thread, the model asked anew for every date.
//   "NutationAngle"  "Nutation-dpsi", "Nutation-deps": the nutation in longitude
//                    and in obliquity; default "Deg" with "%11.6fN". All dates
//                    in one engine call (Ambrix::getNutationAngle, parallel
//                    blocks when the engine allows them).
//
// Each value is one angle column in its own unit (any angle unit). Dates are
// the TT table dates as given. Failures: no Earth orientation model: "A
// OrientationBody model should be provided." (an empty date list asks for no
// model); a unit that is not an angle unit fails at the first conversion,
// after every date was computed. A failure appends nothing.
#pragma once

#include "tablegenerator/outputbase.h"

namespace ambrix::tablegenerator {

class OutputCIPXYs : public OutputBase {
public:
    OutputCIPXYs();
    ~OutputCIPXYs() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;
};

class OutputNutationAngle : public OutputBase {
public:
    OutputNutationAngle();
    ~OutputNutationAngle() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;
};

} // namespace ambrix::tablegenerator
