// "TwilightDuration": how many minutes each civil, nautical and astronomical
// twilight lasts for the Sun seen by an observer on the Earth (grab output;
// "firstOnly" has no effect). A dawn's duration is filed by the sunrise that
// ends it, a dusk's by the sunset that begins it.
//
// Columns ("Minute"): "TwilightDuration-AstronomicalDawn", "-NauticalDawn",
// "-CivilDawn", "-CivilDusk", "-NauticalDusk", "-AstronomicalDusk"; a column
// with an empty format is not searched. Key: "diskLocation" (required, see
// OutputRTS). A body other than the Sun: std::runtime_error "Twilight could be
// only computed for the Sun". The engine's failures pass through.
#pragma once

#include "tablegenerator/output/outputgrab.h"

#include "phenomena/phenomenastatus.h"

namespace ambrix::tablegenerator {

class OutputTwilightDuration : public OutputGrab {
public:
    OutputTwilightDuration();
    ~OutputTwilightDuration() override;

    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputGrab::vcomputeobs;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

private:
    RiseSetDisk disk_ = RiseSetDisk::UpperLimb;
};

} // namespace ambrix::tablegenerator
