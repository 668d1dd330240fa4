// The output base: common keys, default formats, lists handed out, accuracy,
// date-list search and the base refusals; result columns and their samples.
#include "tablegenerator/outputbase.h"

#include "../config/confighelpers.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

using ambrix::test::readerOf;
using ambrix::test::runtimeErrorOf;
using Texts = std::vector<std::string>;

// An output with three default units and its own formats.
OutputBase threeValues()
{
    // The three lists are units, formats and names, matched by position. Each format is different
    // and belongs to its own column, so a test can see whether a column kept its own format or
    // took another one.
    return OutputBase({"Deg360", "Deg180", "Km"}, {"%9.4fN", "%+8.4fN", "%12.3fN"}, {"Lon", "Lat", "Dist"});
}

// Takes the output by value, so the document is loaded into a copy and the caller's object keeps
// its state. An exception from loadConfig passes straight through, which the refusal tests rely
// on.
OutputBase loaded(OutputBase output, const char* document)
{
    ConfigReader reader = readerOf({document});
    output.loadConfig(reader);
    return output;
}

// A new unit replaces the column's format only if the value would be printed in another shape.
// Going from Deg360 to Deg or from Km to AU still prints one decimal number, so "%9.4fN" and
// "%12.3fN" stay; DMS360 prints three fields and takes its own format. Formats given in the
// document win over both, even an empty one.
TEST(OutputBase, UnitsChooseTheirDefaultFormatOnlyWhenThePrintedFormChanges)
{
    const struct {
        const char* document;
        Texts units;
        Texts formats;
    } cases[] = {
        {R"({"type": "T"})", {"Deg360", "Deg180", "Km"}, {"%9.4fN", "%+8.4fN", "%12.3fN"}},
        {R"({"type": "T", "unit": ["DMS360", "Deg180", "Km"]})", {"DMS360", "Deg180", "Km"},
         {"%3dd %2dm %5.2fs ", "%+8.4fN", "%12.3fN"}},
        {R"({"type": "T", "unit": ["Deg", "Deg180", "AU"]})", {"Deg", "Deg180", "AU"},
         {"%9.4fN", "%+8.4fN", "%12.3fN"}},
        {R"({"type": "T", "unit": ["HMS", "DM180", "Km"], "format": ["a%dN", "b%dN", ""]})", {"HMS", "DM180", "Km"},
         {"a%dN", "b%dN", ""}},
    };
    for (const auto& c : cases) {
        const OutputBase output = loaded(threeValues(), c.document);
        EXPECT_EQ(output.getUnits(), c.units) << c.document;
        EXPECT_EQ(output.getFormats(), c.formats) << c.document;
    }
    // Without default formats every unit takes the table's.
    const OutputBase plain = loaded(OutputBase({"Scalar", "DayOfWeek"}, {}, {"a", "b"}),
                                    R"({"type": "P", "unit": ["HM24", "JD"]})");
    // With an empty format list there is nothing to keep, so both columns take the format that
    // goes with the unit loaded from the document, not with the unit given to the constructor.
    EXPECT_EQ(plain.getFormats(), (Texts{"%2dh %5.2fm ", "%23.16fT "}));
}

TEST(OutputBase, CommonKeyRefusals)
{
    // The table is expected to hold exactly 36 entries, so adding or removing one means changing
    // this number too. Going through a string makes a failure print "table size".
    const std::string table = OutputBase::getDefaultMapFormat().size() == 36 ? "" : "table size";
    EXPECT_EQ(table, "");
    const struct {
        const char* document;
        const char* message;
    } cases[] = {
        {R"({"unit": ["Deg"]})", "ConfigReader::get(): missing key 'type'"},
        {R"({"type": "T", "unit": ["Deg", "Deg", "Km", "Km"]})", "For output: T, unit must be an array of 3 elements"},
        {R"({"type": "T", "format": []})", "For output: T, format must be an array of 3 elements"},
        {R"({"type": "T", "mapUnit": {"b": "Km"}})", nullptr},
        {R"({"type": "T", "accuracy": "1"})",
         "invalid type in the Json (should be: double)\n key = accuracy, value = \"1\"\n"},
    };
    for (const auto& c : cases) {
        if (c.message == nullptr)
            continue;
        EXPECT_EQ(runtimeErrorOf([&] { loaded(threeValues(), c.document); }), c.message) << c.document;
    }
    // The list has the right length, so the refusal comes from the third name. rfind with position
    // 0 returns 0 only when the message starts with this text, which leaves the rest of the list
    // of possible values unchecked.
    EXPECT_EQ(runtimeErrorOf([] { loaded(threeValues(), R"({"type": "T", "unit": ["Deg", "Deg", "TT"]})"); })
                  .rfind("Unknown unit 'TT'. Possible values : [ 'AU', 'Arcmin', ", 0),
              0u);

    // Unit map: every default key must stay; extra keys get a default format.
    OutputBase mapped({"Km"}, {"%5.1fN"}, {"d"});
    // The lambda captures mapped by reference and copies it at each call. Loads after the
    // assignment below therefore start from an output that already has the keys 'date' and 'size',
    // and a failed load leaves mapped as it was.
    const auto withMap = [&mapped](const char* document) {
        OutputBase copy = mapped;
        ConfigReader reader = readerOf({document});
        copy.loadConfig(reader);
        return copy;
    };
    // This load must come first: it sets the two keys that the following documents are checked
    // against.
    mapped = withMap(R"({"type": "M", "mapUnit": {"date": "JD", "size": "Km"}})");
    // The entry takes the general map format for Km, not the "%5.1fN" that the constructor gave to
    // the column with the same unit.
    EXPECT_EQ(mapped.getMapFormat().at("size"), "%23.16fN ");
    EXPECT_EQ(runtimeErrorOf([&] { withMap(R"({"type": "M", "mapUnit": {"date": "JD"}})"); }),
              "'size' is missing in the array 'mapUnit'  of 'M'");
    EXPECT_EQ(runtimeErrorOf([&] { withMap(R"({"type": "M", "mapUnit": {"date": "UTC", "size": "Km"}})"); })
                  .rfind("Unknown unit 'UTC' for the key 'date'. Possible values : [ 'AU'", 0),
              0u);
    // Keys beyond the required ones are accepted. The new key 'w' then counts as known, so it
    // passes checkValidUnitKey and appears in the list printed when 'q' is refused.
    const OutputBase extra = withMap(R"({"type": "M", "mapUnit": {"date": "JD", "size": "Km", "w": "Deg"}})");
    EXPECT_EQ(extra.getMapFormat().at("w"), "%23.16fN ");
    EXPECT_NO_THROW(extra.checkValidUnitKey("w"));
    EXPECT_EQ(runtimeErrorOf([&] { extra.checkValidUnitKey("q"); }), "missing unit for 'q' : [ 'date', 'size', 'w' ]");
}

TEST(OutputBase, SaveWritesEffectiveListsAndRequestedKeys)
{
    // Saved text is parsed again before it is compared, so the layout of the expected documents
    // below does not matter.
    const auto saved = [](const OutputBase& output) {
        ConfigWriter writer;
        output.saveConfig(writer);
        std::ostringstream text;
        text << writer;
        return test::jsonOf(text.str());
    };
    // Units and formats are written even though the document gave neither, while optional keys
    // that were not requested stay out of the result.
    EXPECT_EQ(saved(loaded(threeValues(), R"({"type": "T"})")),
              test::jsonOf(R"({"type": "T", "unit": ["Deg360", "Deg180", "Km"],
                               "format": ["%9.4fN", "%+8.4fN", "%12.3fN"]})"));
    OutputBase output = loaded(threeValues(), R"({"type": "T", "timescale": "UTC", "models": ["A"], "startHour": "3",
                                                  "accuracy": 0.5, "onDatesOfEvents": true})");
    // The time scale set after loading must not reach the saved document: it still holds the "UTC"
    // that was requested, not "TT".
    output.setTimeScale("TT");
    EXPECT_EQ(saved(output), test::jsonOf(R"({"type": "T", "unit": ["Deg360", "Deg180", "Km"],
        "format": ["%9.4fN", "%+8.4fN", "%12.3fN"], "timescale": "UTC", "models": ["A"], "startHour": "3",
        "accuracy": 0.5, "onDatesOfEvents": true})"));
    EXPECT_TRUE(output.isCalculatedOnDateOfEvents());
    // A requested accuracy is returned as it stands, here for a column whose unit is not a date.
    EXPECT_EQ(output.getAccuracy(0).data(), 0.5);
}

TEST(OutputBase, ListsHandedOut)
{
    // An empty format hides its column. The name and unit at that position become empty strings
    // instead of being removed, so positions still line up across the lists.
    OutputBase hidden = loaded(threeValues(), R"({"type": "T", "format": ["a%dN", "", "c%dN"]})");
    Texts names;
    Texts units;
    hidden.vgetName(names);
    hidden.vgetUnit(units);
    EXPECT_EQ(names, (Texts{"Lon", "", "Dist"}));
    EXPECT_EQ(units, (Texts{"Deg360", "", "Km"}));

    // Each size takes that many formats in order, and -1 takes them all. With {2, 0, 1} the groups
    // are a and b, then none, then c; {1, 1} simply leaves c out. {2, 2} asks for four formats out
    // of three and is refused.
    const struct {
        std::vector<int> sizes;
        std::vector<Texts> groups;
        bool fails;
    } cases[] = {
        {{-1}, {{"a", "b", "c"}}, false},
        {{2, 0, 1}, {{"a", "b"}, {}, {"c"}}, false},
        {{1, 1}, {{"a"}, {"b"}}, false},
        {{2, 2}, {}, true},
    };
    for (const auto& c : cases) {
        const OutputBase output({"x", "y", "z"}, {"a", "b", "c"}, {"n", "m", "o"}, c.sizes);
        std::vector<Texts> groups;
        if (c.fails) {
            EXPECT_EQ(runtimeErrorOf([&] { output.vgetFormat(groups); }), "not enough formats");
            // The first group of two could have been filled, yet the caller's list must stay empty
            // after the failure.
            EXPECT_TRUE(groups.empty());
        } else {
            output.vgetFormat(groups);
            EXPECT_EQ(groups, c.groups);
        }
    }
    // No document was loaded here, so the type quoted in the message is empty.
    const OutputBase fewNames({"x", "y"}, {"a", "b"}, {"n"});
    EXPECT_EQ(runtimeErrorOf([&] { fewNames.vgetName(names); }), "not enough name for the format in ''");
    const OutputBase fewUnits({"x"}, {"a", "b"}, {"n", "m"});
    EXPECT_EQ(runtimeErrorOf([&] { fewUnits.vgetUnit(units); }), "not enough unit for the format in ''");
}

// The accuracy is a tenth of the last printed digit of the seconds: "%5.2fs" shows 0.01 s and
// gives 0.001, while "%2.0fs" and "%2ds" show whole seconds and give 0.1. Without a seconds field
// it is 1.0. The JD row gives 1.0 as well, although its format has seconds, so the unit counts
// too.
TEST(OutputBase, AccuracyFromTheFinestPrintedSecondsField)
{
    const struct {
        const char* unit;
        const char* format;
        double seconds;
    } cases[] = {
        {"YMDhm", "%4dY %2dM %2dD %2dh %2dm ", 1.0},
        {"YMDhms", "%4dY %2dM %2dD %2dh %2dm %5.2fs ", 0.001},
        {"YMDhms", "%4dY %2dM %2dD %2dh %2dm %2.0fs ", 0.1},
        {"YMDhms", "%4dY %2dM %2dD %2dh %2dm %2ds ", 0.1},
        {"JD", "%4dY %2dM %2dD %2dh %2dm %5.2fs ", 1.0},
    };
    for (const auto& c : cases) {
        const std::string document = std::string(R"({"type": "E", "unit": [")") + c.unit + R"("], "format": [")" +
                                     c.format + R"("]})";
        const OutputBase output = loaded(OutputBase({"YMDhms"}, {"x%dN"}, {"Date"}), document.c_str());
        EXPECT_DOUBLE_EQ(output.getAccuracy(0).data(), c.seconds) << c.format;
    }
    EXPECT_THROW(threeValues().getAccuracy(3), std::out_of_range);
    // There is a format at index 0 but no unit, and that is enough to throw.
    EXPECT_THROW(OutputBase({}, {"x%dN"}, {"a"}).getAccuracy(0), std::out_of_range);
    // The record's date field carries the unit at that index, whether or not it is a date unit.
    const OutputFormatRecord record = threeValues().getDateFormat(2);
    EXPECT_EQ(record.date, "Km");
    EXPECT_EQ(record.roundDate, true);
    EXPECT_FALSE(record.formatDate || record.skipEmptyLine);
    EXPECT_THROW(threeValues().getDateFormat(3), std::out_of_range);
}

// A date gets index i when it lies after dates[i] and up to and including dates[i + 1]. The first
// date is the exception and belongs to index 0. Dates after the last one get the last index, here
// 2, and dates before the first get -1, as does an empty list.
TEST(OutputBase, IndexOfTime)
{
    const VectorDates dates{{2451545.0, 0.0}, {2451546.0, 0.0}, {2451547.0, 0.25}};
    const struct {
        JulianDay<double, TT> date;
        std::int64_t index;
    } cases[] = {
        {{2451544.0, 0.5}, -1},  // before the first row date: outside the table
        {{2451545.0, 0.0}, 0},   // at the first row date: its first row
        {{2451545.0, 0.5}, 0},
        {{2451546.0, 0.0}, 0},   // exactly at d1: filed under d0
        {{2451546.0, 0.1}, 1},
        {{2451547.0, 0.25}, 1},
        {{2451548.0, 0.0}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputBase::findIndexOfTime(dates, c.date), c.index) << c.date;
    EXPECT_EQ(OutputBase::findIndexOfTime({}, {2451545.0, 0.0}), -1);
}

// The star target is refused with its own message although the observer is the same as in the call
// before, so that check comes ahead of the general refusal. None of the refused calls may leave a
// column behind.
TEST(OutputBase, BaseRefusals)
{
    Ambrix engine;
    VectorResultComputation result;
    const OutputBase output = loaded(threeValues(), R"({"type": "T"})");
    const VectorDates dates{{2451545.0, 0.0}};
    const BoundDates bounds{dates.front(), dates.front()};
    const Observer observer(NaifIdBody(399), Frame(BCRF{}));
    EXPECT_EQ(runtimeErrorOf([&] { output.vcompute(engine, dates, bounds, AppliedModel(), result); }),
              "type 'T' should be related to an observer");
    EXPECT_EQ(runtimeErrorOf([&] {
                  output.vcomputeobs(engine, dates, bounds, Place(NaifIdBody(301)), observer, AppliedModel(), result);
              }),
              "type 'T' should be related to an observer");
    EXPECT_EQ(runtimeErrorOf([&] {
                  output.vcomputeobs(engine, dates, bounds, Place(StarId(HIPStar{32349})), observer, AppliedModel(),
                                     result);
              }),
              "type 'T' should be not have a star as target");
    EXPECT_TRUE(result.columns.empty());

    EXPECT_NO_THROW(OutputBase::checkParamsEarthObserver(observer));
    EXPECT_EQ(runtimeErrorOf([] { OutputBase::checkParamsEarthObserver(Observer(NaifIdBody(301), Frame(BCRF{}))); }),
              "The observer should be related to the Earth.");
    EXPECT_EQ(runtimeErrorOf([] {
                  OutputBase::checkParamsEarthObserver(Observer(ObservatoryCode{"809"}, Frame(LocalCelestiodeticENU{})));
              }),
              "The frame of the observer should not be 'LocalCelestiodeticENU'");
}

TEST(ResultColumns, AppendsAndSamples)
{
    VectorResultComputation result;
    std::vector<ResultCell> cells{ResultCell(1), ResultCell(2)};
    result.emplaceBack(cells, ResultCell(0), DateIndexes{0, 0}, false);
    // emplaceBack empties the caller's vector. The same variable is passed again below, so the
    // later columns have no cells and only their settings and invalid samples are of interest.
    EXPECT_TRUE(cells.empty());
    ASSERT_EQ(result.columns.size(), 1u);
    EXPECT_EQ(result.columns[0].cells.size(), 2u);
    EXPECT_EQ(*result.columns[0].dateIndexes, (DateIndexes{0, 0}));
    EXPECT_FALSE(result.columns[0].roundValues);

    result.emplaceBackString(cells, DateIndexes{});
    EXPECT_EQ(std::get<std::string>(result.columns[1].invalidCell), "...");
    EXPECT_TRUE(result.columns[1].roundValues);
    result.emplaceBackScalar<int>(cells);
    // An int has no NaN, so the largest 32-bit value marks an invalid cell. The angle sample below
    // mixes both: this value for whole and minutes, NaN for seconds.
    EXPECT_EQ(std::get<int>(result.columns[2].invalidCell), 2147483647);
    result.emplaceBackScalar<double>(cells);
    EXPECT_TRUE(std::isnan(std::get<double>(result.columns[3].invalidCell)));
    result.emplaceBackAngle(cells, Unit::eUnit::DMS360);
    const auto& dms = std::get<AngleXMSRaw>(std::get<Angle<double>>(result.columns[4].invalidCell).getValue());
    EXPECT_EQ(dms.whole, 2147483647);
    EXPECT_EQ(dms.minutes, 2147483647);
    EXPECT_TRUE(std::isnan(dms.seconds));
    result.emplaceBackElapsedTime(cells, Unit::eUnit::Second);
    EXPECT_TRUE(std::isnan(std::get<double>(std::get<ElapsedTime<double>>(result.columns[5].invalidCell).getValue())));
    // The refused unit must not add a column: six exist before this call, and the next append
    // brings the count to seven.
    EXPECT_EQ(runtimeErrorOf([&] { result.emplaceBackElapsedTime(cells, Unit::eUnit::Km); }),
              "Unit Km is not in the list HMS, HM, Day, Hour, Minute, Second");
    result.emplaceBackDiffLonLat(cells, Unit::eUnit::Deg, Unit::eUnit::Arcsec);
    EXPECT_EQ(result.columns.size(), 7u);
    // The largest unsigned value, which is also what -1 becomes when converted to this type, is
    // stored unchanged and not checked against the number of dates.
    const std::uint64_t outside = std::numeric_limits<std::uint64_t>::max();
    result.emplaceBack(cells, ResultCell(), DateIndexes{outside}, true);
    EXPECT_EQ(result.columns.back().dateIndexes->front(), outside);

    const VectorDates events{{2451545.0, 0.0}};
    result.setDateOfEvents(events);
    // Event dates can be set only once per result. Even an identical list is refused, and the
    // first one stays in place.
    EXPECT_EQ(runtimeErrorOf([&] { result.setDateOfEvents(events); }),
              "Date of events are already produced by another content");
    EXPECT_EQ(result.datesOfEvents.size(), 1u);
}

} // namespace
} // namespace ambrix::tablegenerator
