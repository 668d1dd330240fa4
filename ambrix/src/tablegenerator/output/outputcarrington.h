// The Carrington-rotation output ("SolarSynodicRotationCarrington"): an event
// output listing the starts of the Sun's synodic rotations found by
// Ambrix::getSolarSynodicRotationCarrington between the part's two bound
// dates, one row per start, placed under the last table date strictly before
// it (OutputBase::findIndexOfTime). No target or observer is needed.
//
// Columns: "Date" (default "YMDhms" with its default format; the start in the
// output's time scale), "FractionalDay" ("Scalar", "%05.02fN": the day of the
// month plus the time of day rounded to hundredths, held at .99) and
// "CarringtonNumber" ("Integer", " %dN"). The search tolerance is the accuracy
// of column 0 (seconds) / 86400, capped at 6 s by the engine.
//
// Failures: the engine's range errors; the fractional day knows "UTC" and "TT"
// only: std::logic_error "Unkown time scale in retrieveFractionalDay : <scale>"
// at the first start found (an empty search result raises nothing); "UTC"
// without a TAI-UTC model: "A TimeScale-TAImUTC model should be provided.";
// the date column's errors. A failure appends nothing.
#pragma once

#include "tablegenerator/outputbase.h"

#include <string>

namespace ambrix::tablegenerator {

class OutputSolarSynodicRotationCarrington : public OutputBase {
public:
    OutputSolarSynodicRotationCarrington();
    ~OutputSolarSynodicRotationCarrington() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;

    // The day of the month of the instant in the named scale ("UTC" or "TT")
    // plus min(lround(seconds of the day * 100 / 86400), 99) / 100.
    static double retrieveFractionalDay(JulianDay<double, TT> date, const std::string& timescale,
                                        const AppliedModel& models);
    // The same from calendar fields (seconds above 60 taken as 60).
    static double fractionalDayOf(int day, int hour, int minute, double second);
};

} // namespace ambrix::tablegenerator
