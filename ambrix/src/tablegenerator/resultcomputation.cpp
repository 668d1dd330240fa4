/*
 * Builds the columns of a result, each pairing cells taken from the caller with the cell that
 * stands for an invalid value of their type. The typed forms choose that cell (NaN in the column's
 * unit, the largest int or the text "...") and pass it to emplaceBack, which moves the cells in.
 * The unit is converted before the cells are moved, so a refused unit leaves the caller's cells
 * and the columns as they were. The dates of events are accepted once per result.
 */
#include "tablegenerator/resultcomputation.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace ambrix::tablegenerator {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

Angle<double> invalidAngle(Unit::eUnit unit)
{
    // NaN stays NaN through the conversion, so the result differs only in the unit it carries.
    return Angle<double>(Angle<double>::value_type(notANumber), UnitAngle(Unit::eUnit::Rad)).convertTo(unit);
}

} // namespace

// Moves the contents out of whichever container source_ points to, so the caller must not count on
// finding its cells there afterwards.
CellColumn AppendedCells::take()
{
    if (CellColumn* const* column = std::get_if<CellColumn*>(&source_))
        return std::move(**column);
    std::vector<ResultCell>& cells = *std::get<std::vector<ResultCell>*>(source_);
    CellColumn column(std::move(cells));
    // Whatever the move left behind is dropped, so the caller's vector ends up empty.
    cells = std::vector<ResultCell>();
    return column;
}

void VectorResultComputation::emplaceBack(AppendedCells cells, const ResultCell& invalidCell,
                                          const std::optional<DateIndexes>& dateIndexes, bool roundValues)
{
    ResultComputation column;
    column.dateIndexes = dateIndexes;
    column.cells = cells.take();
    column.invalidCell = invalidCell;
    column.roundValues = roundValues;
    columns.push_back(std::move(column));
}

void VectorResultComputation::emplaceBackString(AppendedCells cells,
                                                const std::optional<DateIndexes>& dateIndexes)
{
    emplaceBack(cells, ResultCell(std::string("...")), dateIndexes, true);
}

void VectorResultComputation::emplaceBackElapsedTime(AppendedCells cells, Unit::eUnit unit,
                                                     const std::optional<DateIndexes>& dateIndexes)
{
    const ElapsedTime<double>::value_type invalid(notANumber);
    ElapsedTime<double> sample(invalid, UnitElapsedTime(Unit::eUnit::Second));
    if (unit != Unit::eUnit::Second)
        sample = sample.convertTo(unit);
    emplaceBack(cells, ResultCell(std::move(sample)), dateIndexes, true);
}

void VectorResultComputation::emplaceBackAngle(AppendedCells cells, Unit::eUnit unit,
                                               const std::optional<DateIndexes>& dateIndexes)
{
    emplaceBack(cells, ResultCell(invalidAngle(unit)), dateIndexes, true);
}

void VectorResultComputation::emplaceBackDiffLonLat(AppendedCells cells, Unit::eUnit longitudeUnit,
                                                    Unit::eUnit latitudeUnit,
                                                    const std::optional<DateIndexes>& dateIndexes)
{
    // The latitude unit is converted first, so that its refusal comes first.
    const Angle<double> latitude = invalidAngle(latitudeUnit);
    const Angle<double> longitude = invalidAngle(longitudeUnit);
    emplaceBack(cells, ResultCell(DiffLonLat(longitude, latitude)), dateIndexes, true);
}

template <>
void VectorResultComputation::emplaceBackScalar<double>(AppendedCells cells,
                                                        const std::optional<DateIndexes>& dateIndexes)
{
    emplaceBack(cells, ResultCell(notANumber), dateIndexes, true);
}

template <>
void VectorResultComputation::emplaceBackScalar<int>(AppendedCells cells,
                                                     const std::optional<DateIndexes>& dateIndexes)
{
    // An int has no NaN, so its largest value, 2147483647 for 32 bits, marks the invalid cell.
    emplaceBack(cells, ResultCell(std::numeric_limits<int>::max()), dateIndexes, true);
}

void VectorResultComputation::setDateOfEvents(const std::vector<JulianDay<double, TT>>& dates)
{
    // The flag, not the list, tells whether dates were given: an empty list counts too, and a
    // second call throws and keeps the first dates.
    if (datesOfEventsSet)
        throw std::runtime_error("Date of events are already produced by another content");
    datesOfEvents = dates;
    datesOfEventsSet = true;
}

} // namespace ambrix::tablegenerator
