/*
 * Builds a listing of close approaches between pairs of places, one row per minimum of their
 * elongation. A subclass enumerates the pairs and calls predictSingleTupleOfBodies for each; that
 * searches the minima and hands them to generateResult, which adds magnitudes and applies the
 * subclass's filter. The kept records gather in one vector local to the computation, which
 * generateColumns finally splits into six parallel columns. The subclass has to sort that vector
 * before returning it, since the columns follow its order.
 */
#include "tablegenerator/output/outputlistingminelongation.h"

#include "base/exceptions.h"
#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/output/listingorder.h"
#include "tablegenerator/outputdate.h"
#include "units/anglereduction.h"

#include <limits>
#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// The apparent magnitude, NaN for a place that has none: a body without a
// magnitude model or a star without catalogue magnitude.
double magnitudeOrNaN(Ambrix& engine, JulianDay<double, TT> date, const Place& place, const Observer& observer,
                      const AppliedModel& models)
{
    // Only the two failures that mean "no magnitude for this place" become NaN; any other is
    // rethrown and ends the computation, so a real error does not pass for a missing magnitude.
    try {
        return engine.getAppMagnitude(date, place, observer, models);
    } catch (const RuntimeError& error) {
        if (error.kind() == RuntimeError::NoMagnitudeModel || error.kind() == RuntimeError::StarNotAvailable)
            return std::numeric_limits<double>::quiet_NaN();
        throw;
    }
}

} // namespace

OutputListingMinElongation::OutputListingMinElongation()
    : OutputObserver({"YMDhms", "String", "String", "Scalar", "Scalar", "Deg360"}, {},
                     {"Date", "Body-First", "Body-Second", "Magnitude-First", "Magnitude-Second", "Elongation"})
{
    formatGroupSizes_ = {1, 1, 1, 1, 1, 1};
}

OutputListingMinElongation::~OutputListingMinElongation() = default;

OutputListingMinElongation::Deg360 OutputListingMinElongation::reduceDeg360(double degrees)
{
    // For example 370 becomes 10 and -10 becomes 350.
    return Deg360(reduceIntoPositiveRange(degrees, 360.0), DegreeRaw<8>());
}

void OutputListingMinElongation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                             Place, const Observer& observer, const AppliedModel& models,
                                             VectorResultComputation& result) const
{
    // Refuses an unsuitable observer before any costly search begins.
    checkParamsEarthObserver(observer);
    std::vector<Result> results;
    predictAllTupleOfBodies(engine, bounds, observer, models, results);
    generateColumns(engine, dates, models, results, result);
}

void OutputListingMinElongation::predictSingleTupleOfBodies(Ambrix& engine, const BoundDates& bounds,
                                                            const std::array<Place, 2>& places,
                                                            const Observer& observer,
                                                            ScalarQuantity<double, Second> accuracy,
                                                            const AppliedModel& models,
                                                            std::vector<Result>& results) const
{
    // The one-day quantity is the sampling interval of the search, while accuracy bounds the error
    // of each date found; they are separate settings in different units.
    const Minima minima =
        engine.getElongationPhenomena(bounds.first, bounds.second, places[0], places[1], observer,
                                      {ElongationPhenomena::Minimum}, ScalarQuantity<double, Day>(1.0, Day()),
                                      accuracy, models);
    generateResult(engine, places, observer, models, minima, results);
}

void OutputListingMinElongation::generateResult(Ambrix& engine, const std::array<Place, 2>& places,
                                                const Observer& observer, const AppliedModel& models,
                                                const Minima& minima, std::vector<Result>& results) const
{
    for (const auto& [date, kind, value] : minima) {
        // The record is complete before the filter sees it, so a filter may test any field. It
        // must allow for NaN magnitudes: every ordered comparison with NaN is false, so a test
        // such as "magnitude < 6" rejects a place without one.
        Result record{date,
                      places,
                      {magnitudeOrNaN(engine, date, places[0], observer, models),
                       magnitudeOrNaN(engine, date, places[1], observer, models)},
                      reduceDeg360(value.data())};
        // The filter has to run before the move, which may leave the record's contents
        // unspecified.
        if (filter(record))
            results.push_back(std::move(record));
    }
}

void OutputListingMinElongation::generateColumns(Ambrix& engine, const VectorDates& dates,
                                                 const AppliedModel& models, const std::vector<Result>& results,
                                                 VectorResultComputation& result) const
{
    // Position 5 is the elongation's place in the constructor's unit list and must follow any
    // change to the column order.
    const Unit::eUnit elongationUnit = Unit::getUnitFromName(units_.at(5));
    const OutputDate dateColumn(getDateFormat(0), timeScale_);
    std::vector<JulianDay<double, TT>> eventDates;
    DateIndexes indexes;
    std::vector<ResultCell> dateCells, firstCells, secondCells, firstMagnitudes, secondMagnitudes, elongations;
    for (const Result& record : results) {
        // With row dates 10, 20 and 30, a minimum at 25 gets index 1, one at exactly 20 gets index
        // 0, and one at 9 gets a negative index and is skipped.
        const std::int64_t index = findIndexOfTime(dates, record.date);
        if (index < 0)
            continue; // before the first row date: outside the table
        // From here on every list receives one entry per record. Skipping has to happen above this
        // point, or the lists would differ in length and cells would sit beside the wrong dates.
        eventDates.push_back(record.date);
        indexes.push_back(static_cast<std::uint64_t>(index));
        dateCells.push_back(dateColumn.compute(record.date, models));
        firstCells.emplace_back(std::in_place_type<std::string>, listedPlaceText(engine, record.places[0]));
        secondCells.emplace_back(std::in_place_type<std::string>, listedPlaceText(engine, record.places[1]));
        firstMagnitudes.emplace_back(std::in_place_type<double>, record.magnitudes[0]);
        secondMagnitudes.emplace_back(std::in_place_type<double>, record.magnitudes[1]);
        // The source unit named here must match reduceDeg360, which produced the stored number;
        // only this step brings in the unit chosen for the column.
        elongations.emplace_back(angleIn(record.elongation.data(), Unit::eUnit::Deg360, elongationUnit));
    }
    // Missing numbers use the same double NaN as an unknown magnitude, so both magnitude columns
    // hold a single cell type.
    const ResultCell invalidNumber(std::in_place_type<double>, std::numeric_limits<double>::quiet_NaN());
    // The six appends follow the order of the headers given in the constructor; swapping two would
    // put values under the wrong title.
    result.emplaceBack(dateCells, dateColumn.getInvalidEntry(), indexes, dateColumn.getIsRoundedUnit());
    result.emplaceBackString(firstCells, indexes);
    result.emplaceBackString(secondCells, indexes);
    result.emplaceBack(firstMagnitudes, invalidNumber, indexes, true);
    result.emplaceBack(secondMagnitudes, invalidNumber, indexes, true);
    result.emplaceBackAngle(elongations, elongationUnit, indexes);
    // Receives only the dates of records that were given a row, so it has the same length and
    // order as the indexes.
    result.setDateOfEvents(eventDates);
}

// Needed because minima are appended pair after pair: days 3 and 9 from one pair, then day 5 from
// the next, would otherwise be listed as 3, 9, 5.
void OutputListingMinElongation::sortByDate(std::vector<Result>& results) { sortByListingDate(results); }

} // namespace ambrix::tablegenerator
