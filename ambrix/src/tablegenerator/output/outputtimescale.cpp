/*
 * Provides two outputs that depend on the dates and the applied models alone. One rewrites each
 * date in another time scale by delegating to a temporary date column; the other looks up a
 * function by name and stores its values as durations. In both, the observer entry point forwards
 * to vcompute, so the results are the same with or without a target. The configuration must be
 * loaded first, since it names the scale or the difference.
 */
#include "tablegenerator/output/outputtimescale.h"

#include "config/appliedmodel.h"
#include "tablegenerator/output/outputonevalue.h"
#include "tablegenerator/outputdate.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"
#include "units/texthelpers.h"
#include "units/unitbase.h"

#include <stdexcept>
#include <utility>

namespace ambrix::tablegenerator {

// ----------------------------------------------------------- TimeTransformation

OutputTimeTransformation::OutputTimeTransformation() : OutputBase({"YMDhms"}, {}, {"Date"}) {}

OutputTimeTransformation::~OutputTimeTransformation() = default;

void OutputTimeTransformation::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    reader.get("outputTimescale", outputTimescale_);
    // Has to follow the base class load, which would otherwise have the last word on timeScale_.
    timeScale_ = outputTimescale_;
}

void OutputTimeTransformation::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("outputTimescale", outputTimescale_);
}

void OutputTimeTransformation::vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                        const AppliedModel& models, VectorResultComputation& result) const
{
    // The column is built for each call from the current format and scale, so this const method
    // keeps no state between calls.
    const OutputDate column(getDateFormat(0), outputTimescale_);
    column.vcompute(engine, dates, bounds, models, result);
}

void OutputTimeTransformation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place,
                                           const Observer&, const AppliedModel& models,
                                           VectorResultComputation& result) const
{
    // Place and observer are dropped: a change of time scale does not depend on them.
    vcompute(engine, dates, bounds, models, result);
}

// --------------------------------------------------------------- TimeDifference

const std::map<std::string, OutputTimeDifference::Function> OutputTimeDifference::mapComputeDifference = {
    {"TT-TDB", &OutputTimeDifference::computeTTmTDB},
    {"TT-UT1", &OutputTimeDifference::computeTTmUT1},
};

OutputTimeDifference::OutputTimeDifference() : OutputBase({"Second"}, {"%11.7fN"}, {"TimeDifference"}) {}

OutputTimeDifference::~OutputTimeDifference() = default;

void OutputTimeDifference::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    reader.get("difference", difference_);
    // Checking the name here reports a bad configuration before any computation, and lets vcompute
    // use at() on a name known to be in the map.
    if (mapComputeDifference.find(difference_) == mapComputeDifference.end())
        throw std::runtime_error("Unknown difference of time :" + buildStringFromKeysMap(mapComputeDifference));
}

void OutputTimeDifference::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("difference", difference_);
}

OutputTimeDifference::Seconds OutputTimeDifference::computeTTmTDB(Ambrix&, const VectorDates& dates,
                                                                  const AppliedModel& models)
{
    // Fetched once, outside the loop, so the model is required even when there are no dates.
    const GeocentricTTmTDBModel& model = models.getSafeGeocentricTTmTDB();
    Seconds values;
    values.reserve(dates.size());
    // The value is stored as the model returns it, with no change of sign, unlike in
    // computeTTmUT1.
    for (const JulianDay<double, TT>& date : dates)
        values.push_back(model.compute(date));
    return values;
}

OutputTimeDifference::Seconds OutputTimeDifference::computeTTmUT1(Ambrix&, const VectorDates& dates,
                                                                  const AppliedModel& models)
{
    const UT1mTTModel& model = models.getSafeUT1mTT();
    Seconds values;
    values.reserve(dates.size());
    // The model gives UT1-TT, the opposite of what is wanted: a model value of -69.2 s becomes
    // 69.2 s.
    for (const JulianDay<double, TT>& date : dates)
        values.emplace_back(-model.compute(date).data(), Second());
    return values;
}

void OutputTimeDifference::vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                    const AppliedModel& models, VectorResultComputation& result) const
{
    // The unit is resolved before the differences are computed, so an unknown name costs no model
    // evaluation.
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(0));
    appendDurations(mapComputeDifference.at(difference_)(engine, dates, models), unit, result);
}

void OutputTimeDifference::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place,
                                       const Observer&, const AppliedModel& models,
                                       VectorResultComputation& result) const
{
    vcompute(engine, dates, bounds, models, result);
}

} // namespace ambrix::tablegenerator
