// The date records of a table request: reading from the request's layers,
// the precedence of the alternatives, messages, and writing back.
#include "tablegenerator/configtablegeneratordates.h"

#include "readerof.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix::tablegenerator {
namespace {

using Records = ConfigTableGeneratorDateRecords;

using test::readerOf;

// Taking the reader by value gives the extraction a named object to read from, so callers can pass
// the result of readerOf directly.
Records::ConfigDate readDates(ConfigReader reader)
{
    Records::ConfigDate dates;
    reader >> dates;
    return dates;
}

// Returns the message of a failed read. If nothing is thrown the placeholder text comes back,
// which matches none of the expected messages, so an unexpected success shows up as a failed
// comparison.
std::string readFailure(ConfigReader reader)
{
    try {
        readDates(reader);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

// Holds both countStep and endDate, of which a range can keep just one. It serves as the
// precedence case and as a layer that competes with a setDate.
const char* const rangeWithBoth = R"({
  "startDate": {"value": "2024-01-01T00:00:00", "unit": "Iso8601", "timescale": "UTC+01:00"},
  "step": {"value": 1.5, "unit": "Hour", "resetEachMonth": true},
  "countStep": 12,
  "endDate": {"value": "2024-02-01T00:00:00", "unit": "Iso8601", "timescale": "UTC+01:00"}
})";

TEST(ConfigDate, CountStepWinsOverEndDate)
{
    const Records::ConfigDate dates = readDates(readerOf({rangeWithBoth}));
    // Stops the test if the other alternative is held, since rangeDate below would then have no
    // range to return.
    ASSERT_FALSE(dates.isSetDate());
    const Records::RangeDate& range = dates.rangeDate();
    EXPECT_EQ(range.startDate.value, "2024-01-01T00:00:00");
    EXPECT_EQ(range.startDate.unit, "Iso8601");
    EXPECT_EQ(range.startDate.timescale, "UTC+01:00");
    EXPECT_EQ(range.step.value, 1.5);
    EXPECT_EQ(range.step.unit, "Hour");
    EXPECT_EQ(range.step.resetEachMonth, std::optional<bool>(true));
    // The end is a variant: index 0 is a number of steps, index 1 a date record. The endDate of
    // the document is dropped, not kept beside the count.
    ASSERT_EQ(range.end.index(), 0u);
    EXPECT_EQ(std::get<int>(range.end), 12);
    // For a range the time scale is that of the start date; for a set it is the set's own.
    EXPECT_EQ(dates.getTimeScale(), "UTC+01:00");
}

TEST(ConfigDate, SetDateWinsOverTheRangeKeysInAnyLayer)
{
    // setDate sits in layer 1 and a complete range in layer 0; below, the layers are swapped. Both
    // give the set, so the choice depends on the key being present and not on which layer has it.
    const Records::ConfigDate dates = readDates(readerOf(
        {rangeWithBoth, R"({"setDate": {"value": ["2451545.0", "2451544.5"], "unit": "JD", "timescale": "TDB"}})"}));
    ASSERT_TRUE(dates.isSetDate());
    // The dates stay text in the order given, although the second is the earlier one: reading
    // neither parses nor sorts them.
    EXPECT_EQ(dates.setDate().value, (std::vector<std::string>{"2451545.0", "2451544.5"}));
    EXPECT_EQ(dates.setDate().unit, "JD");
    EXPECT_EQ(dates.getTimeScale(), "TDB");
    // The list is empty, yet it still wins: a set without dates does not fall back to the range.
    const Records::ConfigDate lower = readDates(readerOf(
        {R"({"setDate": {"value": [], "unit": "JD", "timescale": "TT"}})", rangeWithBoth}));
    EXPECT_TRUE(lower.isSetDate());
}

TEST(ConfigDate, EndDateAndOptionalReset)
{
    const Records::ConfigDate dates = readDates(readerOf({R"({
      "startDate": {"value": "2451545.0", "unit": "JD", "timescale": "TT"},
      "step": {"value": 0.25, "unit": "Day"},
      "endDate": {"value": "2451546", "unit": "JD", "timescale": "TT"}})"}));
    const Records::RangeDate& range = dates.rangeDate();
    // A missing flag stays distinct from false, which lets the writer leave the key out again.
    EXPECT_FALSE(range.step.resetEachMonth.has_value());
    ASSERT_EQ(range.end.index(), 1u);
    EXPECT_EQ(std::get<Records::StartDate>(range.end).value, "2451546");
}

TEST(ConfigDate, Failures)
{
    // Without either end the message names endDate and not countStep, the key that would have
    // taken precedence.
    EXPECT_EQ(readFailure(readerOf({R"({"startDate": {"value": "1", "unit": "JD", "timescale": "TT"},
                                        "step": {"value": 1, "unit": "Day"}})"})),
              "ConfigReader::get(): missing key 'endDate'");
    EXPECT_EQ(readFailure(readerOf({R"({"step": {"value": 1, "unit": "Day"}, "countStep": 2})"})),
              "ConfigReader::get(): missing key 'startDate'");
    // A failure inside a nested record gets the record's name appended, so a missing unit can be
    // traced to step rather than to startDate.
    EXPECT_EQ(readFailure(readerOf({R"({"startDate": {"value": "1", "unit": "JD", "timescale": "TT"},
                                        "step": {"value": 1}, "countStep": 2})"})),
              "ConfigReader::get(): missing key 'unit'-> in array: step");
    // The number 1 is not accepted for true, and an optional key that is present with the wrong
    // type is an error instead of being treated as absent.
    EXPECT_EQ(readFailure(readerOf({R"({"startDate": {"value": "1", "unit": "JD", "timescale": "TT"},
                                        "step": {"value": 1, "unit": "Day", "resetEachMonth": 1}, "countStep": 2})"})),
              "invalid type in the Json (should be: bool)\n key = resetEachMonth, value = 1\n-> in array: step");
    // A set with a single date still has to be written as a list.
    EXPECT_EQ(readFailure(readerOf({R"({"setDate": {"value": "2451545", "unit": "JD", "timescale": "TT"}})"})),
              "invalid type in the Json (should be: json array)\n key = value, value = \"2451545\"\n-> in array: "
              "setDate");
}

TEST(ConfigDate, WritingAndReadingBackGiveTheSameRecords)
{
    // The three documents cover the shapes of the record: a range ended by a count, a range ended
    // by a date, and a set. The first carries both ends, but just the count is kept on reading, so
    // that is what gets written and read again.
    for (const char* document :
         {rangeWithBoth,
          R"({"startDate": {"value": "2451545.0", "unit": "JD", "timescale": "TT"},
              "step": {"value": 0.1, "unit": "Day"},
              "endDate": {"value": "2451546", "unit": "JD", "timescale": "TT"}})",
          R"({"setDate": {"value": ["2020 1 1 0 0 0", "2020 1 2 0 0 0"], "unit": "GregorianDate",
                          "timescale": "UT1"}})"}) {
        SCOPED_TRACE(document);
        const Records::ConfigDate dates = readDates(readerOf({document}));
        ConfigWriter writer;
        writer << dates;
        ConfigReader again;
        writer >> again;
        const Records::ConfigDate back = readDates(again);
        // The branch below looks at dates alone and then reads the same alternative from back, so
        // the two must agree before going on.
        ASSERT_EQ(back.index(), dates.index());
        if (dates.isSetDate()) {
            EXPECT_EQ(back.setDate().value, dates.setDate().value);
            EXPECT_EQ(back.setDate().unit, dates.setDate().unit);
            EXPECT_EQ(back.setDate().timescale, dates.setDate().timescale);
        } else {
            const auto& a = dates.rangeDate();
            const auto& b = back.rangeDate();
            EXPECT_EQ(b.startDate.value, a.startDate.value);
            EXPECT_EQ(b.startDate.timescale, a.startDate.timescale);
            // Compared exactly, without a tolerance: a step such as 0.1 is applied again and again
            // along a range, so it has to come back as the same double.
            EXPECT_EQ(b.step.value, a.step.value);
            EXPECT_EQ(b.step.unit, a.step.unit);
            EXPECT_EQ(b.step.resetEachMonth, a.step.resetEachMonth);
            EXPECT_EQ(b.end.index(), a.end.index());
        }
    }
}

TEST(ConfigDate, WriterOmitsAnAbsentResetAndWritesOneEnd)
{
    // The members are in the order step, start and end, unlike the usual order of the keys in the
    // document. The plain 3 selects the int alternative of the end.
    Records::RangeDate range{{2.0, "Day", std::nullopt}, {"2451545", "JD", "TT"}, 3};
    ConfigWriter writer;
    writer << Records::ConfigDate(range);
    std::ostringstream text;
    text << writer;
    // npos means that the key does not occur at all; a null or false in its place would be found.
    EXPECT_EQ(text.str().find("resetEachMonth"), std::string::npos);
    EXPECT_EQ(text.str().find("endDate"), std::string::npos);
    // The spaces around the colon are the writer's own layout, so this check also depends on its
    // formatting.
    EXPECT_NE(text.str().find("\"countStep\" : 3"), std::string::npos);
}

TEST(ConfigDate, SetTimeScaleReplacesTheSetsOrTheStartsText)
{
    // Changing the scale replaces the text alone; the date strings are not converted from one
    // scale to the other.
    Records::ConfigDate set(Records::SetDate{{"1"}, "JD", "TT"});
    set.setTimeScale("TDB");
    EXPECT_EQ(set.setDate().timescale, "TDB");
    // For a range the setter writes to the start date, the same place from which getTimeScale
    // reads.
    Records::ConfigDate range(
        Records::RangeDate{{1.0, "Day", std::nullopt}, {"1", "JD", "TT"}, Records::StartDate{"2", "JD", "TT"}});
    range.setTimeScale("UT1");
    EXPECT_EQ(range.getTimeScale(), "UT1");
}

} // namespace
} // namespace ambrix::tablegenerator
