// The table generator end to end: request reading and its messages, observers,
// the output factory, row layout and whole tables with the calendar integers
// and with test-double outputs.
#include "tablegenerator/tablegenerator.h"

#include "../config/confighelpers.h"
#include "engine/ambrix.h"
#include "tablegenerator/generatorbase.h"
#include "tablegenerator/indexedresult.h"
#include "tablegenerator/tablegeneratorfactory.h"
#include "tablegenerator/tablememoryestimate.h"
#include "timescale/modelfamilies.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

using ambrix::test::readerOf;
using ambrix::test::runtimeErrorOf;
using Texts = std::vector<std::string>;

// Loaded into the engine itself. It lists three models and no aliases, so the names "Time" and
// "UTime" get their meaning from the layers of the request reader and not from here.
const char* const engineConfiguration = R"({"data": {}, "TimeScale-TAImUTC-SOFA": {},
    "TimeScale-GeocentricTTmTDB-SOFA": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.25}})";
// The second layer of a request reader: the engine configuration with aliases of its own.
const char* const engineDocument = R"({"data": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.25},
    "aliasModels": {"Time": ["TimeScale-TAImUTC-SOFA", "UTime"], "UTime": ["TimeScale-UT1mTT-FixedDifference"]}})";

// GoogleTest constructs a new fixture object for each TEST_F, so each of these tests works on its
// own engine with the configuration freshly loaded.
struct EngineFixture : ::testing::Test {
    Ambrix engine;
    EngineFixture() { engine.loadConfig(readerOf({engineConfiguration})); }
};

// A request with the given table and dates; every other key fixed.
std::string request(const std::string& table, const std::string& dates = R"("setDate": {"value":
    ["2000-01-01T12:00:00", "2023-12-31T12:00:00", "2024-12-31T12:00:00"], "unit": "Iso8601", "timescale": "TT"})",
                    const std::string& outputFormat = R"({"date": "YMDhms"})")
{
    // The three texts are pasted in unchanged: dates must be one or more complete JSON members
    // without a comma at either end, while outputFormat and table are whole objects. The alias
    // "Time" of this layer leads to a model named "Missing"; tables still compute because
    // engineDocument, given as the second layer, replaces that alias.
    return R"({"defaultModels": ["Time", "TimeScale-GeocentricTTmTDB-SOFA"],
               "aliasModels": {"Time": ["Missing"], "Own": ["TimeScale-TAImUTC-SOFA"]}, )" +
           dates + R"(, "outputFormat": )" + outputFormat + R"(, "table": )" + table + "}";
}

// An output appending one event column (cells "e0", "e1", ...) at the given
// row-date indexes; optionally recording the dates of events.
class EventDouble : public OutputBase {
public:
    // The lists given to OutputBase have one element each because this double fills a single
    // column.
    EventDouble(DateIndexes indexes, bool records)
        : OutputBase({"String"}, {"%s"}, {"Event"}), indexes_(std::move(indexes)), records_(records)
    {
        typeName_ = "EventDouble";
    }
    // Cell j is labelled by its position in indexes_, and its date is the row date at indexes_[j],
    // clamped to the last one. With three dates, indexes {0, 0, 2} give e0 and e1 on the first
    // date and e2 on the third. The clamp affects only the recorded date; the index goes to the
    // result as it is. At least one date is needed to look up an event.
    void vcompute(Ambrix&, const VectorDates& dates, const BoundDates&, const AppliedModel&,
                  VectorResultComputation& result) const override
    {
        std::vector<ResultCell> cells;
        VectorDates events;
        for (std::size_t j = 0; j < indexes_.size(); ++j) {
            cells.emplace_back("e" + std::to_string(j));
            events.push_back(dates.at(std::min<std::size_t>(indexes_[j], dates.size() - 1)));
        }
        // Later outputs that ask for the dates of events are computed on this list. A table takes
        // it from one output only: a second recorder in the same table is refused.
        if (records_)
            result.setDateOfEvents(events);
        // Cells and indexes run in parallel, one index per cell; the row layout uses the index to
        // find the date whose rows receive the cell.
        result.emplaceBackString(cells, indexes_);
    }

private:
    // The position of the row date for each event, in cell order; repeated values put several
    // events on one date.
    DateIndexes indexes_;
    // Whether the dates of the events are also published to the outputs that follow.
    bool records_;
};

// One number per date it is given: the Julian day.
class PlainDouble : public OutputBase {
public:
    // With onEvents set, the double is computed on the recorded dates of events when an earlier
    // output has published them, and on the dates of the table when none has yet.
    explicit PlainDouble(bool onEvents) : OutputBase({"Scalar"}, {"%5.1fN"}, {"Plain"})
    {
        typeName_ = "PlainDouble";
        onDatesOfEvents_ = onEvents;
    }
    // Gives one cell per date received and passes no indexes, so the number of cells shows which
    // list of dates the generator handed over.
    void vcompute(Ambrix&, const VectorDates& dates, const BoundDates&, const AppliedModel&,
                  VectorResultComputation& result) const override
    {
        std::vector<ResultCell> cells;
        for (const auto& date : dates)
            cells.emplace_back(static_cast<double>(date));
        result.emplaceBackScalar<double>(cells);
    }
};

// Turns a cell into text by the position of its alternative in the ResultCell variant, so
// reordering those alternatives breaks this switch. An empty cell prints "-". Dates all print the
// same word, which keeps their values out of the row comparisons, and an alternative not handled
// here shows up as "?" in a failing comparison.
std::string cellText(const ResultCell& cell)
{
    switch (cell.index()) {
    case 0: return "-";
    case 1: return std::to_string(std::get<int>(cell));
    case 2: return "date";
    case 6: {
        // The default stream precision keeps six significant digits: 2451545 prints as 2.45154e+06
        // and 2451546 as 2.45155e+06. Tests that need the exact day read the cell itself.
        std::ostringstream s;
        s << std::get<double>(cell);
        return s.str();
    }
    case 7: return std::to_string(std::get<long>(cell));
    case 8: return std::get<std::string>(cell);
    default: return "?";
    }
}

// Rows as texts "a|b|c".
Texts rowsOf(const TableGenerator::Result& result)
{
    Texts rows;
    // The first column sets the number of rows; a shorter column further on makes at() throw
    // instead of yielding a partial row.
    const std::size_t n = result.columns.empty() ? 0 : result.columns.front().size();
    for (std::size_t r = 0; r < n; ++r) {
        std::string row;
        for (std::size_t k = 0; k < result.columns.size(); ++k)
            row += (k ? "|" : "") + cellText(result.columns[k].at(r));
        rows.push_back(row);
    }
    return rows;
}

// Reads a request without computing anything, through the same two layers that the whole-table
// tests use, so reading errors can be checked without an engine.
ConfigTableGenerator decoded(const std::string& document)
{
    ConfigReader reader = readerOf({document.c_str(), engineDocument});
    ConfigTableGenerator table;
    reader >> table;
    return table;
}

TEST_F(EngineFixture, CalendarIntegersInOneTable)
{
    // The request comes first and the engine document second; where both define an alias, the
    // second one decides, as the model names checked below show.
    ConfigReader reader = readerOf(
        {request(R"({"content": [{"output": [{"type": "DayOfWeek"}, {"type": "DayOfYear", "timescale": "UTC"},
                                             {"type": "JulianDayInteger"}]}]})")
             .c_str(),
         engineDocument});
    std::ostringstream diagnostics;
    const TableGenerator::Result result = TableGenerator::compute(engine, reader, diagnostics);
    EXPECT_TRUE(result.hasDateColumn);
    // 2000-01-01 Saturday, 2023-12-31 Sunday (365th day), 2024-12-31 Tuesday (366th).
    EXPECT_EQ(rowsOf(result), (Texts{"date|5|1|2451545", "date|6|365|2460310", "date|1|366|2460676"}));
    // Column 0 is the date column, so the entries for the outputs start at index 1 in each of
    // these lists.
    EXPECT_EQ(result.types, (Texts{"YMDhms", "DayOfWeek", "DayOfYear", "JulianDayInteger"}));
    // Only DayOfYear names a time scale of its own; the outputs without the key report TT, the
    // scale of the requested dates.
    EXPECT_EQ(result.timeScales, (Texts{"TT", "TT", "UTC", "TT"}));
    EXPECT_EQ(result.names, (Texts{"Date", "DayOfWeek", "DayOfYear", "JulianDayInteger"}));
    EXPECT_EQ(result.units, (Texts{"YMDhms", "DayOfWeek", "DayOfYear", "JD"}));
    EXPECT_EQ(result.formats, (std::vector<Texts>{{"%4dY %2dM %2dD %2dh %2dm %5.2fs "}, {" %1dN"}, {" %3dN"}, {" %8dN"}}));
    EXPECT_EQ(result.roundValues, (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(result.rowsPerDate, (std::vector<std::uint64_t>{1, 1, 1}));
    // Index 3 is the JulianDayInteger column. Its marker for an invalid value is the largest
    // 32-bit signed integer, held in a long.
    EXPECT_EQ(std::get<long>(result.invalidCells[3]), 2147483647L);
    // "Time" is redefined by the engine layer; "UTime" comes from it alone.
    EXPECT_EQ(result.modelNames,
              (Texts{"TimeScale-TAImUTC-SOFA", "TimeScale-UT1mTT-FixedDifference", "TimeScale-GeocentricTTmTDB-SOFA"}));
    // The request names only "Time"; this model is reached through "Time", then "UTime", so
    // finding it shows that aliases are followed through more than one step.
    EXPECT_TRUE(result.appliedModel.find<UT1mTTModel>());
    // Each output writes one line followed by a blank one, and the table adds a last newline. The
    // date column writes nothing.
    EXPECT_EQ(diagnostics.str(), "    processing the output 'DayOfWeek' ...\n\n    processing the output 'DayOfYear' ...\n\n"
                                 "    processing the output 'JulianDayInteger' ...\n\n\n");

    // Without stream, and without date column.
    ConfigReader again = readerOf(
        {request(R"({"content": [{"output": [{"type": "DayOfYear"}]}]})", R"("startDate": {"value":
            "2023-12-31T23:59:30", "unit": "Iso8601", "timescale": "UTC"}, "step": {"value": 1, "unit": "Day"},
            "countStep": 2)", R"({"date": "JD", "formatDate": ""})")
             .c_str(),
         engineDocument});
    // The overload without a stream gives the same kind of result. An empty formatDate removes the
    // date column, and the rows per date stay empty with it. TT is 69.184 s ahead of UTC on this
    // date, so the first instant is 00:00:39.184 TT on 1 January, day 1, and the next day gives 2.
    const TableGenerator::Result plain = TableGenerator::compute(engine, again);
    EXPECT_FALSE(plain.hasDateColumn);
    EXPECT_TRUE(plain.rowsPerDate.empty());
    // 23:59:30 UTC is already 1 January 2024 in TT.
    EXPECT_EQ(rowsOf(plain), (Texts{"1", "2"}));
    EXPECT_EQ(plain.types, (Texts{"DayOfYear"}));
}

TEST_F(EngineFixture, RefusalsOfWholeTables)
{
    // The dates or the content differ from case to case. The first lies 3 min 30 s after noon, 210
    // s, but the difference comes from Julian days held in doubles and falls just short, hence
    // 209.99. The third quotes the section with the default format and unit filled in, although
    // the request gives neither.
    const struct {
        std::string document;
        std::string message;
    } cases[] = {
        {request(R"({"content": [{"output": [{"type": "JulianDayInteger"}]}]})",
                 R"("setDate": {"value": ["2000-01-01T12:03:30"], "unit": "Iso8601", "timescale": "TT"})"),
         "'type' :'JulianDayInteger' should be called at time 12h - Difference to 12h :209.99"},
        {request(R"({"content": []})", R"("setDate": {"value": [], "unit": "Iso8601", "timescale": "TT"})"),
         "The set of dates should have least one element"},
        {request(R"({"id": [399], "content": [{"output": [{"type": "DayOfWeek"}]}]})"),
         "In the section\n{\n  \"output\" : \n  [\n    {\n      \"format\" : \n      [\n        \" %1dN\"\n      ],\n"
         "      \"type\" : \"DayOfWeek\",\n      \"unit\" : \n      [\n        \"DayOfWeek\"\n      ]\n    }\n  ]\n}\n\n"
         "'frame' and 'observer' are missing. 'id' is present\n"},
        {request(R"({"starid": ["HIP-32349"], "content": [{"frame": "BCRF", "observer": 399,
                     "output": [{"type": "DayOfWeek"}]}]})"),
         "type 'DayOfWeek' should be not have a star as target"},
    };
    for (const auto& c : cases) {
        ConfigReader reader = readerOf({c.document.c_str(), engineDocument});
        const std::string message = runtimeErrorOf([&] { TableGenerator::compute(engine, reader); });
        // Only the beginning is compared, so a message may go on after the expected text. That is
        // needed for values such as 209.99, whose further digits are not spelled out.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.document;
    }
    // A body target is ignored by the calendar integers.
    ConfigReader reader = readerOf({request(R"({"id": [399, 10], "content": [{"frame": "GCRF", "observer": 301,
        "output": [{"type": "DayOfWeek"}]}]})").c_str(), engineDocument});
    // Two bodies are requested, yet the table has two columns, the date and a single DayOfWeek,
    // and not one column for each body.
    EXPECT_EQ(TableGenerator::compute(engine, reader).columns.size(), 2u);
}

TEST_F(EngineFixture, TablesTheMachineCannotHoldAreRefusedBeforeComputing)
{
    // 60 calendar-integer outputs on 10^7 minutes: refused from the count, at
    // once, where the machine's memory is below the estimate.
    std::string outputs;
    // The separator goes before each element except the first, which keeps the array valid JSON
    // without a trailing comma.
    for (int k = 0; k < 60; ++k)
        outputs += std::string(k ? ", " : "") + R"({"type": "DayOfWeek"})";
    const std::string document = request(R"({"content": [{"output": [)" + outputs + "]}]}",
                                         R"("startDate": {"value": "2000-01-01T00:00:00", "unit": "Iso8601",
        "timescale": "TT"}, "step": {"value": 1, "unit": "Minute"}, "countStep": 10000000)");
    const ConfigTableGenerator decodedRequest = decoded(document);
    // The 60 outputs and the date column make 61 columns.
    EXPECT_EQ(TableMemoryEstimate::resultColumns(decodedRequest), 61u);
    EXPECT_EQ(TableMemoryEstimate::announcedRows(decodedRequest.configDate), 10000000u);
    const std::uint64_t bytes = TableMemoryEstimate::tableBytes(10000000, 61);
    // The estimate is linear in the rows: each row counts one ResultCell, an estimated cell for
    // each of the 61 columns, and two Julian days. The unsigned long long factor makes the product
    // 64 bits wide.
    EXPECT_EQ(bytes, 10000000ull * (sizeof(ResultCell) + 61 * TableMemoryEstimate::estimatedCellBytes +
                                    2 * sizeof(JulianDay<double, TT>)));
    const std::uint64_t machine = TableMemoryEstimate::machineBytes();
    // The whole table is attempted only where a refusal is certain. Without this condition a
    // machine with more memory would really start on 600 million cells, and one that reports 0,
    // meaning unknown, has no limit to exceed.
    if (machine != 0 && machine < bytes) {
        ConfigReader reader = readerOf({document.c_str(), engineDocument});
        const std::string message = runtimeErrorOf([&] { TableGenerator::compute(engine, reader); });
        // rfind with position 0 finds the text only at the very beginning, so this is a prefix
        // check. What follows the prefix is the memory of the machine, which differs from one to
        // the next.
        EXPECT_EQ(message.rfind("The table of 10000000 rows would need about " +
                                    std::to_string(bytes / (1024 * 1024)) + " MB of memory, more than the ",
                                0),
                  0u)
            << message;
    }

    // The message and the limit; no limit when the machine's memory is unknown.
    EXPECT_EQ(runtimeErrorOf([] { TableMemoryEstimate::check(1000000, 4, 100u * 1024 * 1024); }),
              "The table of 1000000 rows would need about " +
                  std::to_string(TableMemoryEstimate::tableBytes(1000000, 4) / (1024 * 1024)) +
                  " MB of memory, more than the 100 MB of this machine");
    // The limit is inclusive: a table whose estimate equals the memory exactly is accepted.
    EXPECT_NO_THROW(TableMemoryEstimate::check(1000000, 4, TableMemoryEstimate::tableBytes(1000000, 4)));
    // A limit of 0 stands for unknown memory, so even 10^9 rows of 400 columns pass.
    EXPECT_NO_THROW(TableMemoryEstimate::check(1000000000, 400, 0));

    // A range to an end date announces nothing (its list is checked once made),
    // nor does a count the date sequences refuse themselves.
    EXPECT_FALSE(TableMemoryEstimate::announcedRows(decoded(request(R"({"content": []})",
        R"("startDate": {"value": "2000-01-01T00:00:00", "unit": "Iso8601", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"}, "endDate": {"value": "2000-02-01T00:00:00", "unit": "Iso8601",
        "timescale": "TT"})")).configDate));
    // Ten million steps were announced above, but twenty million are not: the date sequence
    // refuses that count itself, and its own message should reach the user first.
    EXPECT_FALSE(TableMemoryEstimate::announcedRows(decoded(request(R"({"content": []})",
        R"("startDate": {"value": "2000-01-01T00:00:00", "unit": "Iso8601", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"}, "countStep": 20000000)")).configDate));
    // A list of dates announces its length, here the three default dates of request().
    EXPECT_EQ(TableMemoryEstimate::announcedRows(decoded(request(R"({"content": []})")).configDate), 3u);
}

TEST(RequestReading, MessagesCarryTheirContext)
{
    const std::string table = R"({"content": [{"output": [{"type": "DayOfWeek"}]}]})";
    // Each level of the document adds its name as the error passes outwards, so the innermost key
    // comes first and "table" last.
    const std::string suffix = "-> in array: output-> in array: content-> in array: table";
    // These cases fail while the request is read, so no engine takes part. An observer written as
    // the text "399" is not taken for a body number, which is why its message complains about a
    // longitude. A start date with a step but neither a count nor an end is reported as missing
    // its end date, without a suffix because those keys sit at the top level.
    const struct {
        std::string document;
        std::string message;
    } cases[] = {
        {request(R"({"content": [{"output": [{"type": "posazel"}]}]})"),
         "Unknown type :'posazel'. Possible values are :[ 'TimeTransformation', 'TimeDifference', "
         "'DirectionOfElongation'"},
        {request(R"({"content": [{"output": [{"type": "ListingSSBodiesOccultation"}]}]})"),
         "ConfigReader::get(): missing key 'occulting'" + suffix},
        {request(R"({"content": [{"output": ["DayOfWeek"]}]})"),
         "invalid type in the Json (should be: json object)\n key = output, value = \"DayOfWeek\"\n-> in array: "
         "content-> in array: table"},
        {request(R"({"content": [{"output": [{"type": "DayOfWeek", "unit": ["A", "B"]}]}]})"),
         "For output: DayOfWeek, unit must be an array of 1 elements" + suffix},
        {request(R"({"content": [{"frame": "BCRF", "output": []}]})"),
         " key 'observer' is missing-> in array: content-> in array: table"},
        {request(R"({"content": [{"frame": "BCRF", "observer": "399", "output": []}]})"),
         " key 'longitude' is missing in 'observer' -> in array: content-> in array: table"},
        {request(R"({"content": [{"frame": "BCRF", "observer": {"body": 399, "longitude": "1", "latitude": "2",
                     "altitude": "0"}, "output": []}]})"),
         "ConfigReader::get(): missing key 'celestiodeticFrame'-> in array: observer-> in array: content-> in array: "
         "table"},
        {request(R"({"id": [399], "starid": ["HIP-1"], "content": []})"),
         "Only one of 'id' or 'starid' could be specified (not both)-> in array: table"},
        {request(R"({"id": [], "content": []})"), "The list 'id' of the table is empty-> in array: table"},
        {request(R"({"starid": [], "content": []})"), "The list 'starid' of the table is empty-> in array: table"},
        {request(table, R"("setDate": {"value": ["x"], "unit": "JD"})"),
         "ConfigReader::get(): missing key 'timescale'-> in array: setDate"},
        {request(table, R"("startDate": {"value": "1", "unit": "JD", "timescale": "TT"}, "step": {"value": 1,
                     "unit": "Day"})"),
         "ConfigReader::get(): missing key 'endDate'"},
        {request(table, R"("setDate": {"value": ["x"], "unit": "JD", "timescale": "TT"})", R"({"formatDate": ""})"),
         "ConfigReader::get(): missing key 'date'-> in array: outputFormat"},
    };
    for (const auto& c : cases) {
        const std::string message = runtimeErrorOf([&] { decoded(c.document); });
        // A prefix comparison again: the unknown-type case spells out only the first three of the
        // names.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.document;
    }
    // The unknown-type message lists the 81 names in registration order.
    const std::string unknown = runtimeErrorOf([] { TableGeneratorFactory().create(""); });
    // The two ends of the list are pinned by length, 54 characters from the front and 57 from the
    // back. A name registered first or last changes these texts; one registered in between changes
    // only the count below.
    EXPECT_EQ(unknown.substr(0, 54), "Unknown type :''. Possible values are :[ 'TimeTransfor");
    EXPECT_EQ(unknown.substr(unknown.size() - 57), "'SolarSynodicRotationCarrington', 'VisibilityPhenomena' ]");
    EXPECT_EQ(TableGeneratorFactory().getNames().size(), 81u);
    // A single layer without "aliasModels" is refused; in the other tests here both layers carry
    // the key.
    EXPECT_EQ(runtimeErrorOf([] {
                  ConfigReader missing = readerOf({R"({"defaultModels": [], "setDate": {}})"});
                  ConfigTableGenerator t;
                  missing >> t;
              }),
              "getConfigReader(): missing key 'aliasModels'");
}

TEST(RequestReading, EveryNamedOutputIsCreated)
{
    // The expectations in the loop are not fatal, so one failing name is reported and the
    // remaining ones are still tried. Both objects of the last comparison are alive at the same
    // time, so different addresses prove that the factory does not hand out one shared object.
    const TableGeneratorFactory factory;
    for (const std::string& name : factory.getNames())
        EXPECT_NO_THROW(EXPECT_TRUE(factory.create(name) != nullptr)) << name;
    // Two entries of one type are independent objects.
    EXPECT_NE(factory.create("DayOfWeek"), factory.create("DayOfWeek"));
}

TEST(RequestReading, WrittenRequestsReadBackEqual)
{
    // The first document holds one content entry for each way of writing an observer, and the
    // second covers a star list, a stepped range and the optional keys of the output format.
    const std::string documents[] = {
        request(R"({"id": [301], "content": [{"frame": "LocalCelestiodeticENU", "observer": {"body": 399,
            "longitude": "2.5", "latitude": "48", "altitude": "0.1", "celestiodeticFrame": "WGS84"},
            "output": [{"type": "DayOfWeek", "timescale": "UTC", "models": ["Own"]}]},
            {"frame": "GCRF", "observer": {"observatoryCode": "809", "longitude": "x"}, "output": []},
            {"frame": "BCRF", "observer": {"body": 399, "fixedGeometricPosition": [1, 2, 3], "frame": "GCRF"},
             "output": []},
            {"frame": "GCRF", "observer": 399, "output": [{"type": "JulianDayInteger", "accuracy": 2}]},
            {"frame": "GCRF", "observer": {"type": "Feature", "geometry": {"type": "Point",
             "coordinates": [2.5, 48, 100]}}, "output": []}]})"),
        request(R"({"starid": ["HIP-32349"], "content": []})",
                R"("startDate": {"value": "2451545", "unit": "JD", "timescale": "TT"}, "step": {"value": 0.5,
                   "unit": "Day", "resetEachMonth": false}, "endDate": {"value": "2451546", "unit": "JD",
                   "timescale": "TT"})",
                R"({"date": "JD", "formatDate": "%10.2fT", "skipEmptyLine": true, "roundDate": false})"),
    };
    // Each request is read, written, read again and written again, and the two written texts must
    // agree. Comparing texts covers the whole record without an equality operator for it.
    for (const std::string& document : documents) {
        const ConfigTableGenerator first = decoded(document);
        ConfigWriter writer;
        writer << first;
        std::ostringstream text;
        text << writer;
        // The written text is read back as the only layer, so it has to carry all the required
        // keys itself, the aliases among them.
        ConfigReader reader = readerOf({text.str().c_str()});
        ConfigTableGenerator second;
        reader >> second;
        ConfigWriter again;
        again << second;
        std::ostringstream textAgain;
        textAgain << again;
        EXPECT_EQ(text.str(), textAgain.str());
        EXPECT_EQ(second.table.content.size(), first.table.content.size());
    }
    const ConfigTableGenerator first = decoded(documents[0]);
    // The indexes follow the order of the content entries in the first document. Entry 1 also has
    // a longitude "x", which is no number; the observatory code decides the form and the other key
    // does no harm.
    const auto& parts = first.table.content;
    EXPECT_TRUE(parts[0].location->celestiodetic);
    EXPECT_TRUE(parts[1].location->observatoryCode);
    EXPECT_TRUE(parts[2].location->fixedGeometric);
    EXPECT_EQ(parts[3].location->body, 399);
    EXPECT_TRUE(parts[4].location->geoJsonPoint);
    // GeoJSON gives the height in metres while the record keeps kilometres, so 100 becomes 0.1.
    EXPECT_DOUBLE_EQ(parts[4].location->geoJsonPoint->height.data(), 0.1);
}

// Places that cannot exist are refused as soon as the request is read, the
// message naming the field and the value; places far above the surface (a
// spacecraft) and the extreme legal values stay accepted.
TEST(Observers, ImpossiblePlacesAreRefusedWhenTheRequestIsRead)
{
    // The three values go into the JSON as strings, so a refusal can quote them exactly as
    // written, for example "1e300".
    const auto surface = [](const char* lon, const char* lat, const char* alt) {
        return request(std::string(R"({"id": [10], "content": [{"frame": "GCRF", "observer": {"body": 399,
            "longitude": ")") + lon + R"(", "latitude": ")" + lat + R"(", "altitude": ")" + alt +
                       R"(", "celestiodeticFrame": "WGS84"}, "output": []}]})");
    };
    // Coordinates are JSON numbers in the order longitude, latitude, height in metres. The text of
    // the request is lost on parsing, so messages show the number printed anew: 2e7 appears as
    // 20000000, and -7e6 as "-7000000 m".
    const auto point = [](const char* coordinates) {
        return request(std::string(R"({"id": [10], "content": [{"frame": "GCRF", "observer": {"type": "Feature",
            "geometry": {"type": "Point", "coordinates": )") + coordinates + "}}, \"output\": []}]}");
    };
    const std::string latitude = "The latitude of the observer must lie in [-90, 90] degrees: '";
    const std::string longitude = "The longitude of the observer must not exceed 1e6 degrees in magnitude: '";
    // The bound is the polar radius of WGS84, 6378.137 km times (1 - flattening). An altitude of
    // -6356.7524 km lies just below it and is refused, while -6356.75 km lies just above and is
    // accepted.
    const std::string altitude =
        "The altitude of the observer lies below the centre of the Earth (under -6356.752314245179 km): '";
    // Starts with the quote that closes the refused value, so each message is the opening text,
    // the value and this ending.
    const std::string where = "'-> in array: content-> in array: table";
    // The accepted cases include both bounds of the latitude, the longitude limit of 1000000
    // itself and a longitude of 720, so more than a full turn is legal.
    const struct {
        std::string document;
        std::string message; // empty: accepted
    } cases[] = {
        {surface("2", "91", "0"), latitude + "91" + where},
        {surface("2", "-90.000001", "0"), latitude + "-90.000001" + where},
        {surface("2", "1e300", "0"), latitude + "1e300" + where},
        {surface("2", "-1e300", "0"), latitude + "-1e300" + where},
        {surface("1e300", "48", "0"), longitude + "1e300" + where},
        {surface("1e16", "48", "0"), longitude + "1e16" + where},
        {surface("-1000000.5", "48", "0"), longitude + "-1000000.5" + where},
        {surface("2", "48", "-1e4"), altitude + "-1e4" + where},
        {surface("2", "48", "-6356.7524"), altitude + "-6356.7524" + where},
        {point("[2e7, 45]"), longitude + "20000000" + where},
        {point("[2.5, 45, -7e6]"), altitude + "-7000000 m" + where},
        {surface("2", "90", "0"), ""},
        {surface("-180", "-90", "0"), ""},
        {surface("1000000", "48", "0"), ""},
        {surface("2", "48", "-6356.75"), ""},
        {surface("2", "48", "384400"), ""},
        {surface("2", "48", "1e12"), ""},
        {point("[720, -90, 3.6e7]"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // The complete message is compared here, not just its beginning, so the quoted value and
        // the context are both fixed.
        if (c.message.empty())
            EXPECT_NO_THROW(decoded(c.document));
        else
            EXPECT_EQ(runtimeErrorOf([&] { decoded(c.document); }), c.message);
    }
    // The same rules when a record is turned into an observer directly.
    using Celestiodetic = ConfigTableGenerator::CelestiodeticObserver;
    // No reader is involved, so no context is appended and the message ends with the closing
    // quote.
    EXPECT_EQ(runtimeErrorOf([] { GeneratorBase::getObserver("GCRF", Celestiodetic{399, "2", "91", "0", "WGS84"}); }),
              latitude + "91'");
}

TEST(Observers, FormsAndRefusals)
{
    using Celestiodetic = ConfigTableGenerator::CelestiodeticObserver;
    // Blanks around a number and a leading plus sign are accepted. Heights are in kilometres, so
    // -0.01 is ten metres below the ellipsoid.
    const Observer ground = GeneratorBase::getObserver("LocalCelestiodeticENU", Celestiodetic{399, " 2.5 ", "+48", "-0.01", "WGS84"});
    // Alternative 2 of the place variant is the celestiodetic form; an observatory code is
    // alternative 1, as the end of this test shows.
    const auto& place = std::get<2>(ground.getPlace().getPlace());
    EXPECT_EQ(std::get<double>(place.getLongitude().getValue()), 2.5);
    EXPECT_EQ(std::get<double>(place.getLatitude().getValue()), 48.0);
    EXPECT_EQ(place.getHeight(), -0.01);
    EXPECT_STREQ(place.ellipsoid.getName(), "WGS84");
    EXPECT_EQ(place.ellipsoid.equatorialRadius.data(), 6378.137);
    EXPECT_EQ(place.ellipsoid.flattening, 0.0033528106647474805);
    // Compares which alternative the frame variant holds, using a default-built frame as the
    // reference.
    EXPECT_EQ(ground.getFrame().index(), Frame(LocalCelestiodeticENU{}).index());

    // The record fields run body, longitude, latitude, altitude, ellipsoid name. The whole text
    // has to be a finite number, so a trailing "abc", a decimal comma, an empty text, "nan" and
    // the overflowing 1e999 are all refused. The ellipsoid name is case-sensitive. The last record
    // has both an unknown frame and a bad longitude, and its null message selects the prefix check
    // below.
    const struct {
        Celestiodetic record;
        const char* frame;
        const char* message;
    } cases[] = {
        {{399, "2.5abc", "48", "0", "WGS84"}, "GCRF", "The value of 'longitude' of the observer is not a finite number: '2.5abc'"},
        {{399, "2", "48,5", "0", "WGS84"}, "GCRF", "The value of 'latitude' of the observer is not a finite number: '48,5'"},
        {{399, "2", "48", "", "WGS84"}, "GCRF", "The value of 'altitude' of the observer is not a finite number: ''"},
        {{399, "2", "48", "1e999", "WGS84"}, "GCRF", "The value of 'altitude' of the observer is not a finite number: '1e999'"},
        {{399, "nan", "48", "0", "WGS84"}, "GCRF", "The value of 'longitude' of the observer is not a finite number: 'nan'"},
        {{301, "2", "48", "0", "WGS84"}, "GCRF", "observer::body should be 399"},
        {{399, "2", "48", "0", "wgs84"}, "GCRF", "celestiodeticFrame should be 'WGS84'"},
        {{399, "x", "48", "0", "WGS84"}, "Local", nullptr},
    };
    for (const auto& c : cases) {
        const std::string message = runtimeErrorOf([&] { GeneratorBase::getObserver(c.frame, c.record); });
        if (c.message)
            EXPECT_EQ(message, c.message);
        else // the frame is resolved first
            EXPECT_EQ(message.rfind("In FrameManager::getFrameFromName : Unknown frame 'Local'", 0), 0u);
    }

    ConfigReader fixed = readerOf({R"({"frame": "GCRF", "observer": {"body": 301, "fixedGeometricPosition": [1, 2, 3],
        "frame": "BCRF"}})"});
    // A fixed position is accepted on body 301, whereas the celestiodetic form insists on 399. The
    // "frame" inside the observer is a separate key from the one beside it.
    const Observer vector = GeneratorBase::getObserver(fixed);
    EXPECT_TRUE(vector.getPlace().isPosFixedGeometric());
    EXPECT_EQ(vector.getPlace().getNaifIdBody(), 301);
    ConfigReader point = readerOf({R"({"frame": "GCRF", "observer": {"type": "Feature", "geometry":
        {"type": "Point", "coordinates": [-70.5, -30.25]}}})"});
    const Observer pointObserver = GeneratorBase::getObserver(point);
    const auto& geo = std::get<2>(pointObserver.getPlace().getPlace());
    EXPECT_EQ(std::get<double>(geo.getLongitude().getValue()), -70.5);
    // The point has only two coordinates, and the missing height counts as zero.
    EXPECT_EQ(geo.getHeight(), 0.0);
    ConfigReader code = readerOf({R"({"frame": "GCRF", "observer": {"observatoryCode": "809"}})"});
    EXPECT_EQ(GeneratorBase::getObserver(code).getPlace().index(), 1u);
}

TEST(RowLayout, ExampleAndEdgeCases)
{
    // Builds a table directly from columns, without engine or request. Each column gets one format
    // because an empty format list marks a column as hidden.
    const auto table = [](std::vector<ResultComputation> columns, bool dateColumn) {
        IndexedResult t;
        t.result.hasDateColumn = dateColumn;
        for (ResultComputation& c : columns) {
            t.result.formats.push_back({"%s"});
            t.computation.columns.push_back(std::move(c));
        }
        return t;
    };
    // A column without date indexes: its cell k belongs to date k.
    const auto plain = [](std::vector<std::string> cells) {
        ResultComputation c;
        for (auto& s : cells)
            c.cells.emplace_back(s);
        return c;
    };
    // A column whose cells are placed by indexes, one index per cell; several cells may share a
    // date.
    const auto events = [](std::vector<std::string> cells, DateIndexes indexes) {
        ResultComputation c;
        for (auto& s : cells)
            c.cells.emplace_back(s);
        c.dateIndexes = std::move(indexes);
        return c;
    };
    const auto dates = plain({"d0", "d1", "d2"});

    IndexedResult example = table({dates, events({"e1", "e2", "e3"}, {0, 0, 2}), plain({"p0", "p1", "p2"})}, true);
    // The indexes {0, 0, 2} give 2, 0 and 1 events. With empty lines kept, a date without events
    // still takes one row, hence 2, 1, 1.
    EXPECT_EQ(example.countPerTime(false, 3), (std::vector<std::uint64_t>{2, 1, 1}));
    // The sums give the first row of each date: 0, then 0 + 2 = 2, then 2 + 1 = 3. The last count
    // is not added, since no date follows.
    EXPECT_EQ(example.accumPerTime({2, 1, 1}), (std::vector<std::uint64_t>{0, 2, 3}));
    example.scatter(false, 3);
    // The date is repeated on each row of its group, while another plain column fills only the
    // first row and leaves "-" on the rest.
    EXPECT_EQ(rowsOf(example.result), (Texts{"d0|e1|p0", "d0|e2|-", "d1|-|p1", "d2|e3|p2"}));
    EXPECT_EQ(example.result.rowsPerDate, (std::vector<std::uint64_t>{2, 1, 1}));

    IndexedResult skipping = table({dates, events({"e1", "e2", "e3"}, {0, 0, 2})}, true);
    // Skipping drops the second date because it has no event; the rows per date then have entries
    // only for the dates that remain.
    skipping.scatter(true, 3);
    EXPECT_EQ(rowsOf(skipping.result), (Texts{"d0|e1", "d0|e2", "d2|e3"}));
    EXPECT_EQ(skipping.result.rowsPerDate, (std::vector<std::uint64_t>{2, 1}));

    IndexedResult kept = table({dates, events({"e1"}, {2})}, true);
    kept.scatter(false, 3);
    EXPECT_EQ(rowsOf(kept.result), (Texts{"d0|-", "d1|-", "d2|e1"}));

    // Two event columns (3 and 1 events on one date); a hidden column widens but prints nothing.
    IndexedResult wide = table({dates, events({"a", "b", "c"}, {1, 1, 1}), events({"x"}, {1})}, true);
    // Clearing the format hides the column of "x", which therefore shows "-". The date takes
    // max(3, 1) = 3 rows and not the sum, because event columns share rows.
    wide.result.formats[2].clear();
    wide.scatter(true, 3);
    EXPECT_EQ(rowsOf(wide.result), (Texts{"d1|a|-", "d1|b|-", "d1|c|-"}));

    // An event outside the table is dropped; other bad indexes fail.
    const std::uint64_t outside = std::numeric_limits<std::uint64_t>::max();
    IndexedResult dropped = table({dates, events({"early", "e"}, {outside, 0})}, true);
    dropped.scatter(true, 3);
    EXPECT_EQ(rowsOf(dropped.result), (Texts{"d0|e"}));
    IndexedResult beyond = table({dates, events({"e"}, {3})}, true);
    EXPECT_THROW(beyond.scatter(false, 3), std::out_of_range);
    // Four plain cells do not fit three dates, and the fourth is refused rather than lost.
    IndexedResult tooMany = table({dates, plain({"a", "b", "c", "d"})}, true);
    EXPECT_THROW(tooMany.scatter(false, 3), std::out_of_range);

    // Without date column.
    IndexedResult same = table({events({"a", "b"}, {0, 1}), events({"x", "y"}, {0, 1})}, false);
    // Without dates nothing shows which row an event belongs to, so columns pass unchanged, and
    // only if their indexes agree. Equal lengths are not enough: {0, 1} against {0, 2} is refused
    // below.
    same.safeMove();
    EXPECT_EQ(rowsOf(same.result), (Texts{"a|x", "b|y"}));
    IndexedResult differ = table({events({"a", "b"}, {0, 1}), events({"x", "y"}, {0, 2})}, false);
    EXPECT_EQ(runtimeErrorOf([&] { differ.safeMove(); }), "Number and times of phenomena are not the same for all outputs");
    IndexedResult plainFirst = table({plain({"a"}), events({"x"}, {0})}, false);
    // The first column supplies the indexes for the comparison; a plain column has none, so
    // reading its empty optional throws.
    EXPECT_THROW(plainFirst.safeMove(), std::bad_optional_access);
}

TEST_F(EngineFixture, EventsAndValuesOnTheDatesOfEvents)
{
    // The doubles have no name in the factory, so the request is decoded with an empty output list
    // and they are inserted afterwards. The list has one content entry, which outputs() relies on.
    ConfigTableGenerator base = decoded(request(R"({"content": [{"output": []}]})", R"("setDate": {"value":
        ["2451545", "2451546", "2451547"], "unit": "JD", "timescale": "TT"})", R"({"date": "JD"})"));
    const auto outputs = [&base](std::vector<std::shared_ptr<OutputBase>> list) {
        // Works on a copy, so each table starts from the unchanged base.
        ConfigTableGenerator copy = base;
        copy.table.content.front().outputs = std::move(list);
        return copy;
    };
    std::ostringstream diagnostics;
    // Values on the dates of events follow the rows of those events.
    const auto onEvents = TableGenerator::compute(
        engine,
        outputs({std::make_shared<PlainDouble>(true), std::make_shared<EventDouble>(DateIndexes{0, 0, 2}, true),
                 std::make_shared<PlainDouble>(true)}),
        diagnostics);
    // The first PlainDouble runs before any events are recorded: it gets the three table dates and
    // fills the first row of each. The last one runs after the recording and gets the dates of the
    // three events, so its cells sit beside e0, e1 and e2 and the second date stays empty.
    EXPECT_EQ(rowsOf(onEvents),
              (Texts{"date|2.45154e+06|e0|2.45154e+06", "date|-|e1|2.45154e+06", "date|2.45155e+06|-|-",
                     "date|2.45155e+06|e2|2.45155e+06"}));
    // Six printed digits do not separate 2451546 from 2451547, so the first and last rows are
    // checked exactly.
    EXPECT_EQ(std::get<double>(onEvents.columns[3][0]), 2451545.0);
    EXPECT_EQ(std::get<double>(onEvents.columns[3][3]), 2451547.0);

    // Without date column the columns pass side by side.
    ConfigTableGenerator noDate = outputs({std::make_shared<EventDouble>(DateIndexes{0, 1, 1, 2, 2}, true),
                                           std::make_shared<PlainDouble>(true)});
    noDate.outputFormat.formatDate = "";
    const auto side = TableGenerator::compute(engine, noDate, diagnostics);
    // Five events give five rows, although the table has only three dates.
    EXPECT_EQ(rowsOf(side).size(), 5u);
    EXPECT_EQ(runtimeErrorOf([&] {
                  TableGenerator::compute(engine,
                                          outputs({std::make_shared<EventDouble>(DateIndexes{0}, true),
                                                   std::make_shared<EventDouble>(DateIndexes{1}, true)}),
                                          diagnostics);
              }),
              "Date of events are already produced by another content");
}

} // namespace
} // namespace ambrix::tablegenerator
