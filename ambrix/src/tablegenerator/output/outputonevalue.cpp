/*
 * Turns the per-date values of a supplied function into one table column. The angle and duration
 * classes look up the column's unit by name, run the function and pass its numbers to a helper,
 * which tags them with their source unit, converts them and appends the finished column. The
 * plain-number class skips both the lookup and the helper. The compute methods are const and keep
 * nothing from one call to the next.
 */
#include "tablegenerator/output/outputonevalue.h"

#include "units/unitbase.h"

#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

// Builds the cells in a local vector and appends the column as the last step, so an exception
// during a conversion leaves result as it was. The cell at index i comes from the value at index
// i.
void appendAngles(const Radians& values, Unit::eUnit unit, VectorResultComputation& result)
{
    std::vector<ResultCell> cells;
    cells.reserve(values.size());
    // The bare number is taken out with data() and labelled Rad before the conversion, so the
    // source unit is fixed here and unit only picks the target: pi/2 becomes 90 for "Deg".
    for (const ScalarQuantity<double, Radian>& value : values)
        cells.emplace_back(
            std::in_place_type<Angle<double>>,
            Angle<double>(Angle<double>::value_type(value.data()), UnitAngle(Unit::eUnit::Rad)).convertTo(unit));
    result.emplaceBackAngle(cells, unit);
}

void appendDurations(const Seconds& values, Unit::eUnit unit, VectorResultComputation& result)
{
    std::vector<ResultCell> cells;
    cells.reserve(values.size());
    // The same steps with seconds as the fixed source unit; with "Second" as the target, 90 stays
    // 90.
    for (const ScalarQuantity<double, Second>& value : values)
        cells.emplace_back(
            std::in_place_type<ElapsedTime<double>>,
            ElapsedTime<double>(ElapsedTime<double>::value_type(value.data()), UnitElapsedTime(Unit::eUnit::Second))
                .convertTo(unit));
    result.emplaceBackElapsedTime(cells, unit);
}

// ------------------------------------------------------------------ OutputAngle

OutputAngle::OutputAngle(std::string name, Function function)
    : OutputBase(std::vector<std::string>{"Deg"}, std::vector<std::string>{"%11.6fN"}, std::vector<std::string>{name}),
      function_(std::move(function))
{
}

OutputAngle::~OutputAngle() = default;

void OutputAngle::vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates&, const AppliedModel& models,
                           VectorResultComputation& result) const
{
    // at(0) throws std::out_of_range on an empty unit list, before the value function is run.
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(0));
    appendAngles(function_(engine, dates, models), unit, result);
}

// --------------------------------------------------------------- OutputAngleObs

OutputAngleObs::OutputAngleObs(std::string name, Function function)
    : OutputObserver(std::vector<std::string>{"Deg"}, std::vector<std::string>{"%11.6fN"},
                     std::vector<std::string>{name}),
      function_(std::move(function))
{
}

OutputAngleObs::~OutputAngleObs() = default;

void OutputAngleObs::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                 const Observer& observer, const AppliedModel& models,
                                 VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(0));
    appendAngles(function_(engine, dates, target, observer, models), unit, result);
}

// --------------------------------------------------------- OutputElapsedTimeObs

OutputElapsedTimeObs::OutputElapsedTimeObs(std::string name, Function function)
    : OutputObserver(std::vector<std::string>{"Second"}, std::vector<std::string>{"%11.4fN"},
                     std::vector<std::string>{name}),
      function_(std::move(function))
{
}

OutputElapsedTimeObs::~OutputElapsedTimeObs() = default;

void OutputElapsedTimeObs::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                       const Observer& observer, const AppliedModel& models,
                                       VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(0));
    // The function is evaluated as an argument, so if it throws, appendDurations is not entered
    // and result keeps the columns it had.
    appendDurations(function_(engine, dates, target, observer, models), unit, result);
}

// -------------------------------------------------------------- OutputDoubleObs

OutputDoubleObs::OutputDoubleObs(std::string name, Function function)
    : OutputObserver(std::vector<std::string>{"Scalar"}, std::vector<std::string>{"%14.2fN"},
                     std::vector<std::string>{name}),
      function_(std::move(function))
{
}

OutputDoubleObs::~OutputDoubleObs() = default;

void OutputDoubleObs::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                  const Observer& observer, const AppliedModel& models,
                                  VectorResultComputation& result) const
{
    // The unit is only the column's label: the values are stored as they come.
    const std::vector<double> values = function_(engine, dates, std::move(target), observer, models);
    // The range constructor makes one cell per number; an empty list gives an empty column, which
    // is still appended below.
    std::vector<ResultCell> cells(values.begin(), values.end());
    result.emplaceBack(cells, ResultCell(std::numeric_limits<double>::quiet_NaN()), std::nullopt, true);
}

} // namespace ambrix::tablegenerator
