/*
 * Fills result columns with the place of a target body relative to a reference body, either on a
 * tangent plane or as longitude and latitude differences. The two plane outputs share
 * computePlaneColumn and differ in the conversion they give it; the difference output queries the
 * engine itself and builds a different kind of cell. The three methods follow one order: units,
 * engine query, cells, then a single append, so a failure before the append leaves the result
 * unchanged. The engine is asked for radians throughout, and the requested units are applied
 * afterwards. units_ and reference_ must be set before the compute methods run.
 */
#include "tablegenerator/output/outputposreference.h"

#include "base/exceptions.h"
#include "base/pos.h"
#include "base/projtan.h"
#include "engine/ambrix.h"
#include "units/unitbase.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// Looks up the unit at index k. The size check turns a list that is too short into an internal
// error instead of a read past its end.
Unit::eUnit unitAt(const std::vector<std::string>& names, std::size_t k)
{
    if (names.size() <= k)
        throw internalErrorSpaced("a reference output holds fewer units than values");
    return Unit::getUnitFromName(names[k]);
}

// The origin of the plane in the observer's frame, in radians.
Pos<double> planeOrigin(const Observer& observer)
{
    // One unit object serves both axes: the origin is 0, 0 in radians, the same unit that is asked
    // of the engine for the real positions.
    const UnitAngle rad(Unit::eUnit::Rad);
    return Pos<double>(Pos<double>::PlaneCartesian(0.0, 0.0, rad, rad), observer.getFrame());
}

// The plane positions of every date, then one cell per position through
// convert; the sample cell is the converted origin.
template <class Convert>
void computePlaneColumn(Ambrix& engine, const VectorDates& dates, NaifIdBody target, NaifIdBody reference,
                        const Observer& observer, const AppliedModel& models, VectorResultComputation& result,
                        Convert convert)
{
    // Default constructed and the same for all dates, as it is passed once with the whole date
    // list.
    const ProjTan<double> projection;
    const Observer copy = observer;
    const std::vector<Pos<double>> positions =
        engine.getPosPlane(dates, target, reference, copy, projection, Radian(), models);
    std::vector<ResultCell> cells;
    cells.reserve(positions.size());
    for (const Pos<double>& position : positions)
        cells.emplace_back(std::in_place_type<Pos<double>>, convert(position));
    // Converted after the rows, so that a failing row is reported first, and also when there are
    // no dates. A conversion that refuses its unit therefore fails even for an empty table.
    const ResultCell sample(std::in_place_type<Pos<double>>, convert(planeOrigin(copy)));
    result.emplaceBack(cells, sample, std::nullopt, true);
}

// Wraps a raw number of radians as an angle. Index 0 names the double alternative of the value
// explicitly, so the choice does not depend on overload resolution.
Angle<double> radians(double value)
{
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Rad));
}

} // namespace

// ------------------------------------------------------------ PosPlaneCartesian

OutputPosPlaneCartesian::OutputPosPlaneCartesian()
    : OutputReference({"Arcsec", "Arcsec"}, {" %.03fN", " %.03fN"}, {"PosPlaneCartesian-X", "PosPlaneCartesian-Y"})
{
}

OutputPosPlaneCartesian::~OutputPosPlaneCartesian() = default;

void OutputPosPlaneCartesian::loadConfig(ConfigReader& reader)
{
    OutputReference::loadConfig(reader);
    // The size test protects the two indexes. Equality is by text, and it is what lets vcomputeobs
    // apply the first unit to both axes.
    if (units_.size() != 2 || units_[0] != units_[1])
        throw std::runtime_error("The two units of the output 'PosPlaneCartesian' should be the same.");
}

void OutputPosPlaneCartesian::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                          NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                          VectorResultComputation& result) const
{
    // Looked up before the engine query, so a wrong name costs no computation. The lambda below
    // holds the unit by value.
    const Unit::eUnit unit = unitAt(units_, 0);
    computePlaneColumn(engine, dates, target, NaifIdBody(reference_), observer, models, result,
                       [unit](const Pos<double>& p) { return p.convertToPlaneCartesian(unit); });
}

// --------------------------------------------------------------- PosPlaneDistAz

OutputPosPlaneDistAz::OutputPosPlaneDistAz()
    : OutputReference({"Arcsec", "Deg"}, {" %.03fN", " %.03fN"}, {"PosPlaneDistAz-Distance", "PosPlaneDistAz-Azimuth"})
{
}

OutputPosPlaneDistAz::~OutputPosPlaneDistAz() = default;

void OutputPosPlaneDistAz::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                       NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                       VectorResultComputation& result) const
{
    // A braced list is evaluated from left to right, so with two wrong names the distance's is the
    // one reported.
    const std::array<Unit::eUnit, 2> units{unitAt(units_, 0), unitAt(units_, 1)};
    // The distance is a tangent treated as radians. At a separation of 45 degrees it is tan(45) =
    // 1, which the default "Arcsec" shows as about 206264.806, not as 162000.
    computePlaneColumn(engine, dates, target, NaifIdBody(reference_), observer, models, result,
                       [units](const Pos<double>& p) { return p.convertToPlaneDistAz(units); });
}

// ----------------------------------------------------------- PosDiffDeltaLonLat

OutputPosDiffDeltaLonLat::OutputPosDiffDeltaLonLat()
    : OutputReference({"Arcsec", "Arcsec"}, {" %.03fN", " %.03fN"}, {"PosDiffDelta-Longitude", "PosDiffDelta-Latitude"})
{
}

OutputPosDiffDeltaLonLat::~OutputPosDiffDeltaLonLat() = default;

void OutputPosDiffDeltaLonLat::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                           NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                           VectorResultComputation& result) const
{
    const Unit::eUnit longitudeUnit = unitAt(units_, 0);
    const Unit::eUnit latitudeUnit = unitAt(units_, 1);
    const Observer copy = observer;
    const Place targetPlace(target);
    // The braces matter: with parentheses this line would declare a function taking a parameter
    // named reference_, not a Place. targetPlace above has no such reading, because target is a
    // variable.
    const Place referencePlace{NaifIdBody(reference_)};
    // Asked for in radians, which is what the radians() helper below assumes when it wraps the raw
    // numbers.
    const auto differences = engine.getPosDiffDelta(dates, targetPlace, referencePlace, copy, Radian(), models);
    std::vector<ResultCell> cells;
    cells.reserve(differences.size());
    for (const auto& d : differences) {
        // The two parts are converted separately because, unlike the plane coordinates, they may
        // have different units. A difference of 0.001 rad becomes about 206.265 in "Arcsec".
        const Angle<double> longitude = radians(d.template cvalue<0>()).convertTo(longitudeUnit);
        const Angle<double> latitude = radians(d.template cvalue<1>()).convertTo(latitudeUnit);
        cells.emplace_back(std::in_place_type<DiffLonLat>, longitude, latitude);
    }
    // This append takes the two units in place of a sample cell. It also happens with no dates,
    // which gives a column without rows.
    result.emplaceBackDiffLonLat(cells, longitudeUnit, latitudeUnit);
}

} // namespace ambrix::tablegenerator
