/*
 * Writes Keplerian elements for a list of dates, as six table columns or as a structured document.
 * For the table, loadConfig picks a writer by name from availableOrders and must have run before
 * vcomputeobs, which checks frame, observer and target and then calls that writer. One writer
 * fills its columns itself; the two that start with the periapsis date share writeData_toOieX and
 * differ only in the last column. The structured path ignores the chosen writer, asks the engine
 * for a fuller element set and addresses fields by key instead of column position. Both paths
 * collect their output locally and hand it over at the end.
 */
#include "tablegenerator/output/outputosculatingelements.h"

#include "base/distanceunit.h"
#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "tablegenerator/outputdate.h"
#include "tablegenerator/structuredwriter.h"
#include "units/texthelpers.h"
#include "units/unitbase.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <utility>

namespace ambrix::tablegenerator {

namespace {

using JD = JulianDay<double, TT>;

// The value is first labelled as radians, the unit the engine's elements come in, and then
// converted, so the cell carries the column's unit with it: pi/2 ends up as 90 in a degree unit.
ResultCell angleCell(double radians, Unit::eUnit unit)
{
    const Angle<double> angle(Angle<double>::value_type(std::in_place_index<0>, radians),
                              UnitAngle(Unit::eUnit::Rad));
    return ResultCell(std::in_place_type<Angle<double>>, angle.convertTo(unit));
}

// Labels the value without converting it, unlike angleCell; the structured form passes the result
// on to generateJsonAngle.
Angle<double> radians(double value)
{
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Rad));
}

ScalarQuantity<double, UnitSignedDistance> kilometres(double value)
{
    return ScalarQuantity<double, UnitSignedDistance>(value, UnitSignedDistance(Unit::eUnit::Km));
}

// A distance in km as a plain number in the column's unit ("Km", "AU", "TenMm").
ResultCell distanceCell(double km, Unit::eUnit unit)
{
    // The cell holds a bare double that does not carry its unit, which is why the distance columns
    // are appended with emplaceBackScalar<double> and not as a quantity with a unit.
    return ResultCell(std::in_place_type<double>,
                      convertDistanceUnit(km, UnitSignedDistance(Unit::eUnit::Km), unit));
}

// q = a (1 - e), a itself for an exact parabola.
double periapsisDistance(double a, double e) { return e == 1.0 ? a : a * (1.0 - e); }

// Shared by the table and the structured form so that both refuse with the same text.
[[noreturn]] void refuseSunAsTarget()
{
    throw std::runtime_error("Osculating elements must have a target different from the Sun (10)");
}

} // namespace

// The keys serve both as the accepted values of "elements" and as the list in loadConfig's error
// message, so a new entry here is accepted and listed without further change. std::map keeps them
// sorted, which fixes their order in that message.
const std::map<std::string, OutputOsculatingElements::Writer> OutputOsculatingElements::availableOrders = {
    {"aeioOM", &OutputOsculatingElements::writeData_aeioOM},
    {"toOiea", &OutputOsculatingElements::writeData_toOiea},
    {"toOieq", &OutputOsculatingElements::writeData_toOieq},
};

// The default units, formats and titles follow the column order of "aeioOM". No writer is chosen
// here: writer_ stays empty until loadConfig has succeeded, and calling an empty std::function
// throws std::bad_function_call.
OutputOsculatingElements::OutputOsculatingElements()
    : OutputObserver({"Km", "Scalar", "Deg180", "Deg360", "Deg360", "Deg360"},
                     {"%.03fN", "%.06fN", "%.06fN", "%.06fN", "%.06fN", "%.06fN"},
                     {"OsculatingElement-SemiMajorAxis", "OsculatingElement-Eccentricity",
                      "OsculatingElement-Inclination", "OsculatingElement-ArgumentPeriapsis",
                      "OsculatingElement-LongitudeAscendingNode", "OsculatingElement-MeanAnomaly"},
                     {1, 1, 1, 1, 1, 1})
{
    // These keys are the field names that generateobsStructured passes for its values, so a field
    // renamed in one place must be renamed in the other. They are separate from the column units
    // given above.
    mapUnit_ = {{"date", "Iso8601"},
                {"semiMajorAxis", "Km"},
                {"eccentricity", "Scalar"},
                {"inclination", "Deg180"},
                {"argumentPeriapsis", "Deg360"},
                {"longitudeAscendingNode", "Deg360"},
                {"meanAnomaly", "Deg360"},
                {"timePeriapsisPassage", "Iso8601"},
                {"distancePeriapsis", "Km"},
                {"period", "Day"},
                {"meanMotion", "Scalar"},
                {"distanceApoapsis", "Km"}};
}

OutputOsculatingElements::~OutputOsculatingElements() = default;

void OutputOsculatingElements::loadConfig(ConfigReader& reader)
{
    reader.get("elements", order_);
    const auto found = availableOrders.find(order_);
    if (found == availableOrders.end())
        throw std::runtime_error(
            "The order of the elements of the osculating elements is not supported. The accepted order are :" +
            buildStringFromKeysMap(availableOrders));
    // Set only once the name has been found, so a refused name never installs a writer.
    writer_ = found->second;
    OutputBase::loadConfig(reader);
}

void OutputOsculatingElements::saveConfig(ConfigWriter& writer) const
{
    // Stores the name and not the writer, under the key that loadConfig reads, so that a saved
    // configuration selects the same order again.
    OutputBase::saveConfig(writer);
    writer.set("elements", order_);
}

void OutputOsculatingElements::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                           NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                           VectorResultComputation& result) const
{
    // The three checks run before the writer is called, so a refused setup costs no engine query.
    if (!(observer.getFrame() == Frame(EclipticJ2000{})))
        throw std::runtime_error("Osculating elements must be computed in the frame 'EclipticJ2000'");
    if (observer.getPlace().getNaifIdBody() != 10)
        throw std::runtime_error("Osculating elements must have an observer located at the center of Sun (10)");
    if (target.getCode() == 10)
        refuseSunAsTarget();
    // The writers are static members, so this object goes along as the first argument to give them
    // its units. Of the observer only the frame is passed on, since its place has just been
    // checked.
    writer_(this, engine, dates, target, observer.getFrame(), models, result);
}

void OutputOsculatingElements::writeData_aeioOM(const OutputOsculatingElements* output, Ambrix& engine,
                                                const VectorDates& dates, NaifIdBody target, Frame frame,
                                                const AppliedModel& models, VectorResultComputation& result)
{
    // The element type of this vector tells the engine which set of elements to deliver; here it
    // is the one that ends with the mean anomaly.
    std::vector<KepEltAEIOOM<double, Radian, Km>> elements;
    engine.getOsculatingElements(dates, target, frame, models, elements);
    const std::vector<std::string>& units = output->units_;
    const Unit::eUnit distanceUnit = Unit::getUnitFromName(units.at(0));
    // Column 1, the eccentricity, is a pure number, so its unit name is not looked up and
    // angleUnits[k] belongs to column k + 2.
    const std::array<Unit::eUnit, 4> angleUnits = {Unit::getUnitFromName(units.at(2)),
                                                   Unit::getUnitFromName(units.at(3)),
                                                   Unit::getUnitFromName(units.at(4)),
                                                   Unit::getUnitFromName(units.at(5))};
    // One vector per column, filled date by date. Nothing reaches result until every conversion
    // has succeeded, so a unit refused halfway leaves no partial set of columns.
    std::array<std::vector<ResultCell>, 6> cells;
    for (std::vector<ResultCell>& column : cells)
        column.reserve(elements.size());
    for (const auto& element : elements) {
        cells[0].push_back(distanceCell(element.semiMajorAxis(), distanceUnit));
        cells[1].emplace_back(std::in_place_type<double>, element.e);
        cells[2].push_back(angleCell(element.inclination(), angleUnits[0]));
        cells[3].push_back(angleCell(element.argumentPeriapsis(), angleUnits[1]));
        cells[4].push_back(angleCell(element.longitudeAscendingNode(), angleUnits[2]));
        cells[5].push_back(angleCell(element.meanAnomaly(), angleUnits[3]));
    }
    // The order of these calls is the order of the columns. In the loop, k = 0 appends cells[2],
    // the inclination, and k = 3 appends cells[5], the mean anomaly.
    result.emplaceBackScalar<double>(cells[0]);
    result.emplaceBackScalar<double>(cells[1]);
    for (std::size_t k = 0; k < 4; ++k)
        result.emplaceBackAngle(cells[k + 2], angleUnits[k]);
}

namespace {

// The T-first elements of every date, then the columns of the layout.
void writePeriapsisFirst(const OutputOsculatingElements* output, Ambrix& engine, const VectorDates& dates,
                         NaifIdBody target, Frame frame, const AppliedModel& models,
                         OutputOsculatingElements::TypeX type, VectorResultComputation& result)
{
    std::vector<KepEltAEIOOT<double, Radian, Km, JD>> elements;
    // The vector's type asks for the set that holds the date of periapsis passage in place of the
    // mean anomaly. The call below comes from outside the class, so writeData_toOieX has to stay
    // public.
    engine.getOsculatingElements(dates, target, frame, models, elements);
    output->writeData_toOieX(engine, elements, type, models, result);
}

} // namespace

void OutputOsculatingElements::writeData_toOiea(const OutputOsculatingElements* output, Ambrix& engine,
                                                const VectorDates& dates, NaifIdBody target, Frame frame,
                                                const AppliedModel& models, VectorResultComputation& result)
{
    writePeriapsisFirst(output, engine, dates, target, frame, models, TypeX::SemiMajorAxis, result);
}

void OutputOsculatingElements::writeData_toOieq(const OutputOsculatingElements* output, Ambrix& engine,
                                                const VectorDates& dates, NaifIdBody target, Frame frame,
                                                const AppliedModel& models, VectorResultComputation& result)
{
    writePeriapsisFirst(output, engine, dates, target, frame, models, TypeX::PeriapsisDistance, result);
}

// Shared by both T-first orders; the elements are already computed, so the engine parameter is not
// used. The positions read from units_ are those of this layout: 1 to 3 for angles and 5 for the
// distance, while column 4, the eccentricity, needs no lookup.
void OutputOsculatingElements::writeData_toOieX(Ambrix&, const std::vector<KepEltAEIOOT<double, Radian, Km, JD>>& elements,
                                                TypeX type, const AppliedModel& models,
                                                VectorResultComputation& result) const
{
    const std::array<Unit::eUnit, 3> angleUnits = {Unit::getUnitFromName(units_.at(1)),
                                                   Unit::getUnitFromName(units_.at(2)),
                                                   Unit::getUnitFromName(units_.at(3))};
    const Unit::eUnit distanceUnit = Unit::getUnitFromName(units_.at(5));
    // Built once for the whole column from the first column's date format and the output's time
    // scale; it makes both the date cells and the invalid entry that goes with them.
    const OutputDate dateColumn(getDateFormat(0), timeScale_);
    std::array<std::vector<ResultCell>, 6> cells;
    for (std::vector<ResultCell>& column : cells)
        column.reserve(elements.size());
    for (const auto& element : elements) {
        cells[0].push_back(dateColumn.compute(element.t, models));
        cells[1].push_back(angleCell(element.argumentPeriapsis(), angleUnits[0]));
        cells[2].push_back(angleCell(element.longitudeAscendingNode(), angleUnits[1]));
        cells[3].push_back(angleCell(element.inclination(), angleUnits[2]));
        cells[4].emplace_back(std::in_place_type<double>, element.e);
        // With a = 2 and e = 0.25 the last column holds 2 for SemiMajorAxis and 2 * 0.75 = 1.5 for
        // PeriapsisDistance.
        const double a = element.semiMajorAxis();
        cells[5].push_back(
            distanceCell(type == TypeX::SemiMajorAxis ? a : periapsisDistance(a, element.e), distanceUnit));
    }
    result.emplaceBack(cells[0], dateColumn.getInvalidEntry(), std::nullopt, true);
    // Angles sit one place after the date, hence k + 1: cells[1] to cells[3] pair with
    // angleUnits[0] to angleUnits[2].
    for (std::size_t k = 0; k < 3; ++k)
        result.emplaceBackAngle(cells[k + 1], angleUnits[k]);
    result.emplaceBackScalar<double>(cells[4]);
    result.emplaceBackScalar<double>(cells[5]);
}

void OutputOsculatingElements::generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                                     NaifIdBody target, const Observer& observer,
                                                     const AppliedModel& models, StructuredWriter& writer) const
{
    // The table form's checks on frame and observer place are not repeated here; the elements are
    // computed in whatever frame the observer has.
    if (target.getCode() == 10)
        refuseSunAsTarget();
    std::vector<KepEltSet1<double, Radian, Km, JD>> elements;
    engine.getOsculatingElements(dates, target, observer.getFrame(), models, elements);
    const FormatStructuredTextJsonOptions& options = writer.options;
    std::vector<ConfigWriter> rows;
    rows.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // Rows pair dates and elements by index; at() throws if the engine returned fewer elements
        // than there are dates.
        const auto& element = elements.at(i);
        const double a = element.semiMajorAxis();
        const double e = element.e;
        ConfigWriter row;
        generateJsonDate(row, options, "date", "date", dates.at(i), engine, models);
        // A hyperbola has a negative a, which is written as null. A NaN also fails this comparison
        // and takes the same branch.
        if (a > 0)
            generateJsonDistance(row, options, "semiMajorAxis", "semiMajorAxis", kilometres(a));
        else
            row.setNull("semiMajorAxis");
        FormatStructuredData::set(row, options, "eccentricity", mapFormat_.at("eccentricity").c_str(), e);
        generateJsonAngle(row, options, "inclination", "inclination", radians(element.inclination()));
        generateJsonAngle(row, options, "argumentPeriapsis", "argumentPeriapsis",
                          radians(element.argumentPeriapsis()));
        generateJsonAngle(row, options, "longitudeAscendingNode", "longitudeAscendingNode",
                          radians(element.longitudeAscendingNode()));
        generateJsonAngle(row, options, "meanAnomaly", "meanAnomaly", radians(element.meanAnomaly()));
        generateJsonDate(row, options, "timePeriapsisPassage", "timePeriapsisPassage", element.t, engine, models);
        // No null branch is needed for a hyperbola, as the two signs cancel: a = -2 and e = 1.5
        // give -2 * (1 - 1.5) = 1.
        generateJsonDistance(row, options, "distancePeriapsis", "distancePeriapsis",
                             kilometres(periapsisDistance(a, e)));
        // The period is optional in the element set, and its presence decides here instead of a
        // test on a or e. Its number is taken as days.
        if (element.period)
            generateJsonElapsedTime(
                row, options, "period", "period",
                ElapsedTime<double>(ElapsedTime<double>::value_type(element.period->data()),
                                    UnitElapsedTime(Unit::eUnit::Day)));
        else
            row.setNull("period");
        FormatStructuredData::set(row, options, "meanMotion", mapFormat_.at("meanMotion").c_str(),
                                  element.meanMotionDegPerDay);
        // An ellipse with a = 2 and e = 0.5 gives 1.5 * 2 = 3. If a is positive but e is 1 or
        // more, the orbit has no far point and infinity is passed on.
        if (a > 0)
            generateJsonDistance(row, options, "distanceApoapsis", "distanceApoapsis",
                                 kilometres(e >= 1.0 ? std::numeric_limits<double>::infinity() : (1.0 + e) * a));
        else
            row.setNull("distanceApoapsis");
        // Assigned directly as a JSON number, so neither the options nor a format from mapFormat_
        // applies to it.
        row["standardGravitationalParameter"] = Json::Value(element.gm);
        rows.push_back(std::move(row));
    }
    // Wraps the rows as {"data": [...]}. The caller's writer is touched only by the final set, so
    // an exception in any row leaves it without a half-filled document.
    ConfigWriter data;
    data.set(rows);
    ConfigWriter document;
    document.set("data", data);
    writer.writer.set("osculatingElements", document);
}

} // namespace ambrix::tablegenerator
