/*
 * Lists the moments when the target's latitude seen by the observer is at a local minimum or
 * maximum. One search covers both kinds, each event adds a row and a converted latitude, and the
 * latitude column is appended last, under the row indexes.
 */
#include "tablegenerator/output/outputminmaxlatitude.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

#include <vector>

namespace ambrix::tablegenerator {

OutputMinMaxLatitude::OutputMinMaxLatitude()
    : OutputObserver({"YMDhms", "Integer", "String", "Deg180"}, {}, {"Date", "Body", "Phenomena", "Latitude"},
                     {1, 1, 1, 1})
{
}

OutputMinMaxLatitude::~OutputMinMaxLatitude() = default;

std::map<LatitudePhenomena, std::string> OutputMinMaxLatitude::kindTexts()
{
    // Must cover both kinds requested in vcomputeobs, since each event's text is looked up here.
    return {{LatitudePhenomena::Minimum, "MinimalLatitude"}, {LatitudePhenomena::Maximum, "MaximalLatitude"}};
}

void OutputMinMaxLatitude::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                       NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                       VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(3));
    const std::map<LatitudePhenomena, std::string> texts = kindTexts();
    const auto events = engine.getLatitudePhenomena(bounds.first, bounds.second, target, observer,
                                                    {LatitudePhenomena::Minimum, LatitudePhenomena::Maximum},
                                                    getAccuracy(0), models);
    EventRows rows(*this, dates, true);
    std::vector<ResultCell> latitudes;
    for (const auto& [date, kind, latitude] : events) {
        rows.add(date, bodyCell(target), kindText(texts, kind), models);
        // The source unit is radians, unlike the elongation outputs, which start from degrees: 0.5
        // becomes about 28.65 in degrees.
        latitudes.emplace_back(angleIn(latitude.data(), Unit::eUnit::Rad, unit));
    }
    rows.appendColumns(result);
    // Follows appendColumns so that the latitude lands in the fourth column, matching its heading
    // and units_.at(3).
    result.emplaceBackAngle(latitudes, unit, rows.indexes());
    rows.publish(result);
}

} // namespace ambrix::tablegenerator
