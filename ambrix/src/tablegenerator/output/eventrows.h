// The rows of the event outputs: one row-date index per event and the columns
// "Date", "Body" and "Phenomena" (and a value column kept by the caller), as
// most event outputs lay them out.
//
// Each event is filed under the last table date strictly before it, an event
// at the first table date under that date (OutputBase::findIndexOfTime); an
// event before the first table date gets the index -1, on which the core's
// row layout fails (std::out_of_range). The date cells are those of the
// output's date converter (the unit of column 0, the output's time scale);
// the body cells are the target's code, or a text for a target that is not a
// body. The appends give the invalid cells the table prints where a column has
// no event: the converter's invalid date, 2147483647, "...".
// Local to one computation on the table generator's thread.
#pragma once

#include "tablegenerator/outputbase.h"
#include "tablegenerator/outputdate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class EventRows {
public:
    // withBody: the rows have a "Body" column.
    EventRows(const OutputBase& output, const VectorDates& dates, bool withBody);

    // One event: its index, its date cell, its text, and for rows with a
    // "Body" column the body cell (a code or a text).
    void add(JulianDay<double, TT> date, const std::string& text, const AppliedModel& models);
    void add(JulianDay<double, TT> date, const ResultCell& body, const std::string& text,
             const AppliedModel& models);

    std::size_t size() const { return eventDates_.size(); }
    const std::vector<JulianDay<double, TT>>& eventDates() const { return eventDates_; }
    const DateIndexes& indexes() const { return indexes_; }
    const OutputDate& dateColumn() const { return dateColumn_; }

    // The columns in order: "Date", "Body" (when the rows have it),
    // "Phenomena", each with the same date indexes.
    void appendColumns(VectorResultComputation& result);
    // The event dates as the table's dates of events ("Date of events are
    // already produced by another content" for a second publisher).
    void publish(VectorResultComputation& result) const;

private:
    const VectorDates& dates_;
    OutputDate dateColumn_;
    DateIndexes indexes_;
    std::vector<JulianDay<double, TT>> eventDates_;
    std::vector<ResultCell> dateCells_;
    std::vector<ResultCell> bodyCells_;
    std::vector<ResultCell> textCells_;
    bool withBody_;
};

// The rows "Date", "Body", "Phenomena" of plain event dates, all with one
// text, appended and published (the opposition, quadrature and stationary
// outputs).
void appendDatedRows(const OutputBase& output, const VectorDates& dates,
                     const std::vector<JulianDay<double, TT>>& events, NaifIdBody target, const std::string& text,
                     const AppliedModel& models, VectorResultComputation& result);

// The integer cell of a body code.
ResultCell bodyCell(NaifIdBody body);

// An angle in the given unit of the column.
Angle<double> angleIn(double value, Unit::eUnit from, Unit::eUnit to);

// The text of a kind of an ordered kind table (std::out_of_range "map::at"
// for a kind it lacks).
template <class Kind>
const std::string& kindText(const std::map<Kind, std::string>& table, Kind kind)
{
    return table.at(kind);
}

} // namespace ambrix::tablegenerator
