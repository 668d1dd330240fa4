/*
 * Lists the nearest and farthest moments of a target as rows with the distance in the chosen unit.
 * The unit is checked, the extrema are searched, and each distance is converted from kilometres as
 * its row is added. The check and the conversion both dispatch through visitUnitDistance, so they
 * accept the same units.
 */
#include "tablegenerator/output/outputminmaxdistance.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"
#include "units/visitunit.h"

#include <limits>
#include <type_traits>
#include <vector>

namespace ambrix::tablegenerator {

OutputMinMaxDistance::OutputMinMaxDistance()
    : OutputObserver({"YMDhms", "Integer", "String", "Km"}, {}, {"Date", "Body", "Phenomena", "Distance"},
                     {1, 1, 1, 1})
{
}

OutputMinMaxDistance::~OutputMinMaxDistance() = default;

std::map<DistancePhenomena, std::string> OutputMinMaxDistance::kindTexts()
{
    return {{DistancePhenomena::Minimum, "MinimalDistance"}, {DistancePhenomena::Maximum, "MaximalDistance"}};
}

void OutputMinMaxDistance::checkDistanceUnit(Unit::eUnit unit)
{
    // The visitor does nothing: the call is made only for the refusal that visitUnitDistance
    // raises on a unit outside its list.
    visitUnitDistance([](auto) {}, static_cast<short>(unit));
}

double OutputMinMaxDistance::convertDistance(double km, Unit::eUnit unit)
{
    // Starts as the kilometre value, so "Km" needs no branch. A unit newly accepted by
    // visitUnitDistance would also come back unconverted until it gets a branch below.
    double value = km;
    visitUnitDistance(
        [&](auto target) {
            using T = decltype(target);
            // 149597870.7 km gives 1 AU, the factor 1000 turning kilometres into metres; 25000 km
            // gives 2.5 TenMm.
            if constexpr (std::is_same_v<T, AU>)
                value = km / 1.495978707e11 * 1000.0;
            else if constexpr (std::is_same_v<T, TenMm>)
                value = km / 10000.0;
        },
        static_cast<short>(unit));
    return value;
}

void OutputMinMaxDistance::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                       NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                       VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(3));
    // Checked before searching, so that the unit fails for every span.
    checkDistanceUnit(unit);
    const std::map<DistancePhenomena, std::string> texts = kindTexts();
    const auto events = engine.getDistancePhenomena(bounds.first, bounds.second, target, observer,
                                                    {DistancePhenomena::Minimum, DistancePhenomena::Maximum},
                                                    getAccuracy(0), models);
    EventRows rows(*this, dates, true);
    std::vector<ResultCell> distances;
    for (const auto& [date, kind, distance] : events) {
        rows.add(date, bodyCell(target), kindText(texts, kind), models);
        distances.emplace_back(std::in_place_type<double>, convertDistance(distance.data(), unit));
    }
    rows.appendColumns(result);
    // A distance is not an angle, so it takes the general emplaceBack with a NaN cell of type
    // double instead of emplaceBackAngle.
    result.emplaceBack(distances, ResultCell(std::in_place_type<double>, std::numeric_limits<double>::quiet_NaN()),
                       rows.indexes(), true);
    rows.publish(result);
}

} // namespace ambrix::tablegenerator
