/*
 * Lists the target's node crossings as rows of date, body, kind and longitude. One engine search
 * covers the span and both kinds; EventRows gathers the first three columns while the longitudes
 * are collected beside them. The longitude column is then appended last, to match the order of the
 * headings given in the constructor.
 */
#include "tablegenerator/output/outputnode.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

#include <vector>

namespace ambrix::tablegenerator {

OutputNode::OutputNode()
    : OutputObserver({"YMDhms", "Integer", "String", "Deg360"}, {}, {"Date", "Body", "Phenomena", "Longitude"},
                     {1, 1, 1, 1})
{
}

OutputNode::~OutputNode() = default;

std::map<NodePhenomena, std::string> OutputNode::kindTexts()
{
    return {{NodePhenomena::Ascending, "AscendingNode"}, {NodePhenomena::Descending, "DescendingNode"}};
}

void OutputNode::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                             const Observer& observer, const AppliedModel& models,
                             VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(3));
    const std::map<NodePhenomena, std::string> texts = kindTexts();
    const auto crossings = engine.getNodePhenomena(bounds.first, bounds.second, target, observer,
                                                   {NodePhenomena::Ascending, NodePhenomena::Descending},
                                                   getAccuracy(0), models);
    EventRows rows(*this, dates, true);
    std::vector<ResultCell> longitudes;
    for (const auto& [date, kind, longitude] : crossings) {
        rows.add(date, bodyCell(target), kindText(texts, kind), models);
        // Added in the same pass as the row, one for each crossing, so that the longitudes stay in
        // step with rows.indexes(). The engine gives radians, turned here into the unit of the
        // fourth column.
        longitudes.emplace_back(angleIn(longitude.data(), Unit::eUnit::Rad, unit));
    }
    rows.appendColumns(result);
    result.emplaceBackAngle(longitudes, unit, rows.indexes());
}

} // namespace ambrix::tablegenerator
