// The date column: cells of every date unit and time scale against ERFA
// (datecolumnreference.h) across the 2016-12-31 leap second, and its refusals.
#include "tablegenerator/outputdate.h"

#include "../config/confighelpers.h"
#include "datecolumnreference.h"
#include "engine/ambrix.h"
#include "generatortestmodels.h"
#include "timescale/ttmtdbmodels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix::tablegenerator {
namespace {

using ambrix::test::dateColumnReference;
using ambrix::test::runtimeErrorOf;

// Together these models reach every scale the column can convert to. Tests that want a missing
// model pass an empty AppliedModel instead.
AppliedModel allModels()
{
    return AppliedModel({test::taiUtc(), Model(std::make_shared<GeocentricTTmTDB_SOFA>()), test::ut1MinusTT(),
                         test::timeZoneModel()});
}

// Leaves the other fields of the record at their defaults. The unit is checked by the constructor,
// so a wrong one throws here; the scale is looked at only in compute.
OutputDate column(const std::string& unit, const std::string& timescale)
{
    OutputFormatRecord format;
    format.date = unit;
    return OutputDate(format, timescale);
}

// The two parts are handed over separately, since joining them into one double would lose digits
// below about 5e-10 day.
JulianDay<double, TT> ttOf(const test::DateColumnReference& row)
{
    return JulianDay<double, TT>(row.tt[0], row.tt[1]);
}

// Checks a cell against the two-part reference. The typed access throws if the cell holds another
// scale, so the scale is tested along with the value.
template <class TS>
void expectJulianDay(const ResultCell& cell, const double expected[2], const char* label)
{
    const auto& date = std::get<JulianDay<double, TS>>(std::get<Date<double>>(cell).template cvalue<0>());
    // The parts are subtracted before they are added, which keeps the tolerance of 2e-11 day
    // (about 2 microseconds) meaningful, and allows another split: 2457754.5 + 0 against 2457754 +
    // 0.5 gives -0.5 + 0.5 = 0.
    EXPECT_NEAR((date.date1() - expected[0]) + (date.date2() - expected[1]), 0.0, 2e-11) << label;
    // The cell has a fixed split whatever the split of the input: a whole number first, then a
    // fraction from 0 up to but not including 1.
    EXPECT_EQ(date.date1(), std::floor(date.date1())) << label;
    EXPECT_GE(date.date2(), 0.0) << label;
    EXPECT_LT(date.date2(), 1.0) << label;
}

// All fields but the seconds must match exactly. The tolerance therefore does not cover a date
// that slips over a minute boundary, where 59.99999 would become 0 of the next minute.
template <class D>
void expectFields(const D& date, const double expected[6], double secondsTolerance, const char* label)
{
    const auto raw = date.data();
    EXPECT_EQ(raw.year, static_cast<int>(expected[0])) << label;
    EXPECT_EQ(raw.month, static_cast<int>(expected[1])) << label;
    EXPECT_EQ(raw.day, static_cast<int>(expected[2])) << label;
    EXPECT_EQ(raw.hour, static_cast<int>(expected[3])) << label;
    EXPECT_EQ(raw.minute, static_cast<int>(expected[4])) << label;
    EXPECT_NEAR(raw.second, expected[5], secondsTolerance) << label;
}

// Returns a reference into the cell, so the cell has to outlive its use. Callers that pass a
// temporary use the result within the same statement or copy it.
template <class D>
const D& held(const ResultCell& cell)
{
    return std::get<D>(std::get<Date<double>>(cell).template cvalue<0>());
}

TEST(DateColumn, JulianDaysAgreeWithErfa)
{
    const AppliedModel models = allModels();
    for (const auto& row : dateColumnReference) {
        const VectorDates dates{ttOf(row)};
        // The input is already in TT, so this case tests the new split of the parts; the next two
        // test the conversions.
        expectJulianDay<TT>(column("JD", "TT").compute(dates, models).front(), row.tt, "TT");
        expectJulianDay<TDB>(column("JD", "TDB").compute(dates, models).front(), row.tdb, "TDB");
        expectJulianDay<UT1>(column("JD", "UT1").compute(dates, models).front(), row.ut1, "UT1");
    }
}

TEST(DateColumn, CalendarDatesAgreeWithErfaAcrossTheLeapSecond)
{
    const AppliedModel models = allModels();
    for (const auto& row : dateColumnReference) {
        const VectorDates dates{ttOf(row)};
        // eraD2dtf prints 6 decimals; the cells carry the seconds unrounded.
        expectFields(held<GregorianDate<UTC>>(column("YMDhms", "UTC").compute(dates, models).front()), row.utc, 2e-5,
                     "UTC");
        expectFields(held<GregorianDate<TT>>(column("GregorianDate", "TT").compute(dates, models).front()),
                     row.ttFields, 2e-5, "TT");
        expectFields(held<GregorianDate<TDB>>(column("Iso8601", "TDB").compute(dates, models).front()),
                     row.tdbFields, 2e-5, "TDB");
        // The unit YMD still carries the full time of day: hours, minutes and seconds are compared
        // here too. The shorter units change the printing and not the cell.
        expectFields(held<GregorianDate<UTCOffset>>(column("YMD", "UTC+01:30").compute(dates, models).front()),
                     row.offsetFields, 2e-5, "UTC+01:30");
        // Held by value on purpose, as the list that contains the cell is gone after this
        // statement.
        const auto julian = held<JulianCalendarDate<UTC>>(column("JulianCalendarDate", "UTC").compute(dates, models).front());
        EXPECT_EQ(julian.data().year, row.julianCalendar[0]);
        EXPECT_EQ(julian.data().month, row.julianCalendar[1]);
        EXPECT_EQ(julian.data().day, row.julianCalendar[2]);
        // The Julian calendar renames the day and leaves the time of day alone, so the UTC fields
        // of the Gregorian reference apply.
        EXPECT_EQ(julian.data().hour, static_cast<int>(row.utc[3]));
        EXPECT_NEAR(julian.data().second, row.utc[5], 2e-5);
        const auto offsetJulian =
            held<JulianCalendarDate<UTCOffset>>(column("JulianCalendarDate", "UTC-02:00").compute(dates, models).front());
        // The offset travels with the unit of the cell, in seconds: -2 h is -7200.
        EXPECT_EQ(offsetJulian.cunit<0>().getOffset(), -7200);
    }
}

// compute has one form for a list and one for a single date. Each unit is run with each scale
// through both, and the cells must agree in type and in text.
TEST(DateColumn, OneDateFormAgreesWithTheListForm)
{
    const AppliedModel models = allModels();
    const char* units[] = {"JD", "YMDhms", "JulianCalendarDate", "HM"};
    const char* scales[] = {"TT", "TDB", "UT1", "UTC", "UTC+05:45"};
    for (const auto& row : dateColumnReference)
        for (const char* unit : units)
            for (const char* scale : scales) {
                const OutputDate date = column(unit, scale);
                // True for "UTC" itself and for "UTC+05:45", since the text has to start with
                // these letters. A Julian day exists for neither.
                if (std::string(unit) == "JD" && std::string(scale).rfind("UTC", 0) == 0) {
                    // Any exception will do, because plain UTC is refused with a runtime_error and
                    // an offset with a logic_error; the exact texts are tested under Refusals.
                    EXPECT_ANY_THROW(date.compute(ttOf(row), models)) << unit << " " << scale;
                    continue;
                }
                const ResultCell one = date.compute(ttOf(row), models);
                const ResultCell list = date.compute(VectorDates{ttOf(row)}, models).front();
                // Both cells must hold the same alternative before their texts are worth
                // comparing.
                ASSERT_EQ(one.index(), list.index());
                std::ostringstream a;
                std::ostringstream b;
                // The requires test lets the visitor compile for alternatives that cannot be
                // streamed; these add nothing to the text.
                std::visit([&a](const auto& v) { if constexpr (requires { a << v; }) a << v; }, one);
                std::visit([&b](const auto& v) { if constexpr (requires { b << v; }) b << v; }, list);
                EXPECT_EQ(a.str(), b.str()) << unit << " " << scale;
            }
    // The Julian day of one date is converted too.
    const auto& row = dateColumnReference[3];
    expectJulianDay<TDB>(column("JD", "TDB").compute(ttOf(row), models), row.tdb, "one TDB");
    EXPECT_EQ(runtimeErrorOf([&] { column("JD", "UTC").compute(ttOf(row), models); }),
              "Julian Date may not be expressed in UTC (leap-second problem) ");
}

TEST(DateColumn, TimeOfDayInHoursAndMinutes)
{
    const AppliedModel models = allModels();
    const auto& leap = dateColumnReference[1]; // 23:59:60.5 UTC
    // HM gives an angle and not a date, so the cell is read as Angle.
    const ResultCell cell = column("HM", "UTC").compute(VectorDates{ttOf(leap)}, models).front();
    const Angle<double> angle = std::get<Angle<double>>(cell);
    EXPECT_EQ(angle.getUnit().getUnit(), Unit::eUnit::HM);
    const AngleXMRaw& value = std::get<AngleXMRaw>(angle.getValue());
    // 23 h 59 min 60.5 s is 24 h and 0.5 s, so within the leap second the hour reaches 24 and is
    // not wrapped to 0. The half second remains as 0.5 / 60 = 0.0083 min.
    EXPECT_EQ(value.whole, 24);
    EXPECT_NEAR(value.minutes, 0.5 / 60.0, 1e-6);
    const auto& regular = dateColumnReference[3]; // 12:34:56.25 UTC
    const AngleXMRaw noon =
        std::get<AngleXMRaw>(std::get<Angle<double>>(column("HM", "UTC").compute(ttOf(regular), models)).getValue());
    EXPECT_EQ(noon.whole, 12);
    // The seconds become a fraction of the minute: 34 + 56.25 / 60 = 34.9375.
    EXPECT_NEAR(noon.minutes, 34 + 56.25 / 60.0, 1e-6);
}

TEST(DateColumn, UnitsFormatsAndSamples)
{
    const OutputDate gregorian = column("GregorianDate", "TT");
    EXPECT_EQ(gregorian.getTypeName(), "GregorianDate");
    // The type name keeps the word that was asked for, while the unit is reported under its common
    // name, YMDhms.
    EXPECT_EQ(gregorian.getUnits(), std::vector<std::string>{"YMDhms"});
    EXPECT_EQ(gregorian.getFormats(), std::vector<std::string>{"%4dY %2dM %2dD %2dh %2dm %5.2fs "});
    EXPECT_EQ(gregorian.getNames(), std::vector<std::string>{"Date"});
    EXPECT_EQ(column("JulianCalendarDate", "TT").getFormats(),
              std::vector<std::string>{"%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz "});
    // A property of the unit, separate from the roundDate option: the YMD column further down is
    // not a rounded unit and still has roundValues set.
    EXPECT_FALSE(column("YMD", "TT").getIsRoundedUnit());
    EXPECT_TRUE(column("YMDh", "TT").getIsRoundedUnit());

    OutputFormatRecord given;
    given.date = "JD";
    given.formatDate = "%10.2fT";
    given.roundDate = false;
    const OutputDate formatted(given, "TT");
    EXPECT_EQ(formatted.getFormats(), std::vector<std::string>{"%10.2fT"});

    // A Julian day marks an invalid entry with NaN in both parts.
    const auto jd = held<JulianDay<double, TT>>(formatted.getInvalidEntry());
    EXPECT_TRUE(std::isnan(jd.date1()) && std::isnan(jd.date2()));
    const auto sample = held<GregorianDate<TT>>(column("HM", "UTC").getInvalidEntry()).data();
    // Whole-number fields have no NaN, so the largest 32-bit int stands in for it; only the
    // seconds can be NaN. This sample is a Gregorian date in TT, although the column was asked for
    // HM in UTC.
    EXPECT_EQ(sample.year, 2147483647);
    EXPECT_EQ(sample.minute, 2147483647);
    EXPECT_TRUE(std::isnan(sample.second));

    Ambrix engine;
    VectorResultComputation result;
    const VectorDates dates{ttOf(dateColumnReference[0])};
    // Each call appends one column to the same result, so the order of the calls is the order of
    // the columns.
    formatted.vcompute(engine, dates, {dates.front(), dates.front()}, allModels(), result);
    column("YMD", "TT").vcompute(engine, dates, {dates.front(), dates.front()}, allModels(), result);
    ASSERT_EQ(result.columns.size(), 2u);
    // Follows roundDate of the record, which was switched off above; the second column keeps the
    // default.
    EXPECT_FALSE(result.columns[0].roundValues);
    EXPECT_TRUE(result.columns[1].roundValues);
    EXPECT_FALSE(result.columns[1].dateIndexes);
    EXPECT_EQ(result.columns[1].cells.size(), 1u);
}

TEST(DateColumn, Refusals)
{
    const AppliedModel models = allModels();
    // Some refusals come before any date is read and others only when a date is converted; the
    // choice between this empty list and the list of one date shows which checks do not need a
    // date.
    const VectorDates none;
    const VectorDates one{ttOf(dateColumnReference[0])};
    EXPECT_EQ(runtimeErrorOf([] { column("Date", "TT"); }),
              "Format for the Date could only be : [ 'GregorianDate', 'HM', 'HMS', 'Iso8601', 'JD', "
              "'JulianCalendarDate', 'YMD', 'YMDh', 'YMDhm', 'YMDhms' ] (received : 'Date')");
    // Scales are checked before the first date, so an empty list fails too.
    EXPECT_EQ(runtimeErrorOf([&] { column("JD", "UTC").compute(none, models); }),
              "Julian Date may not be expressed in UTC (leap-second problem) ");
    // Names of scales are case-sensitive, so "tt" is unknown. An offset or a local time is valid
    // for calendar dates but unknown for a Julian day.
    const struct {
        const char* unit;
        const char* scale;
    } unknown[] = {{"JD", "UTC+01:00"}, {"JD", "LocalTime:Europe/Paris"}, {"JD", "TAI"}, {"YMD", "TAI"},
                   {"JulianCalendarDate", "TAI"}, {"YMD", "tt"}};
    for (const auto& c : unknown) {
        // Written out because this is a logic_error, which is not a runtime_error and would not
        // suit the helper used for the other cases.
        try {
            column(c.unit, c.scale).compute(none, models);
            ADD_FAILURE() << c.unit << " " << c.scale;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Unkown time scale in OutputDate::compute : ") + c.scale);
        }
    }
    // Hours need two digits, so "+1:00" is refused while "+01:00" would have the right form.
    EXPECT_EQ(runtimeErrorOf([&] { column("YMD", "UTC+1:00").compute(one, models); }),
              "'UTC+1:00' is not a valid UTC offset : UTC+hh:mm or UTC-hh:mm");
    // The models include a time zone here and the date is still refused. Without that model the
    // message names the model instead, as below, so the model is looked up first.
    EXPECT_EQ(runtimeErrorOf([&] { column("YMD", "LocalTime:Europe/Paris").compute(none, models); }),
              "Time zone or local calendar dates are not available");
    EXPECT_EQ(runtimeErrorOf([&] { column("JulianCalendarDate", "LocalTime:Europe/Paris").compute(one, models); }),
              "LocalTime:Europe/Paris is not supported with JulianCalendarDate");
    // Each scale asks for its own model when a date is converted: TAI - UTC for UTC, TT - TDB for
    // TDB and UT1 - TT for UT1.
    EXPECT_EQ(runtimeErrorOf([&] { column("YMD", "UTC").compute(one, AppliedModel()); }),
              "A TimeScale-TAImUTC model should be provided.");
    EXPECT_EQ(runtimeErrorOf([&] { column("JD", "TDB").compute(one, AppliedModel()); }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
    EXPECT_EQ(runtimeErrorOf([&] { column("YMDhm", "UT1").compute(one, AppliedModel()); }),
              "A TimeScale-UT1mTT model should be provided.");
    // Local time wants its model even for an empty list, unlike UTC in the last case.
    EXPECT_EQ(runtimeErrorOf([&] { column("YMD", "LocalTime:X").compute(none, AppliedModel()); }),
              "A TimeScale-TimeZone model should be provided.");
    // An empty list needs no model.
    EXPECT_TRUE(column("YMD", "UTC").compute(none, AppliedModel()).empty());
}

} // namespace
} // namespace ambrix::tablegenerator
