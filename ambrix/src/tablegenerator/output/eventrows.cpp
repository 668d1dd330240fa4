/*
 * Collects events into parallel vectors, where one position in the indexes, event dates, date
 * cells and text cells belongs to the same event, then appends them to a result as columns.
 * Callers add the events first, then append the columns and publish the dates; appendDatedRows
 * runs that whole sequence for one body and one text.
 */
#include "tablegenerator/output/eventrows.h"

#include <limits>
#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

EventRows::EventRows(const OutputBase& output, const VectorDates& dates, bool withBody)
    : dates_(dates), dateColumn_(output.getDateFormat(0), output.getTimeScale()), withBody_(withBody)
{
}

void EventRows::add(JulianDay<double, TT> date, const std::string& text, const AppliedModel& models)
{
    indexes_.push_back(static_cast<std::uint64_t>(OutputBase::findIndexOfTime(dates_, date)));
    dateCells_.push_back(dateColumn_.compute(date, models));
    textCells_.emplace_back(std::in_place_type<std::string>, text);
    eventDates_.push_back(date);
}

void EventRows::add(JulianDay<double, TT> date, const ResultCell& body, const std::string& text,
                    const AppliedModel& models)
{
    // Rows with a body column need this overload for each event, since the shorter one adds an
    // index but no body cell.
    add(date, text, models);
    bodyCells_.push_back(body);
}

void EventRows::appendColumns(VectorResultComputation& result)
{
    result.emplaceBack(dateCells_, dateColumn_.getInvalidEntry(), indexes_, dateColumn_.getIsRoundedUnit());
    if (withBody_)
        result.emplaceBack(bodyCells_, ResultCell(std::in_place_type<int>, std::numeric_limits<int>::max()),
                           indexes_, true);
    result.emplaceBackString(textCells_, indexes_);
}

void EventRows::publish(VectorResultComputation& result) const { result.setDateOfEvents(eventDates_); }

void appendDatedRows(const OutputBase& output, const VectorDates& dates,
                     const std::vector<JulianDay<double, TT>>& events, NaifIdBody target, const std::string& text,
                     const AppliedModel& models, VectorResultComputation& result)
{
    EventRows rows(output, dates, true);
    // One cell serves the whole list because the target does not change between events.
    const ResultCell body = bodyCell(target);
    for (const JulianDay<double, TT>& date : events)
        rows.add(date, body, text, models);
    rows.appendColumns(result);
    rows.publish(result);
}

ResultCell bodyCell(NaifIdBody body) { return ResultCell(std::in_place_type<int>, static_cast<int>(body)); }

Angle<double> angleIn(double value, Unit::eUnit from, Unit::eUnit to)
{
    // The number is tagged with its source unit before converting, so 180 in degrees asked for in
    // radians gives about 3.14159.
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(from)).convertTo(to);
}

} // namespace ambrix::tablegenerator
