/*
 * Lists the extrema of the equation of time as rows of date, kind and value. One engine search
 * returns minima and maxima together, and kindTexts supplies the text for each kind. The values
 * are collected beside the rows and appended after the row columns, under the same row indexes.
 */
#include "tablegenerator/output/outputminmaxequationoftime.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

#include <vector>

namespace ambrix::tablegenerator {

OutputMinMaxEquationOfTime::OutputMinMaxEquationOfTime()
    : OutputObserver({"YMDhms", "String", "Second"}, {}, {"Date", "Phenomena", "EquationOfTime"}, {1, 1, 1})
{
}

OutputMinMaxEquationOfTime::~OutputMinMaxEquationOfTime() = default;

std::map<EquationOfTimePhenomena, std::string> OutputMinMaxEquationOfTime::kindTexts()
{
    return {{EquationOfTimePhenomena::Minimum, "MinimalEquationOfTime"},
            {EquationOfTimePhenomena::Maximum, "MaximalEquationOfTime"}};
}

void OutputMinMaxEquationOfTime::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                             NaifIdBody, const Observer& observer, const AppliedModel& models,
                                             VectorResultComputation& result) const
{
    // Index 2, not 3: without a body column the value is the third one. The false given to
    // EventRows and the add call without a body cell go with this.
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(2));
    const std::map<EquationOfTimePhenomena, std::string> texts = kindTexts();
    const auto events = engine.getEquationOfTimePhenomena(
        bounds.first, bounds.second, observer, {EquationOfTimePhenomena::Minimum, EquationOfTimePhenomena::Maximum},
        getAccuracy(0), models);
    EventRows rows(*this, dates, false);
    std::vector<ResultCell> values;
    for (const auto& [date, kind, value] : events) {
        rows.add(date, kindText(texts, kind), models);
        // The engine's value is in radians; one degree, about 0.01745 rad, becomes 240 in the
        // default "Second".
        values.emplace_back(angleIn(value.data(), Unit::eUnit::Rad, unit));
    }
    rows.appendColumns(result);
    result.emplaceBackAngle(values, unit, rows.indexes());
    rows.publish(result);
}

} // namespace ambrix::tablegenerator
