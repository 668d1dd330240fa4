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
// Appends move the cells in (the caller's column or vector is left empty; a
// vector's cells are stored as a CellColumn), copy the date indexes and check
// no cell. The table's dates of events can be recorded once.
// A VectorResultComputation belongs to the one thread computing its table.
#pragma once

#include "tablegenerator/cellcolumn.h"
#include "tablegenerator/resultcell.h"
#include "timescale/julianday.h"
#include "units/unitbase.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

using DateIndexes = std::vector<std::uint64_t>;

// The cells an output hands over: its column, or its vector of cells; either
// is left empty.
class AppendedCells {
public:
    AppendedCells(std::vector<ResultCell>& cells) : source_(&cells) {}
    AppendedCells(CellColumn& cells) : source_(&cells) {}
    CellColumn take();

private:
    std::variant<std::vector<ResultCell>*, CellColumn*> source_;
};

struct ResultComputation {
    std::optional<DateIndexes> dateIndexes; // absent: a plain column
    CellColumn cells;
    ResultCell invalidCell;
    bool roundValues = true;
};

class VectorResultComputation {
public:
    std::vector<ResultComputation> columns;
    std::vector<JulianDay<double, TT>> datesOfEvents;
    bool datesOfEventsSet = false;

    // One column with the given sample and rounding flag.
    void emplaceBack(AppendedCells cells, const ResultCell& invalidCell,
                     const std::optional<DateIndexes>& dateIndexes, bool roundValues);

    // Samples "..."; NaN seconds in unit; NaN radians in unit; a pair of NaN
    // radians in the two units; NaN; 2147483647. All rounded. A unit the
    // family does not accept fails with its conversion message before anything
    // is appended.
    void emplaceBackString(AppendedCells cells, const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    void emplaceBackElapsedTime(AppendedCells cells, Unit::eUnit unit,
                                const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    void emplaceBackAngle(AppendedCells cells, Unit::eUnit unit,
                          const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    void emplaceBackDiffLonLat(AppendedCells cells, Unit::eUnit longitudeUnit, Unit::eUnit latitudeUnit,
                               const std::optional<DateIndexes>& dateIndexes = std::nullopt);
    // T double or int.
    template <class T>
    void emplaceBackScalar(AppendedCells cells, const std::optional<DateIndexes>& dateIndexes = std::nullopt);

    // Records the table's dates of events; a second call fails with
    // std::runtime_error "Date of events are already produced by another content"
    // and changes nothing.
    void setDateOfEvents(const std::vector<JulianDay<double, TT>>& dates);
};

template <>
void VectorResultComputation::emplaceBackScalar<double>(AppendedCells cells,
                                                        const std::optional<DateIndexes>& dateIndexes);
template <>
void VectorResultComputation::emplaceBackScalar<int>(AppendedCells cells,
                                                     const std::optional<DateIndexes>& dateIndexes);

} // namespace ambrix::tablegenerator
