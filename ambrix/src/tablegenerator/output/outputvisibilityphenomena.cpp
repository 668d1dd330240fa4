/*
 * Searches the table's span for the moments when a body's elongation from the Sun crosses a
 * threshold, and writes three parallel columns: the date, the body and the direction of the
 * crossing. The search runs on the bounds and not on the table dates, which serve afterwards to
 * place each crossing in a row. The columns share one list of rows, and the same crossings are
 * then published as dates of events.
 */
#include "tablegenerator/output/outputvisibilityphenomena.h"

#include "engine/ambrix.h"
#include "phenomena/visibilityphenomena.h"
#include "tablegenerator/outputdate.h"
#include "units/anglereduction.h"

#include <climits>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

} // namespace

// The formats are left empty, so that OutputBase::loadConfig fills them from the default format of
// each unit.
OutputVisibilityPhenomena::OutputVisibilityPhenomena()
    : OutputObserver({"YMDhms", "Integer", "String"}, {}, {"Date", "Body", "Phenomena"}, {1, 1, 1})
{
}

OutputVisibilityPhenomena::~OutputVisibilityPhenomena() = default;

void OutputVisibilityPhenomena::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    double criterion = 0.0;
    reader.get("elongationCriterion", criterion);
    // The stored value keeps its sign, and saveConfig writes this reduced form: a request of 190
    // is saved as -170.
    criterion_ = reduceIntoCenteredRange(criterion, 360.0);
}

void OutputVisibilityPhenomena::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("elongationCriterion", criterion_);
}

void OutputVisibilityPhenomena::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                            NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                            VectorResultComputation& result) const
{
    // The engine compares the absolute elongation with the threshold: a signed
    // one (-10, or 190 stored as -170) would never be crossed.
    const ScalarQuantity<double, Radian> threshold(
        std::fabs(reduceIntoCenteredRange(criterion_, 360.0)) * kRadiansPerDegree, Radian());
    // The bounds limit the search, so a crossing between two table dates is found too. The step of
    // 0.1 day is 2.4 hours.
    const std::vector<std::tuple<JulianDay<double, TT>, VisibilityPhenomena>> crossings = engine.getVisibilityPhenomena(
        bounds.first, bounds.second, target, observer, threshold,
        {VisibilityPhenomena::StartBeingVisible, VisibilityPhenomena::StartBeingInvisible},
        ScalarQuantity<double, Day>(0.1, Day()), getAccuracy(0), models);
    const OutputDate converter(getDateFormat(0), timeScale_);
    std::vector<ResultCell> dateCells, bodyCells, textCells;
    DateIndexes rows;
    std::vector<JulianDay<double, TT>> published;
    for (const auto& [when, kind] : crossings) {
        // A crossing before the first table date gives -1 and has no row, so it is left out of the
        // columns and of the published dates alike. The test must come before the cast to an
        // unsigned type, which would turn -1 into a huge index.
        const std::int64_t index = findIndexOfTime(dates, when);
        if (index < 0)
            continue;
        rows.push_back(static_cast<std::uint64_t>(index));
        dateCells.push_back(converter.compute(when, models));
        bodyCells.emplace_back(std::in_place_type<int>, static_cast<int>(target.getCode()));
        textCells.emplace_back(std::in_place_type<std::string>, kind == VisibilityPhenomena::StartBeingVisible
                                                                     ? "StartBeingVisible"
                                                                     : "StartBeingInvisible");
        // Pushed in the same pass as the row and the cells, so the published dates match the rows
        // one for one.
        published.push_back(when);
    }
    result.emplaceBack(dateCells, converter.getInvalidEntry(), rows, converter.getIsRoundedUnit());
    result.emplaceBack(bodyCells, ResultCell(std::in_place_type<int>, INT_MAX), rows, true);
    result.emplaceBackString(textCells, rows);
    result.setDateOfEvents(published);
}

} // namespace ambrix::tablegenerator
