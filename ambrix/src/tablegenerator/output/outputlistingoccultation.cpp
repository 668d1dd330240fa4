/*
 * Runs the occultation searches of a listing and lays the hits out as four event columns or as an
 * array of JSON objects. Both entry points check the observer, let the subclass's
 * predictAllTupleOfBodies fill one local vector of records, and pass it on to generateColumns or
 * generateJson. The subclass comes back into this class through predictSingleTupleOfBodies, which
 * appends to that vector, so the records of several pairs pile up until sortByDate puts them in
 * time order. The methods are const and keep nothing between calls.
 */
#include "tablegenerator/output/outputlistingoccultation.h"

#include "base/celestiodeticframeproperty.h"
#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/output/listingorder.h"
#include "tablegenerator/outputdate.h"
#include "tablegenerator/structuredwriter.h"

#include <limits>
#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// Equatorial radius in km and flattening for the Earth-wide search; together they give a polar
// radius of about 6356.752 km.
constexpr double kWgs84RadiusKm = 6378.137;
constexpr double kWgs84Flattening = 0.0033528106647474805;

// The record of one occultation of either search.
template <class Data>
OutputListingOccultation::Result resultOf(const Occultation<JulianDay<double, TT>, Data>& occultation,
                                          const Place& occulted, const Place& occulting)
{
    const auto& [p1Date, p1] = occultation.events.at(EclipseEvent::P1);
    const Data& greatest = occultation.events.at(EclipseEvent::Greatest).second;
    // The values are matched to the fields of Result by position. The two Place values share one
    // type, and so do the two elongations at the end, so a swapped pair would still compile.
    return OutputListingOccultation::Result{
        p1Date,
        occulted,
        occulting,
        p1.occultedBody.magnitude.value_or(std::numeric_limits<double>::quiet_NaN()),
        greatest.occultingBody.illuminatedFraction,
        occultation.durations.penumbral,
        greatest.occultingBody.solarElongation,
        greatest.bodiesElongation,
    };
}

} // namespace

// The unit, name and group lists run in parallel, and generateColumns must append its four columns
// in this same order.
OutputListingOccultation::OutputListingOccultation()
    : OutputObserver({"YMDhms", "String", "String", "Scalar"}, {},
                     {"P1-Date", "Occulting", "Occulted", "Magnitude-Occulted"})
{
    formatGroupSizes_ = {1, 1, 1, 1};
    // The keys repeat the names that generateJson passes for its values; change them on both sides
    // together.
    mapUnit_ = {{"date", "Iso8601"},
                {"bodiesElongation", "Arcmin"},
                {"solarElongation", "Deg360"},
                {"illuminatedFraction", "Scalar"},
                {"duration", "Minute"}};
}

OutputListingOccultation::~OutputListingOccultation() = default;

// The Place argument is left unnamed because the pairs come from the subclass. The bounds limit
// the search, while the dates matter later, when events are filed under rows.
void OutputListingOccultation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                           Place, const Observer& observer, const AppliedModel& models,
                                           VectorResultComputation& result) const
{
    checkParamsEarthObserver(observer);
    std::vector<Result> results;
    predictAllTupleOfBodies(engine, bounds, observer, models, results);
    generateColumns(engine, dates, models, results, result);
}

// The row dates are not used here, so an event before the first row date, which the columns drop,
// still appears in the array.
void OutputListingOccultation::generateobsStructured(Ambrix& engine, const VectorDates&, const BoundDates& bounds,
                                                     Place, const Observer& observer, const AppliedModel& models,
                                                     StructuredWriter& writer) const
{
    checkParamsEarthObserver(observer);
    std::vector<Result> results;
    predictAllTupleOfBodies(engine, bounds, observer, models, results);
    ConfigWriter value;
    generateJson(writer.options, engine, models, results, value);
    writer.writer.set("occultation", value);
}

void OutputListingOccultation::predictSingleTupleOfBodies(Ambrix& engine, const BoundDates& bounds,
                                                          const Place& occulted, const Place& occulting,
                                                          const Observer& observer,
                                                          ScalarQuantity<double, Second> accuracy,
                                                          const AppliedModel& models,
                                                          std::vector<Result>& results) const
{
    if (observer.getPlace().isPosCelestiodetic()) {
        auto found = engine.getOccultation(bounds.first, bounds.second, occulted, occulting, observer, accuracy,
                                           observer.getFrame(), models);
        // Both contacts must fail a test for a record to go: with the Sun at -0.05 rad at P1 and
        // -0.2 rad at P4 the Sun test keeps it, since -0.2 is below -0.1. The elevations belong to
        // one site, so the Earth-wide branch below has no such filter.
        eraseIfSunUp(found);
        for (const auto& occultation : found)
            results.push_back(resultOf(occultation, occulted, occulting));
        return;
    }
    const CelestiodeticFrameProperty<double> wgs84(kWgs84RadiusKm, kWgs84Flattening, "WGS84", NaifIdBody(399));
    const auto found = engine.getOccultation(bounds.first, bounds.second, occulted, occulting, wgs84, accuracy,
                                             observer.getFrame(), models);
    for (const auto& occultation : found)
        results.push_back(resultOf(occultation, occulted, occulting));
}

void OutputListingOccultation::generateColumns(Ambrix& engine, const VectorDates& dates, const AppliedModel& models,
                                               const std::vector<Result>& results,
                                               VectorResultComputation& result) const
{
    const OutputDate dateColumn(getDateFormat(0), timeScale_);
    // These vectors grow together, one entry per kept record, so entry k of each describes the
    // same event.
    std::vector<JulianDay<double, TT>> eventDates;
    DateIndexes indexes;
    std::vector<ResultCell> dateCells, occultingCells, occultedCells, magnitudeCells;
    for (const Result& record : results) {
        // With row dates 10, 11 and 12, a P1 at 11.5 gives index 1, a P1 at 11 or 10 gives 0, and
        // one at 9 gives a negative index.
        const std::int64_t index = findIndexOfTime(dates, record.date);
        if (index < 0)
            continue; // before the first row date: outside the table
        eventDates.push_back(record.date);
        // The sign test must come first: cast to unsigned, -1 would become a huge row number.
        indexes.push_back(static_cast<std::uint64_t>(index));
        dateCells.push_back(dateColumn.compute(record.date, models));
        occultingCells.emplace_back(std::in_place_type<std::string>,
                                    std::to_string(static_cast<int>(record.occulting.getNaifIdBody().getCode())));
        occultedCells.emplace_back(std::in_place_type<std::string>, listedPlaceText(engine, record.occulted));
        magnitudeCells.emplace_back(std::in_place_type<double>, record.magnitude);
    }
    result.emplaceBack(dateCells, dateColumn.getInvalidEntry(), indexes, dateColumn.getIsRoundedUnit());
    result.emplaceBackString(occultingCells, indexes);
    result.emplaceBackString(occultedCells, indexes);
    // NaN is the column's invalid entry and also stands for a missing magnitude, so a kept event
    // can carry NaN here.
    result.emplaceBack(magnitudeCells, ResultCell(std::in_place_type<double>, std::numeric_limits<double>::quiet_NaN()),
                       indexes, true);
    result.setDateOfEvents(eventDates);
}

void OutputListingOccultation::generateJson(const FormatStructuredTextJsonOptions& options, Ambrix& engine,
                                            const AppliedModel& models, const std::vector<Result>& results,
                                            ConfigWriter& value) const
{
    std::vector<ConfigWriter> objects;
    objects.reserve(results.size());
    for (const Result& record : results) {
        ConfigWriter object;
        generateJsonDate(object, options, "date", "date", record.date, engine, models);
        generateJsonElapsedTime(object, options, "duration", "duration",
                                ElapsedTime<double>(ElapsedTime<double>::value_type(record.duration.data()),
                                                    UnitElapsedTime(Unit::eUnit::Minute)));
        // The value is already in degrees, so angleIn has nothing to convert; the output unit is
        // the one in mapUnit_, in which 0.25 degrees reads 15 arcminutes.
        generateJsonAngle(object, options, "bodiesElongation", "bodiesElongation",
                          angleIn(record.bodiesElongation.data(), Unit::eUnit::Deg360, Unit::eUnit::Deg360));

        ConfigWriter occulting;
        occulting.set("body", static_cast<int>(record.occulting.getNaifIdBody().getCode()));
        FormatStructuredData::set(occulting, options, "illuminatedFraction",
                                  mapFormat_.at("illuminatedFraction").c_str(), record.illuminatedFraction);
        generateJsonAngle(occulting, options, "solarElongation", "solarElongation",
                          angleIn(record.solarElongation.data(), Unit::eUnit::Deg360, Unit::eUnit::Deg360));
        object.set("occulting", occulting);

        ConfigWriter occulted;
        generateBodyWithName(engine, record.occulted, occulted);
        // JSON has no NaN: a missing magnitude is null.
        if (std::isnan(record.magnitude))
            occulted.setNull("magnitude");
        else
            occulted.set("magnitude", record.magnitude);
        object.set("occulted", occulted);
        objects.push_back(std::move(object));
    }
    value.set(objects);
}

// Subclasses call this once after their last pair, because the records arrive grouped by pair and
// not by time.
void OutputListingOccultation::sortByDate(std::vector<Result>& results) { sortByListingDate(results); }

} // namespace ambrix::tablegenerator
