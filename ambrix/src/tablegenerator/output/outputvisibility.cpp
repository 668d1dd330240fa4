/*
 * Turns one yes/no answer per table date into a column of 1 and 0. Loading the configuration sets
 * at most one of two optional criteria, and that choice selects which of three visibility tests
 * vcomputeobs runs. Each test returns its flags in one list, which is converted to cells and
 * appended in a single step at the end.
 */
#include "tablegenerator/output/outputvisibility.h"

#include "engine/ambrix.h"
#include "phenomena/visibilityelongation.h"
#include "phenomena/visibilitytime.h"
#include "units/anglereduction.h"

#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

} // namespace

// The format "%dN" is given here, so OutputBase::loadConfig keeps it unless the request brings its
// own format or a unit whose default format differs from that of "Integer".
OutputVisibility::OutputVisibility() : OutputObserver({"Integer"}, {"%dN"}, {"Visibility"}) {}

OutputVisibility::~OutputVisibility() = default;

void OutputVisibility::loadConfig(ConfigReader& reader)
{
    if (reader.contains("delayCriterion")) {
        if (reader.contains("elongationCriterion"))
            throw std::runtime_error(
                "Only one criterion in the visibility should be set : 'delayCriterion' or 'elongationCriterion' ");
        double delay = 0.0;
        reader.get("delayCriterion", delay);
        // The check throws before delay_ is assigned, so a refused delay is not stored.
        VisibilityTime::checkDelay(delay, "'delayCriterion' of the output 'Visibility'");
        delay_ = delay;
    } else if (reader.contains("elongationCriterion")) {
        double elongation = 0.0;
        reader.get("elongationCriterion", elongation);
        // The angle is brought into [-180, 180): 190 is stored as -170, and 180 as -180.
        elongation_ = reduceIntoCenteredRange(elongation, 360.0);
    }
    OutputBase::loadConfig(reader);
}

void OutputVisibility::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("delayCriterion", delay_, "elongationCriterion", elongation_);
}

void OutputVisibility::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                   const Observer& observer, const AppliedModel& models,
                                   VectorResultComputation& result) const
{
    std::vector<bool> flags;
    if (delay_) {
        flags = VisibilityTime::isVisible(dates, target, observer, getAccuracy(0),
                                          ScalarQuantity<double, Minute>(*delay_, Minute()), engine, models);
    } else if (elongation_) {
        // The sign is kept here, since the test works with the absolute value: a stored -170 is
        // passed on as about -2.967 rad.
        const ScalarQuantity<double, Radian> criterion(reduceIntoCenteredRange(*elongation_, 360.0) * kRadiansPerDegree,
                                                       Radian());
        flags = VisibilityElongation::isVisible(dates, target, observer, criterion, engine, models);
    } else {
        // Neither criterion is set, so the decision is left to the visibility model in the applied
        // models.
        flags = engine.isVisible(dates, target, observer, models);
    }
    std::vector<ResultCell> cells;
    cells.reserve(flags.size());
    for (const bool visible : flags)
        cells.emplace_back(std::in_place_type<int>, visible ? 1 : 0);
    // No row indexes are passed, because the cells follow the table dates one for one. This is the
    // first change to result, so an exception from the tests above leaves it as it was.
    result.emplaceBack(cells, ResultCell(std::in_place_type<int>, INT_MAX), std::nullopt, true);
}

} // namespace ambrix::tablegenerator
