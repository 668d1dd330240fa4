/*
 * Compares observed directions given in the configuration with the positions the engine computes
 * for the same dates, and delivers the residuals as three table columns or as a JSON document with
 * statistics. loadConfig parses the observations and their optional observers; checkParams then
 * matches them with the dates, and computeResiduals relies on that check because it indexes the
 * lists directly. It fills two lists, first with the plain longitude residual and second with the
 * one scaled by the cosine of the latitude, both paired with a latitude residual. vcomputeobs
 * turns these lists into columns in units_, while generateobsStructured adds the statistics and
 * writes in the units of mapUnit_.
 */
#include "tablegenerator/output/outputposresidual.h"

#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "tablegenerator/generatorbase.h"
#include "tablegenerator/structuredwriter.h"
#include "units/anglereduction.h"
#include "units/parsedata.h"
#include "units/unitbase.h"

#include <json/json.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// The output's own messages.
namespace message {
const char* const invalidPositionSize = "Posresidual : invalid position size in observationsData";
const char* const notAnArray = "Posresidual : observationsData should be a json array";
const char* const locationCount = "Posresidual : The size of the vectors must be the same, between the "
                                  "observationsLocation and observationsData vector";
const char* const dateCount =
    "Posresidual : The size of the vectors must be the same, between the time and observation vector";
const char* const mainObserver =
    "Posresidual : if the array observersLocation is not empty, then the main 'observer' should be 0.";
const char* const frames =
    "Posresidual : all frames of observationsLocation should have the same value as the main 'frame'.";
} // namespace message

// Wraps a raw number as an angle in the given unit without converting it; the caller must know
// which unit the number is in.
Angle<double> inUnit(double value, Unit::eUnit unit)
{
    return Angle<double>(Angle<double>::value_type(std::in_place_index<0>, value), UnitAngle(unit));
}

double wrapDegrees(double degrees) { return reduceIntoCenteredRange(degrees, 360.0); }

// A plain JSON number, or null where JSON has no number for the value.
Json::Value plainNumber(double value) { return std::isfinite(value) ? Json::Value(value) : Json::Value(); }

} // namespace

// Units, formats and captions are in the order in which vcomputeobs appends its columns:
// longitude, scaled longitude, latitude. Changing one order requires changing the others.
OutputPosResidual::OutputPosResidual()
    : OutputObserver({"Arcsec", "Arcsec", "Arcsec"}, {"%23.16fN", "%23.16fN", "%23.16fN"},
                     {"Residual-Longitude", "Residual-LongitudeCosLatitude", "Residual-Latitude"}, {1, 1, 1})
{
    // Units of the structured document, separate from the column units above. covarianceInMapUnits
    // looks the three angle names up with at(), so they have to be present.
    mapUnit_ = {{"date", "Iso8601"}, {"deltaRA", "Arcsec"}, {"deltaRAcosDEC", "Arcsec"}, {"deltaDEC", "Arcsec"}};
}

OutputPosResidual::~OutputPosResidual() = default;

// ------------------------------------------------------------- configuration

void OutputPosResidual::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    reader.get("observationsUnit", observationsUnit_);
    // The reader itself is kept next to the parsed values, so that saveConfig can write the
    // observations back as they were given.
    observationsData_ = reader.getConfigReader("observationsData");
    if (!observationsData_.isArray())
        throw std::runtime_error(message::notAnArray);
    // Cleared first so that loading a second time replaces the observations instead of adding to
    // them.
    observations_.clear();
    const std::size_t count = observationsData_.size();
    observations_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ConfigReader element = observationsData_.getConfigReader(static_cast<unsigned int>(i));
        // An observation is exactly one longitude and one latitude. A third value is refused, not
        // ignored.
        if (!element.isArray() || element.size() != 2)
            throw std::runtime_error(message::invalidPositionSize);
        // Taken as text because parseDataAngle interprets the string according to the unit named
        // for it, the first for longitude and the second for latitude.
        const std::string longitude = element.getConfigReader(0u).asString();
        const std::string latitude = element.getConfigReader(1u).asString();
        observations_.emplace_back(ParseData::parseDataAngle(observationsUnit_[0], longitude),
                                   ParseData::parseDataAngle(observationsUnit_[1], latitude));
    }
    reader.get("observationsLocation", observationsLocation_);
    observers_.clear();
    observers_.reserve(observationsLocation_.size());
    // Validation happens at load time, so a wrong location is reported before any computation.
    for (const ConfigTableGenerator::Location& location : observationsLocation_)
        observers_.push_back(GeneratorBase::validateObserver(location));
    // An empty list is allowed and means that the table's own observer serves for all
    // observations. With 3 observations, 0 or 3 locations pass and 1 is refused. The dates are not
    // known here, so their count is left to checkParams.
    if (!observers_.empty() && observers_.size() != observations_.size())
        throw std::runtime_error(message::locationCount);
}

void OutputPosResidual::saveConfig(ConfigWriter& writer) const
{
    // The stored reader is copied into a writer of its own, which then becomes the value of
    // "observationsData".
    ConfigWriter data;
    data << observationsData_;
    writer.set("observationsData", data, "observationsUnit", observationsUnit_, "observationsLocation",
               observationsLocation_);
    OutputBase::saveConfig(writer);
}

// ---------------------------------------------------------------- residuals

void OutputPosResidual::checkParams(const VectorDates& dates, const Observer& observer) const
{
    // Observations and dates are paired by index, so their counts must agree. Together with the
    // count check in loadConfig this also makes observers_, when not empty, as long as the dates,
    // which the loop below and computeResiduals depend on.
    if (observations_.size() != dates.size())
        throw std::runtime_error(message::dateCount);
    if (observers_.empty())
        return;
    // With observers given per observation the main one would have no effect on the place, so
    // anything but body 0 is refused rather than silently ignored.
    if (!(observer.getPlace() == Place(NaifIdBody(0))))
        throw std::runtime_error(message::mainObserver);
    // The residuals end up in one column and one set of statistics, so they have to be expressed
    // in a single frame.
    for (std::size_t i = 0; i < dates.size(); ++i)
        if (!(observers_[i].getFrame() == observer.getFrame()))
            throw std::runtime_error(message::frames);
}

// Precondition: checkParams has passed for the same dates and observer, since observations_[i] and
// observers_[i] are read without a bounds check. On return both lists have one entry per date, in
// date order.
void OutputPosResidual::computeResiduals(Ambrix& engine, const VectorDates& dates, NaifIdBody target,
                                         const Observer& observer, const AppliedModel& models,
                                         std::vector<ResidualDeg>& first, std::vector<ResidualDeg>& second) const
{
    using Direction180 = PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>;
    first.clear();
    second.clear();
    first.reserve(dates.size());
    second.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto& observed = observations_[i];
        // The observation may have been given in another unit; it is reduced to plain degree
        // numbers here. std::get would throw if the converted value were not a double.
        const Direction180 direction(
            std::get<double>(observed.getFirstAngle().convertTo(Unit::eUnit::Deg180).getValue()),
            std::get<double>(observed.getSecondAngle().convertTo(Unit::eUnit::Deg180).getValue()));
        // A reference, so no observer is copied. It stays valid because both possible sources
        // outlive the loop.
        const Observer& here = observers_.empty() ? observer : observers_[i];
        // Two queries per date, identical but for the kind of longitude residual requested.
        const auto plain = engine.getPosResidual(dates[i], direction, Residual::Longitude, target, here, models);
        const auto scaled =
            engine.getPosResidual(dates[i], direction, Residual::LongitudeCosLatitude, target, here, models);
        first.emplace_back(plain.cvalue<0>(), plain.cvalue<1>());
        second.emplace_back(scaled.cvalue<0>(), scaled.cvalue<1>());
    }
}

void OutputPosResidual::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                    const Observer& observer, const AppliedModel& models,
                                    VectorResultComputation& result) const
{
    // at() throws std::out_of_range if fewer than three units were configured. The lookup precedes
    // checkParams, so an unknown unit name is reported before a wrong count.
    const std::array<Unit::eUnit, 3> units{Unit::getUnitFromName(units_.at(0)), Unit::getUnitFromName(units_.at(1)),
                                           Unit::getUnitFromName(units_.at(2))};
    checkParams(dates, observer);
    std::vector<ResidualDeg> first, second;
    computeResiduals(engine, dates, target, observer, models, first, second);
    std::array<std::vector<ResultCell>, 3> cells;
    for (auto& column : cells)
        column.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // The latitude residual comes from first; the one stored in second is not used for the
        // table.
        const std::array<double, 3> values{first[i].cvalue<0>(), second[i].cvalue<0>(), first[i].cvalue<1>()};
        for (std::size_t k = 0; k < 3; ++k)
            cells[k].emplace_back(std::in_place_type<Angle<double>>,
                                  inUnit(wrapDegrees(values[k]), Unit::eUnit::Deg180).convertTo(units[k]));
    }
    // Every unit is checked before the first column is appended, so that a
    // refused unit appends nothing, dates or not.
    for (const Unit::eUnit unit : units)
        (void)inUnit(0.0, Unit::eUnit::Rad).convertTo(unit);
    // A separate append for each of the three columns, so everything that can be refused about the
    // units has been tested before this loop.
    for (std::size_t k = 0; k < 3; ++k)
        result.emplaceBackAngle(cells[k], units[k]);
}

// --------------------------------------------------------- structured document

double OutputPosResidual::covarianceInMapUnits(const Statistics& statistics, const char* longitudeName) const
{
    // Map units in one degree; a sexagesimal unit has no such number.
    const auto perDegree = [this](const char* name) {
        // Converts exactly one degree to obtain the factor, 3600 for "Arcsec". A name missing from
        // mapUnit_ makes at() throw.
        const Unit::eUnit unit = Unit::getUnitFromName(mapUnit_.at(name));
        const Angle<double> one = inUnit(1.0, Unit::eUnit::Deg).convertTo(unit);
        // get_if returns null when the unit does not hold its value as a double. The NaN that
        // follows spreads through the product, and plainNumber then writes null instead of a
        // misleading number.
        const double* value = std::get_if<double>(&one.getValue());
        return value != nullptr ? *value : std::numeric_limits<double>::quiet_NaN();
    };
    const double longitudeScale = perDegree(longitudeName);
    const double latitudeScale = perDegree("deltaDEC");
    // A covariance is a product of two residuals, so it needs both factors. With arcseconds on
    // both axes they give 3600 * 3600 = 12960000, so 1e-8 square degrees become 0.1296.
    return statistics.covariance * longitudeScale * latitudeScale;
}

// Merges one statistic of the two lists into a single object: deltaRA and deltaDEC come from
// first, deltaRAcosDEC from second. The latitude part of second is not written.
void OutputPosResidual::generateJsonDiffLonLat(const FormatStructuredTextJsonOptions& options, const char* key,
                                               const ResidualDeg& first, const ResidualDeg& second,
                                               ConfigWriter& object) const
{
    ConfigWriter entry;
    generateJsonAngle(entry, options, "deltaRA", "deltaRA", inUnit(first.cvalue<0>(), Unit::eUnit::Deg));
    generateJsonAngle(entry, options, "deltaDEC", "deltaDEC", inUnit(first.cvalue<1>(), Unit::eUnit::Deg));
    generateJsonAngle(entry, options, "deltaRAcosDEC", "deltaRAcosDEC", inUnit(second.cvalue<0>(), Unit::eUnit::Deg));
    object.set(key, entry);
}

// Writes "data" with one row per date, then "statistics". It expects both covariances to be
// already in map units, while the residuals and the other angle statistics are still in degrees
// and are labelled so here.
void OutputPosResidual::generateJson(const FormatStructuredTextJsonOptions& options, Ambrix& engine,
                                     const AppliedModel& models, const VectorDates& dates,
                                     const std::vector<ResidualDeg>& first, const std::vector<ResidualDeg>& second,
                                     const Statistics& firstStatistics, const Statistics& secondStatistics,
                                     ConfigWriter& object) const
{
    std::vector<ConfigWriter> rows;
    rows.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        ConfigWriter row;
        generateJsonDate(row, options, "date", "date", dates[i], engine, models);
        // The residual is passed on as the engine gave it; the wrapping into one centred turn is
        // done for the table columns alone.
        generateJsonAngle(row, options, "deltaRA", "deltaRA", inUnit(first[i].cvalue<0>(), Unit::eUnit::Deg));
        generateJsonAngle(row, options, "deltaDEC", "deltaDEC", inUnit(first[i].cvalue<1>(), Unit::eUnit::Deg));
        generateJsonAngle(row, options, "deltaRAcosDEC", "deltaRAcosDEC",
                          inUnit(second[i].cvalue<0>(), Unit::eUnit::Deg));
        rows.push_back(std::move(row));
    }
    ConfigWriter data;
    data.set(rows);
    object.set("data", data);

    ConfigWriter statistics;
    // Pointers to members let one loop read the same field from both statistics, so a further
    // statistic of this type needs just one more line. Correlation, covariance and count are plain
    // numbers and are written separately.
    const struct {
        const char* key;
        ResidualDeg Statistics::*field;
    } tuples[] = {
        {"minimum", &Statistics::minimum},
        {"maximum", &Statistics::maximum},
        {"meanArithmeticError", &Statistics::meanArithmeticError},
        {"meanAbsoluteError", &Statistics::meanAbsoluteError},
        {"rootMeanSquareDeviation", &Statistics::rootMeanSquareDeviation},
        {"standardDeviation", &Statistics::standardDeviation},
    };
    for (const auto& t : tuples)
        generateJsonDiffLonLat(options, t.key, firstStatistics.*t.field, secondStatistics.*t.field, statistics);
    ConfigWriter correlation;
    // A correlation coefficient has no unit, so unlike the covariance it is not rescaled. A value
    // that is not finite becomes null.
    correlation["deltaRA-deltaDEC"] = plainNumber(firstStatistics.correlationCoefficientPearson);
    correlation["deltaRAcosDEC-deltaDEC"] = plainNumber(secondStatistics.correlationCoefficientPearson);
    statistics.set("correlationCoefficientPearson", correlation);
    ConfigWriter covariance;
    covariance["deltaRA-deltaDEC"] = plainNumber(firstStatistics.covariance);
    covariance["deltaRAcosDEC-deltaDEC"] = plainNumber(secondStatistics.covariance);
    statistics.set("covariance", covariance);
    // Taken from the first statistics, as both lists have the same length. The cast selects one
    // definite JsonCpp integer constructor.
    statistics["numberOfResiduals"] = Json::Value(static_cast<Json::UInt64>(firstStatistics.numberOfResiduals));
    object.set("statistics", statistics);
}

void OutputPosResidual::generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                              NaifIdBody target, const Observer& observer,
                                              const AppliedModel& models, StructuredWriter& writer) const
{
    // Must come before computeResiduals, as in vcomputeobs. The column units in units_ are not
    // looked up on this path.
    checkParams(dates, observer);
    std::vector<ResidualDeg> first, second;
    computeResiduals(engine, dates, target, observer, models, first, second);
    // The statistics are calculated on the unwrapped residuals in degrees.
    Statistics firstStatistics = Ambrix::getStatisticsPosResidual(first);
    Statistics secondStatistics = Ambrix::getStatisticsPosResidual(second);
    // Overwrites the covariance in place, so this has to happen exactly once: a second call would
    // apply the factors again. generateJson below writes the number without further scaling.
    firstStatistics.covariance = covarianceInMapUnits(firstStatistics, "deltaRA");
    secondStatistics.covariance = covarianceInMapUnits(secondStatistics, "deltaRAcosDEC");
    ConfigWriter document;
    generateJson(writer.options, engine, models, dates, first, second, firstStatistics, secondStatistics, document);
    // Attached once the document is complete, so a failure in the steps above leaves no partial
    // "positionResiduals" in the writer.
    writer.writer.set("positionResiduals", document);
}

} // namespace ambrix::tablegenerator
