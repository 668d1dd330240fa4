/*
 * Produces Earth orientation angles as one column per quantity, with one cell per date. One type
 * gets the pole coordinates and the origin's locator from the Earth orientation model, the other
 * gets both nutation angles from the engine. Both keep the values in radians until angleCell
 * converts them to the unit configured for each column.
 */
#include "tablegenerator/output/outputearthorientation.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "frames/orientationbody.h"
#include "units/unitbase.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// Expects radians and returns a cell already expressed in the given unit; pi with degrees gives
// 180. Callers must pass that same unit when appending the column.
ResultCell angleCell(double radians, Unit::eUnit unit)
{
    const Angle<double> angle(Angle<double>::value_type(std::in_place_index<0>, radians),
                              UnitAngle(Unit::eUnit::Rad));
    return ResultCell(std::in_place_type<Angle<double>>, angle.convertTo(unit));
}

} // namespace

// ----------------------------------------------------------------------- CIPXYs

OutputCIPXYs::OutputCIPXYs()
    : OutputBase({"Arcsec", "Arcsec", "Arcsec"}, {"%10.5fN", " %10.5fN", " %10.5fN"}, {"CIP-X", "CIP-Y", "CIP-s"},
                 {1, 1, 1})
{
}

OutputCIPXYs::~OutputCIPXYs() = default;

void OutputCIPXYs::vcompute(Ambrix&, const VectorDates& dates, const BoundDates&, const AppliedModel& models,
                            VectorResultComputation& result) const
{
    // Each column has its own unit, so the three may differ; they are resolved before any date is
    // computed.
    const std::array<Unit::eUnit, 3> units = {Unit::getUnitFromName(units_.at(0)), Unit::getUnitFromName(units_.at(1)),
                                              Unit::getUnitFromName(units_.at(2))};
    std::vector<std::array<double, 3>> values;
    values.reserve(dates.size());
    for (const JulianDay<double, TT>& date : dates) {
        const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
        double x = 0, y = 0;
        // Must come before computeCIO, which takes the x and y filled in here.
        earth.computeCIP(date, x, y);
        values.push_back({x, y, earth.computeCIO(date, x, y)});
    }
    std::array<std::vector<ResultCell>, 3> cells;
    for (std::vector<ResultCell>& column : cells)
        column.reserve(values.size());
    // Turns one triple per date into one list per column; index k means the same quantity in the
    // values, the units and the column names.
    for (const std::array<double, 3>& v : values)
        for (std::size_t k = 0; k < 3; ++k)
            cells[k].push_back(angleCell(v[k], units[k]));
    // Appending starts only once all dates are computed and converted, so an earlier exception
    // adds no column.
    for (std::size_t k = 0; k < 3; ++k)
        result.emplaceBackAngle(cells[k], units[k]);
}

// ---------------------------------------------------------------- NutationAngle

OutputNutationAngle::OutputNutationAngle()
    : OutputBase({"Deg", "Deg"}, {"%11.6fN", "%11.6fN"}, {"Nutation-dpsi", "Nutation-deps"}, {1, 1})
{
}

OutputNutationAngle::~OutputNutationAngle() = default;

void OutputNutationAngle::vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                   const AppliedModel& models, VectorResultComputation& result) const
{
    const Unit::eUnit longitudeUnit = Unit::getUnitFromName(units_.at(0));
    const Unit::eUnit obliquityUnit = Unit::getUnitFromName(units_.at(1));
    // Radians are requested whatever the output units are, because angleCell takes its input in
    // radians.
    const auto angles = engine.getNutationAngle(dates, Radian(), models);
    std::vector<ResultCell> longitude, obliquity;
    longitude.reserve(angles.size());
    obliquity.reserve(angles.size());
    for (const auto& [dpsi, deps] : angles) {
        longitude.push_back(angleCell(dpsi.data(), longitudeUnit));
        obliquity.push_back(angleCell(deps.data(), obliquityUnit));
    }
    result.emplaceBackAngle(longitude, longitudeUnit);
    result.emplaceBackAngle(obliquity, obliquityUnit);
}

} // namespace ambrix::tablegenerator
