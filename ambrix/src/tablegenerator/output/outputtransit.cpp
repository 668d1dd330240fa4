/*
 * Searches for one kind of transit phenomenon, fixed at construction, and writes each event kept
 * as a date and an angle. The search runs on a grid derived from the table dates, and every event
 * is then filed under a table row.
 */
#include "tablegenerator/output/outputtransit.h"

#include "engine/ambrix.h"
#include "tablegenerator/outputdate.h"

#include <vector>

namespace ambrix::tablegenerator {

OutputTransit::OutputTransit(TransitPhenomena kind, const char* name)
    : OutputGrab({"YMDhms", "Deg"}, {}, {"Date", name}, {1, 1}), kind_(kind)
{
}

OutputTransit::~OutputTransit() = default;

void OutputTransit::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                const Observer& observer, const AppliedModel& models,
                                VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(1));
    const VectorDates grid = generateGrab(dates);
    std::vector<TransitStatus<JulianDay<double, TT>>> records;
    // The engine is not called on an empty grid; both columns are then still appended, without
    // cells.
    if (!grid.empty())
        records = engine.getTransit(grid, target, observer, std::vector<TransitPhenomena>{kind_}, getAccuracy(0),
                                    models);
    const OutputDate converter(getDateFormat(0), timeScale_);
    std::vector<ResultCell> dateCells, elevations;
    DateIndexes rows;
    for (const auto& record : records)
        for (const auto& [kind, events] : record.getEvents())
            for (std::size_t r = 0; r < events.size(); ++r) {
                const JulianDay<double, TT> when = std::get<0>(events[r]);
                // Events that match no row are skipped, as are those shouldKeepEvent rejects. The
                // rank r restarts at 0 for every kind in every record.
                const auto index = fileEvent(grid, dates.size(), when);
                if (!index || !shouldKeepEvent(when, grid[*index], r))
                    continue;
                // The three vectors grow together, so entry i of each describes the same event.
                rows.push_back(*index);
                dateCells.push_back(converter.compute(when, models));
                elevations.push_back(angleCell(std::get<2>(events[r]).data(), unit));
            }
    result.emplaceBack(dateCells, converter.getInvalidEntry(), rows, true);
    // Both columns use the same row indexes, which keeps each angle beside its date.
    result.emplaceBackAngle(elevations, unit, rows);
}

} // namespace ambrix::tablegenerator
