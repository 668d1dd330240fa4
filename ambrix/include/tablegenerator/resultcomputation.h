// The result columns of one table under computation.
//
// Every output column appends its cells to the table's VectorResultComputation,
// one ResultComputation per result column:
//   - a plain column has no date indexes and one cell per date it was computed on;
//   - an event column has one row-date index per cell (0 = first row date): the
//     group of rows that receives the cell.
// Each column carries a sample invalid cell of its own kind and unit (not-a-number
// contents or a marker text), which the table writer consults to print a column
// that holds no non-empty cell, and its rounding flag.
//
// Appends move the cells in (the caller's list is left empty), copy the date
// indexes and check no cell. The table's dates of events can be recorded once.
// A VectorResultComputation belongs to the one thread computing its table.
#pragma once

#include "base/pos.h"
#include "timescale/date.h"
#include "timescale/julianday.h"
#include "units/angle.h"
#include "units/elapsedtime.h"
#include "units/unitbase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

using DiffLonLat = TupleAngleQuantity<double, UnitAngle, UnitAngle, SpecializeDiffLonLat<double, UnitAngle, UnitAngle>>;

// Index order is part of the contract (the writer and the layout switch on it):
// 0 empty, 1 int, 2 date, 3 position, 4 angle, 5 duration, 6 double, 7 long,
// 8 text, 9 differences in longitude and latitude.
using ResultCell = std::variant<std::monostate, int, Date<double>, Pos<double>, Angle<double>, ElapsedTime<double>,
                                double, long, std::string, DiffLonLat>;

using DateIndexes = std::vector<std::uint64_t>;

struct ResultComputation {
    std::optional<DateIndexes> dateIndexes; // absent: a plain column
    std::vector<ResultCell> cells;
    ResultCell invalidCell;
    bool roundValues = true;
};

class VectorResultComputation {
public:
    std::vector<ResultComputation> columns;
    std::vector<JulianDay<double, TT>> datesOfEvents;
    bool datesOfEventsSet = false;

    // One column with the given sample and rounding flag.
    void emplaceBack(std::vector<ResultCell>& cells, const ResultCell& invalidCell,
                     const std::optional<DateIndexes>& dateIndexes, bool roundValues);

    // Samples "..."; NaN seconds in unit; NaN radians in unit; a pair of NaN
    // radians in the two units; NaN; 2147483647. All rounded. A unit the
    // family does not accept fails with its conversion message before anything
    // is appended.
    void emplaceBackString(std::vector<ResultCell>& cells, const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    void emplaceBackElapsedTime(std::vector<ResultCell>& cells, Unit::eUnit unit,
                                const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    void emplaceBackAngle(std::vector<ResultCell>& cells, Unit::eUnit unit,
                          const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    void emplaceBackDiffLonLat(std::vector<ResultCell>& cells, Unit::eUnit longitudeUnit, Unit::eUnit latitudeUnit,
                               const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    // T double or int.
    template <class T>
    void emplaceBackScalar(std::vector<ResultCell>& cells, const std::optional<DateIndexes>& dateIndexes = std::nullopt);

    // Records the table's dates of events; a second call fails with
    // std::runtime_error "Date of events are already produced by another content"
    // and changes nothing.
    void setDateOfEvents(const std::vector<JulianDay<double, TT>>& dates);
};

template <>
void VectorResultComputation::emplaceBackScalar<double>(std::vector<ResultCell>& cells,
                                                        const std::optional<DateIndexes>& dateIndexes);
template <>
void VectorResultComputation::emplaceBackScalar<int>(std::vector<ResultCell>& cells,
                                                     const std::optional<DateIndexes>& dateIndexes);

} // namespace ambrix::tablegenerator
