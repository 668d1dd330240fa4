/*
 * Gives, for each table date, the angular separation of the table's target from a configured
 * reference body and the side on which the target stands. Both outputs wrap the reference code as
 * a place, ask the engine once for the whole date list in radians, and turn each answer into one
 * cell. The separation keeps its value and is converted to the configured unit, while the signed
 * longitude difference is reduced to one of two words by sideOf.
 */
#include "tablegenerator/output/outputelongation.h"

#include "engine/ambrix.h"
#include "units/anglereduction.h"
#include "units/unitbase.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The number is stored unchanged, so the Rad tag must match what the engine was asked for; the
// later convertTo relies on it.
Angle<double> radians(double value)
{
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Rad));
}

} // namespace

// ------------------------------------------------------------------- Elongation

OutputElongation::OutputElongation() : OutputReference({"Deg"}, {"%11.6fN"}, {"Elongation"}) {}

OutputElongation::~OutputElongation() = default;

void OutputElongation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                   const Observer& observer, const AppliedModel& models,
                                   VectorResultComputation& result) const
{
    // The same unit converts the cells and labels the column, so the two cannot disagree.
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(0));
    const Place reference{NaifIdBody(reference_)};
    const std::vector<ScalarQuantity<double, Radian>> angles =
        engine.getElongation(dates, target, reference, observer, Radian(), models);
    std::vector<ResultCell> cells;
    cells.reserve(angles.size());
    for (const ScalarQuantity<double, Radian>& angle : angles)
        cells.emplace_back(std::in_place_type<Angle<double>>, radians(angle.data()).convertTo(unit));
    result.emplaceBackAngle(cells, unit);
}

// -------------------------------------------------------- DirectionOfElongation

OutputDirectionElongation::OutputDirectionElongation()
    : OutputReference({"String"}, {}, {"DirectionOfElongation"})
{
}

OutputDirectionElongation::~OutputDirectionElongation() = default;

std::optional<std::string> OutputDirectionElongation::sideOf(double longitudeDifferenceDeg)
{
    // Without this test a NaN would come out as "EastElongation", because NaN < 0.0 is false.
    if (!std::isfinite(longitudeDifferenceDeg))
        return std::nullopt;
    // Centring makes the sign meaningful across the 0/360 wrap: 350 becomes -10 (West), -350
    // becomes 10 (East), and exactly 180 becomes -180 and so counts as West.
    const double centred = reduceIntoCenteredRange(longitudeDifferenceDeg, 360.0);
    return std::string(centred < 0.0 ? "WestElongation" : "EastElongation");
}

void OutputDirectionElongation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                            NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                            VectorResultComputation& result) const
{
    const Place targetPlace(target);
    const Place referencePlace{NaifIdBody(reference_)};
    const auto differences = engine.getPosDiffDelta(dates, targetPlace, referencePlace, observer, Radian(), models);
    std::vector<ResultCell> cells;
    cells.reserve(differences.size());
    for (const auto& d : differences) {
        // Component 0 is the longitude difference, target minus reference. The empty cell in the
        // other branch keeps one cell per date, so later rows do not shift.
        if (std::optional<std::string> side = sideOf(d.template cvalue<0>() * kDegreesPerRadian))
            cells.emplace_back(std::in_place_type<std::string>, std::move(*side));
        else
            cells.emplace_back();
    }
    result.emplaceBackString(cells);
}

} // namespace ambrix::tablegenerator
