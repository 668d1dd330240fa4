/*
 * Turns event contacts into table cells and checks the ground-line step. Cells gather one event at
 * a time and are handed over in a single append, together with the row indexes the caller kept.
 */
#include "tablegenerator/output/eclipsecolumns.h"

#include <cmath>

namespace ambrix::tablegenerator {

CelestiodeticFrameProperty<double> earthWgs84()
{
    return CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
}

std::uint64_t eventRowIndex(const VectorDates& dates, JulianDay<double, TT> date)
{
    // An index of -1 wraps to 18446744073709551615 here, so it cannot pass for a real row.
    return static_cast<std::uint64_t>(OutputBase::findIndexOfTime(dates, date));
}

ContactDateColumn::ContactDateColumn(const OutputBase& output, int column)
    : converter_(output.getDateFormat(column), output.getTimeScale())
{
}

void ContactDateColumn::add(const std::optional<JulianDay<double, TT>>& date, const AppliedModel& models)
{
    // A missing contact still adds a cell, which keeps the cells in step with the caller's row
    // indexes.
    cells_.push_back(date ? converter_.compute(*date, models) : converter_.getInvalidEntry());
}

void ContactDateColumn::append(VectorResultComputation& result, const DateIndexes& indexes)
{
    result.emplaceBack(cells_, converter_.getInvalidEntry(), indexes, converter_.getIsRoundedUnit());
}

void GroundLineStep::load(ConfigReader& reader)
{
    std::optional<double> step;
    reader.getSingle("stepLine", step);
    if (!step)
        return;
    // The finiteness test is needed because NaN <= 0 is false and would let NaN through.
    if (!std::isfinite(*step) || *step <= 0)
        throw std::runtime_error("'stepLine' should be a positive number of degrees");
    degrees_ = *step;
}

void GroundLineStep::save(ConfigWriter& writer) const { writer.set("stepLine", degrees_); }

ScalarQuantity<double, Radian> GroundLineStep::radians() const
{
    return ScalarQuantity<double, Radian>(degrees_ * 0.017453292519943295, Radian());
}

} // namespace ambrix::tablegenerator
