/*
 * Lists the starts of the Sun's synodic rotations as three parallel columns: a date, a fractional
 * day and a rotation number. One engine search between the bounds gives pairs of instant and
 * number, and each pair becomes one cell per column plus one shared row index. The columns are
 * appended only after every cell is built, so an exception in the loop leaves the result as it
 * was.
 */
#include "tablegenerator/output/outputcarrington.h"

#include "engine/ambrix.h"
#include "tablegenerator/outputdate.h"
#include "timescale/juliandayconversion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace ambrix::tablegenerator {

// Units, formats, names and group sizes follow the same column order. The date must stay at index
// 0, because vcompute reads its accuracy and date format from there.
OutputSolarSynodicRotationCarrington::OutputSolarSynodicRotationCarrington()
    : OutputBase({"YMDhms", "Scalar", "Integer"}, {getDefaultMapFormat().at("YMDhms"), "%05.02fN", " %dN"},
                 {"Date", "FractionalDay", "CarringtonNumber"}, {1, 1, 1})
{
}

OutputSolarSynodicRotationCarrington::~OutputSolarSynodicRotationCarrington() = default;

// Day 14 at 18:30:00 is 66600 s, or 77.08 hundredths of a day, giving 14.77. At 23:59:00 the 86340
// s round to 100 hundredths; the cap at 99 gives 14.99, so the value never reaches the next day's
// number.
double OutputSolarSynodicRotationCarrington::fractionalDayOf(int day, int hour, int minute, double second)
{
    const int wholeSeconds = hour * 3600 + minute * 60;
    const long hundredths =
        std::lround((static_cast<double>(wholeSeconds) + (second > 60.0 ? 60.0 : second)) * 100.0 / 86400.0);
    return day + static_cast<double>(std::min(hundredths, 99L)) / 100.0;
}

double OutputSolarSynodicRotationCarrington::retrieveFractionalDay(JulianDay<double, TT> date,
                                                                   const std::string& timescale,
                                                                   const AppliedModel& models)
{
    GregorianCalendarDateRaw fields;
    // The calendar day depends on the scale, so the fields are taken after conversion; only the
    // UTC branch needs the models.
    if (timescale == "UTC") {
        fields = convertTTToUTC(date, models).data();
    } else if (timescale == "TT") {
        GregorianDate<TT> tt;
        convertJulianDayToGregorianDate(date, tt);
        fields = tt.data();
    } else {
        throw std::logic_error("Unkown time scale in retrieveFractionalDay : " + timescale);
    }
    return fractionalDayOf(fields.day, fields.hour, fields.minute, fields.second);
}

void OutputSolarSynodicRotationCarrington::vcompute(Ambrix& engine, const VectorDates& dates,
                                                    const BoundDates& bounds, const AppliedModel& models,
                                                    VectorResultComputation& result) const
{
    const ScalarQuantity<double, Day> tolerance(getAccuracy(0).data() / 86400.0, Day());
    const std::vector<std::tuple<JulianDay<double, TT>, int>> starts =
        engine.getSolarSynodicRotationCarrington(bounds.first, bounds.second, tolerance, models);
    const OutputDate dateColumn(getDateFormat(0), timeScale_);
    DateIndexes rows;
    std::vector<ResultCell> dateCells, fractionCells, numberCells;
    rows.reserve(starts.size());
    for (const auto& [instant, number] : starts) {
        // Each pass must add exactly one entry to rows and to each cell list, since all three
        // columns use the same indexes.
        rows.push_back(static_cast<std::uint64_t>(findIndexOfTime(dates, instant)));
        dateCells.push_back(dateColumn.compute(instant, models));
        fractionCells.emplace_back(std::in_place_type<double>, retrieveFractionalDay(instant, timeScale_, models));
        numberCells.emplace_back(std::in_place_type<int>, number);
    }
    result.emplaceBack(dateCells, dateColumn.getInvalidEntry(), rows, false);
    result.emplaceBack(fractionCells, ResultCell(std::numeric_limits<double>::quiet_NaN()), rows, true);
    // The placeholder has the same alternative type as the column's cells: int here, double with
    // NaN for the fractional day.
    result.emplaceBack(numberCells, ResultCell(std::in_place_type<int>, INT_MAX), rows, true);
}

} // namespace ambrix::tablegenerator
