// The JSON table document: the worked example byte for byte, the edge cases of
// the layouts and options, and documents of every cell kind parsed back with
// JsonCpp in strict mode, every member equal to its cell's printed text.
#include "tablegenerator/formattabletextjson.h"

#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"
#include "format/roundformatdata.h"

#include "../units/throwtext.h"
#include "config/modelbase.h"
#include "referencepackage.h"
#include "tempdir.h"
#include "timescale/taimutcmodels.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using tablegenerator::ResultCell;

// Inside this unnamed namespace the constant hides the C library's function of the same name, so a
// plain nan below is this value.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Values as strings and invalid values as "". The defaults print invalid values as null, as
// WorkedExampleNullAndWithoutOptionalLines shows, so a test that expects "" has to start from
// here.
FormatTableTextJsonOptions desktopOptions()
{
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    return options;
}

// An exception from the printer passes through to the calling test. Tests that expect one use
// writeUntilFailure, which keeps the partial text.
std::string write(const TableGenerator::Result& result, const FormatTableTextJsonOptions& options)
{
    std::ostringstream out;
    out << FormatTableTextJson(options, result);
    return out.str();
}

// The text written before the failure, the failure of type E with the text.
template <class E>
std::string writeUntilFailure(const TableGenerator::Result& result, const FormatTableTextJsonOptions& options,
                              const char* text = nullptr)
{
    // Declared outside the try block so that the text written before the throw is still there to
    // return.
    std::ostringstream out;
    try {
        out << FormatTableTextJson(options, result);
        // ADD_FAILURE marks the test as failed without leaving the function, so the caller still
        // gets the text and its own checks run too.
        ADD_FAILURE() << "nothing thrown";
    } catch (const E& e) {
        // With a null text the type alone decides. A handler for a base class also takes derived
        // ones, std::out_of_range under std::logic_error for instance, so tests that expect a
        // logic_error pass the message as well.
        if (text != nullptr) {
            EXPECT_STREQ(e.what(), text);
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << "other exception: " << e.what();
    }
    return out.str();
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test has to come first: for a text shorter than the end, the unsigned subtraction
    // would wrap round to a huge position and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The model that UTC dates need before they can be printed. UtcDatesNeedTheTaiUtcModel shows the
// exception without it.
AppliedModel leapSeconds() { return AppliedModel({Model(std::make_shared<TAImUTC_SOFA>())}); }

// The raw calendar fields let a test give a leap second such as 60.4, or NaN seconds for an
// invalid date.
ResultCell utcDate(int y, int mo, int d, int h, int mi, double s)
{
    return Date<double>(GregorianDate<UTC>(GregorianCalendarDateRaw{y, mo, d, h, mi, s}, UTC()));
}

// One cell with two components, so its column takes two formats, two names and two units. The
// azimuth is given in DMS360 and the elevation in DMS180.
ResultCell azEl(const AngleXMSRaw& az, const AngleXMSRaw& el)
{
    return Pos<double>(Pos<double>::AzEl(az, el, UnitAngle(Unit::eUnit::DMS360), UnitAngle(Unit::eUnit::DMS180)),
                       Frame(LocalCelestiodeticENU{}));
}

// The table of the worked example: a UTC date column and an azimuth with a
// hidden elevation, the second azimuth not finite.
TableGenerator::Result workedExample()
{
    TableGenerator::Result r;
    // Indexed by column first, then by row: columns[1][0] is the azimuth and elevation of the
    // first date.
    r.columns = {{utcDate(2024, 3, 1, 0, 0, 0.0), utcDate(2024, 3, 2, 0, 0, 0.0)},
                 {azEl(AngleXMSRaw(123, 45, 6.78), AngleXMSRaw(10, 0, 0.0)),
                  azEl(AngleXMSRaw(0, 0, nan), AngleXMSRaw(10, 0, 0.0))}};
    // Names and units run over the components of all columns, three here, hidden ones included.
    // Time scales, types, rounding flags and invalid cells have one entry per column, two here.
    r.names = {"Date", "PosAzEl-Azimuth", "PosAzEl-Elevation"};
    r.units = {"YMDhms", "DMS360", "DMS180"};
    r.timeScales = {"UTC", "UTC"};
    // One list per column with one format per component. The empty second format hides the
    // elevation, which then gets no name, unit or member in the document.
    r.formats = {{"%4dY %2dM %2dD %2dh %2dm %5.2fs "}, {"%3dd %2dm %5.2fs    ", ""}};
    r.types = {"YMDhms", "PosAzEl"};
    r.roundValues = {1, 1};
    r.invalidCells = {utcDate(0, 0, 0, 0, 0, nan), azEl(AngleXMSRaw(0, 0, nan), AngleXMSRaw(0, 0, nan))};
    // The row counts of the dates add up to the length of the columns: two dates with one row
    // each.
    r.rowsPerDate = {1, 1};
    r.hasDateColumn = true;
    r.appliedModel = leapSeconds();
    return r;
}

const char* const workedDocument = "{ \n"
                                   "  \"timescale\" : \"UTC\",\n"
                                   "  \"types\" : [ \"YMDhms\", \"PosAzEl\" ],\n"
                                   "  \"unit\" : [ \"YMDhms\", \"DMS360\" ],\n"
                                   "  \"name\" : [ \"Date-1\", \"PosAzEl-Azimuth-2\" ],\n"
                                   "  \"table\" : [\n"
                                   "    { \"Date-1\" : \"2024  3  1  0  0  0.00 \", \"PosAzEl-Azimuth-2\" : \"123 45  "
                                   "6.78    \"  }, \n"
                                   "    { \"Date-1\" : \"2024  3  2  0  0  0.00 \", \"PosAzEl-Azimuth-2\" : \"\"  }\n"
                                   "  ]\n"
                                   "}\n";

TEST(JsonTableDocument, WorkedExampleByteForByte)
{
    const TableGenerator::Result r = workedExample();
    EXPECT_EQ(write(r, desktopOptions()), workedDocument);
    // Neither printed text is number-like: the same document without stringify.
    FormatTableTextJsonOptions bare = desktopOptions();
    bare.setStringify(false);
    EXPECT_EQ(write(r, bare), workedDocument);

    // The stream's flags, precision and fill are as before the document.
    std::ostringstream marked;
    // Settings that differ from a new stream's defaults, so the checks below catch a printer that
    // leaves its own settings behind and also one that resets the stream to the defaults.
    marked.setf(std::ios_base::showpoint | std::ios_base::uppercase);
    marked.precision(3);
    marked.fill('*');
    const std::ios_base::fmtflags flags = marked.flags();
    marked << FormatTableTextJson(desktopOptions(), r);
    EXPECT_EQ(marked.flags(), flags);
    EXPECT_EQ(marked.precision(), 3);
    EXPECT_EQ(marked.fill(), '*');
}

TEST(JsonTableDocument, WorkedExampleNullAndWithoutOptionalLines)
{
    // Default options apart from the two switches, so the invalid azimuth is a bare null without
    // quotes instead of "".
    FormatTableTextJsonOptions options;
    options.printTimescale = false;
    options.printTypes = false;
    const std::string doc = write(workedExample(), options);
    EXPECT_EQ(doc, "{ \n"
                   "  \"unit\" : [ \"YMDhms\", \"DMS360\" ],\n"
                   "  \"name\" : [ \"Date-1\", \"PosAzEl-Azimuth-2\" ],\n"
                   "  \"table\" : [\n"
                   "    { \"Date-1\" : \"2024  3  1  0  0  0.00 \", \"PosAzEl-Azimuth-2\" : \"123 45  6.78    \"  }, \n"
                   "    { \"Date-1\" : \"2024  3  2  0  0  0.00 \", \"PosAzEl-Azimuth-2\" : null  }\n"
                   "  ]\n"
                   "}\n");
}

TEST(JsonTableDocument, RoundingFollowsTheColumnFlag)
{
    TableGenerator::Result r = workedExample();
    // With two decimals 59.996 seconds become 60.00. The column's flag is 1, so the carry runs on
    // through the minutes and 10 59 59.996 prints as 11 0 0.00.
    r.columns[1][0] = azEl(AngleXMSRaw(10, 59, 59.996), AngleXMSRaw(0, 0, 0.0));
    // The last day of 2016 ends with a leap second, so 60.4 seconds is a valid time and must stay
    // 60.40 instead of moving into the next day.
    r.columns[0][0] = utcDate(2016, 12, 31, 23, 59, 60.4);
    const std::string rounded = write(r, desktopOptions());
    EXPECT_NE(rounded.find("{ \"Date-1\" : \"2016 12 31 23 59 60.40 \", \"PosAzEl-Azimuth-2\" : \" 11  0  0.00    \"  }"),
              std::string::npos)
        << rounded;
    // Without rounding the fields keep their stored values, and just the number format shortens
    // the seconds: 59.996 prints as 60.00 beside the unchanged 10 59.
    r.roundValues = {0, 0};
    const std::string stored = write(r, desktopOptions());
    EXPECT_NE(stored.find("\"PosAzEl-Azimuth-2\" : \" 10 59 60.00    \""), std::string::npos) << stored;
}

TEST(JsonTableDocument, UtcDatesNeedTheTaiUtcModel)
{
    TableGenerator::Result r = workedExample();
    r.appliedModel = AppliedModel();
    const std::string written =
        writeUntilFailure<std::runtime_error>(r, desktopOptions(), "A TimeScale-TAImUTC model should be provided.");
    // The text stops right after the opening brace of the first row. The date is thus worked out
    // before its member name is written.
    EXPECT_TRUE(endsWith(written, "  \"table\" : [\n    { ")) << written;
}

// A small table of numbers for the edge cases.
TableGenerator::Result numbers(std::vector<ResultCell> cells, std::vector<std::string> formats,
                               std::vector<std::string> names)
{
    TableGenerator::Result r;
    // Has to run before formats is moved from below, since the count of units is taken from it.
    r.units.assign(formats.size(), "Km");
    r.columns = {std::move(cells)};
    r.names = std::move(names);
    r.timeScales = {"TT"};
    // All formats go into one inner list: they are the components of the single column, not
    // separate columns. numberColumns makes the other arrangement.
    r.formats = {std::move(formats)};
    r.types = {"Test"};
    r.roundValues = {1};
    r.invalidCells = {ResultCell(nan)};
    r.rowsPerDate = {};
    return r;
}

// One number column per format, each holding the same cells.
TableGenerator::Result numberColumns(const std::vector<ResultCell>& cells, const std::vector<std::string>& formats)
{
    TableGenerator::Result r;
    for (std::size_t c = 0; c < formats.size(); ++c) {
        r.columns.push_back(cells);
        r.formats.push_back({formats[c]});
        // Names run A, B, C and so on with the column index, and the printer adds the number,
        // giving A-1, B-2. The letters last for 26 columns.
        r.names.push_back(std::string(1, static_cast<char>('A' + c)));
        r.units.push_back("Km");
        r.timeScales.push_back("TT");
        r.types.push_back("Test");
        r.roundValues.push_back(1);
        r.invalidCells.push_back(ResultCell(nan));
    }
    return r;
}

std::string tableLines(const std::string& doc)
{
    // The marker is 14 characters long: two blanks, seven for the quoted word, three for the colon
    // with its blanks, the bracket and the line break. The result starts behind it and stops
    // before the last closing bracket line, so the text must be a complete document. An empty
    // table gives "".
    const std::size_t start = doc.find("  \"table\" : [\n") + 14;
    return doc.substr(start, doc.rfind("  ]\n") - start);
}

TEST(JsonTableDocument, EmptyTables)
{
    // A column without rows still fills the header lines, and the table's brackets close with
    // nothing between them.
    TableGenerator::Result r = numbers({}, {"%5.1fN"}, {"X"});
    EXPECT_EQ(write(r, desktopOptions()), "{ \n"
                                          "  \"timescale\" : \"TT\",\n"
                                          "  \"types\" : [ \"Test\" ],\n"
                                          "  \"unit\" : [ \"Km\" ],\n"
                                          "  \"name\" : [ \"X-1\" ],\n"
                                          "  \"table\" : [\n"
                                          "  ]\n"
                                          "}\n");
    const TableGenerator::Result none;
    FormatTableTextJsonOptions options = desktopOptions();
    // A default result has no time scale to read, so the timescale line throws after the opening
    // brace is out. With that line switched off below, the same result gives a complete document
    // with empty lists.
    EXPECT_EQ(writeUntilFailure<std::out_of_range>(none, options), "{ \n");
    options.printTimescale = false;
    EXPECT_EQ(write(none, options), "{ \n"
                                    "  \"types\" : [  ],\n"
                                    "  \"unit\" : [  ],\n"
                                    "  \"name\" : [  ],\n"
                                    "  \"table\" : [\n"
                                    "  ]\n"
                                    "}\n");
    // The gathered layout also accepts a table without columns, although this result has no date
    // column. With columns present that is refused, see FailuresAndWhereTheyStop.
    options.gathered = true;
    EXPECT_EQ(tableLines(write(none, options)), "");
}

TEST(JsonTableDocument, NumberLikeValuesBareOnlyAsJsonNumbers)
{
    FormatTableTextJsonOptions options;
    options.setStringify(false);
    const std::string doc =
        tableLines(write(numberColumns({ResultCell(1.5), ResultCell(-2.25)}, {"%8.2fN ", "%+5.1fN", "%06.2fN", "x%3.0fN"}),
                         options));
    // The choice is made per value. In column B, 1.5 prints as +1.5, which JSON does not allow as
    // a number, so it is quoted, while -2.2 stays bare. Zero padding quotes both values of column
    // C, and the x before the number those of column D. The blanks around a bare number are kept.
    EXPECT_EQ(doc, "    { \"A-1\" :     1.50 , \"B-2\" : \" +1.5\", \"C-3\" : \"001.50\", \"D-4\" : \"x  2\"  }, \n"
                   "    { \"A-1\" :    -2.25 , \"B-2\" :  -2.2, \"C-3\" : \"-02.25\", \"D-4\" : \"x -2\"  }\n");
    // A NaN sample makes the column number-like; the NaN cells are invalid.
    const std::string sampled =
        tableLines(write(numbers({ResultCell(nan), ResultCell(3.0)}, {"%4.1fN"}, {"A"}), options));
    // The first cell serves as the sample for the whole column, so the order of the cells matters
    // here.
    EXPECT_EQ(sampled, "    { \"A-1\" : null  }, \n"
                       "    { \"A-1\" :  3.0  }\n");
    // A first cell without value makes every value a string.
    const std::string strings =
        tableLines(write(numbers({ResultCell(), ResultCell(3.0)}, {"%4.1fN"}, {"A"}), options));
    EXPECT_EQ(strings, "    { \"A-1\" : null  }, \n"
                       "    { \"A-1\" : \" 3.0\"  }\n");
    // An integer cell and a long cell print as whole numbers, never invalid.
    const std::string whole = tableLines(
        write(numbers({ResultCell(2147483647), ResultCell(-5L)}, {"%dN"}, {"I"}), options));
    EXPECT_EQ(whole, "    { \"I-1\" : 2147483647  }, \n"
                     "    { \"I-1\" : -5  }\n");
}

TEST(JsonTableDocument, HiddenValuesAndNames)
{
    TableGenerator::Result r = workedExample();
    // The reverse of the worked example: the azimuth is hidden and the elevation printed. Unit and
    // name must follow the printed component, and the number stays 2 because hidden values are not
    // counted.
    r.formats[1] = {"", "%3dd %2dm %4.1fs"};
    const std::string doc = write(r, desktopOptions());
    EXPECT_NE(doc.find("  \"unit\" : [ \"YMDhms\", \"DMS180\" ],\n  \"name\" : [ \"Date-1\", \"PosAzEl-Elevation-2\" ]"),
              std::string::npos)
        << doc;
    // The hidden azimuth is NaN in the second row: the whole cell is invalid.
    EXPECT_NE(doc.find("    { \"Date-1\" : \"2024  3  1  0  0  0.00 \", \"PosAzEl-Elevation-2\" : \" 10  0  0.0\"  }, \n"
                       "    { \"Date-1\" : \"2024  3  2  0  0  0.00 \", \"PosAzEl-Elevation-2\" : \"\"  }\n"),
              std::string::npos)
        << doc;
    // Two printed values of one invalid cell.
    r.formats[1] = {"%3dd", "%3dd"};
    // The invalid cell still gives one member per printed component, so the members of a row are
    // the same whether its values are valid or not.
    EXPECT_NE(write(r, desktopOptions())
                  .find("\"PosAzEl-Azimuth-2\" : \"\", \"PosAzEl-Elevation-3\" : \"\"  }\n"),
              std::string::npos);
    // A column whose formats are all empty writes nothing, not even a separator.
    r.formats[1] = {"", ""};
    // A fully hidden column also drops out of the types line, which otherwise has one entry per
    // column.
    const std::string hidden = write(r, desktopOptions());
    EXPECT_NE(hidden.find("  \"types\" : [ \"YMDhms\" ],\n  \"unit\" : [ \"YMDhms\" ],\n"), std::string::npos) << hidden;
    EXPECT_NE(hidden.find("    { \"Date-1\" : \"2024  3  2  0  0  0.00 \"  }\n"), std::string::npos) << hidden;
}

TEST(JsonTableDocument, GivenColumnNames)
{
    TableGenerator::Result r = workedExample();
    FormatTableTextJsonOptions options = desktopOptions();
    // Given names go to the printed values in order and are used without the added number. The
    // third has no value to go with and is ignored. The second holds a format-like %5dN, which
    // must come out unchanged, and quotes, which must be escaped.
    options.setColumnNames({"When", "Az %5dN \"deg\"", "unused"});
    const std::string doc = write(r, options);
    EXPECT_NE(doc.find("  \"name\" : [ \"When\", \"Az %5dN \\\"deg\\\"\" ],\n"), std::string::npos) << doc;
    EXPECT_NE(doc.find("    { \"When\" : \"2024  3  1  0  0  0.00 \", \"Az %5dN \\\"deg\\\"\" : \"123 45  6.78    \"  }"),
              std::string::npos)
        << doc;
    // One name for two printed values. The mismatch is reported after the header lines and the
    // opening of the table, before any row is written.
    options.setColumnNames({"When"});
    const std::string written = writeUntilFailure<std::logic_error>(
        r, options, "The number of printed column does not match the number of names of column");
    EXPECT_TRUE(endsWith(written, "  \"table\" : [\n")) << written;
    options.gathered = true;
    writeUntilFailure<std::logic_error>(r, options,
                                        "The number of printed column does not match the number of names of column");
}

TEST(JsonTableDocument, FailuresAndWhereTheyStop)
{
    TableGenerator::Result r = workedExample();
    // Three printed values but two names left. The generated names are built before any output, so
    // not even the opening brace is written, unlike the case of too few given names.
    r.names.pop_back();
    r.formats[1] = {"%3dd", "%3dd"};
    EXPECT_EQ(writeUntilFailure<std::out_of_range>(r, desktopOptions()), "");

    TableGenerator::Result shortColumn = workedExample();
    // The second row has no azimuth cell. The failure comes after that row's date and before the
    // separator that would follow it, so the partial text ends at the date's closing quote.
    shortColumn.columns[1].pop_back();
    const std::string partial = writeUntilFailure<std::out_of_range>(shortColumn, desktopOptions());
    EXPECT_TRUE(endsWith(partial, "}, \n    { \"Date-1\" : \"2024  3  2  0  0  0.00 \"")) << partial;

    TableGenerator::Result noDate = workedExample();
    // The date column is still in the table, but the flag says there is none. The gathered layout
    // needs it to group the rows and gives up before the first one.
    noDate.hasDateColumn = false;
    FormatTableTextJsonOptions gathered = desktopOptions();
    gathered.gathered = true;
    const std::string written = writeUntilFailure<std::runtime_error>(
        noDate, gathered, "Gathered Json formatting requires that the date has a non empty format");
    EXPECT_TRUE(endsWith(written, "  \"table\" : [\n")) << written;

    TableGenerator::Result wrongKey = workedExample();
    // The key N belongs to plain numbers, while the azimuth here is stored in degrees, minutes and
    // seconds. The message has to name both the format and the key.
    wrongKey.formats[1] = {"%5.2fN", ""};
    writeUntilFailure<std::runtime_error>(
        wrongKey, desktopOptions(),
        "FormatData: For the unit 'AngleXMSRaw' with the format '%5.2fN', the key: 'N' is invalid.");

    TableGenerator::Result extraColumn = workedExample();
    // A third column without formats, names or units. The first two columns of the first row are
    // written before the access for the third one throws.
    extraColumn.columns.push_back({ResultCell(1), ResultCell(2)});
    EXPECT_TRUE(endsWith(writeUntilFailure<std::out_of_range>(extraColumn, desktopOptions()),
                         "\"PosAzEl-Azimuth-2\" : \"123 45  6.78    \""));

    TableGenerator::Result valueless = workedExample();
    // A text cell in a column of positions. The test asks just that no exception is thrown and
    // does not look at what is printed.
    valueless.columns[1][0] = ResultCell(std::string("x"));
    EXPECT_NO_THROW(write(valueless, desktopOptions()));
}

TEST(JsonTableDocument, EscapingForStrictJson)
{
    using tablegenerator::escapeJson;
    // Quote and backslash each get one backslash in front.
    EXPECT_EQ(escapeJson("a\"b\\c"), "a\\\"b\\\\c");
    EXPECT_EQ(escapeJson(std::string("\b\f\n\r\t\x01\x1f\x7f", 8)), "\\b\\f\\n\\r\\t\\u0001\\u001f\x7f");
    // Bytes of UTF-8 text must pass through whole. Where char is signed they are negative, so a
    // plain comparison with 0x20 would mistake them for control characters.
    EXPECT_EQ(escapeJson("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9");

    // Characters that need escaping are put in every place where text enters the document: cell,
    // name, type, unit and time scale. The second cell is an empty string, which counts as a valid
    // value and prints as <> between the format's own characters.
    TableGenerator::Result r = numbers({ResultCell(std::string("line\nbreak\t\"q\"\\")), ResultCell(std::string(""))},
                                       {"<%s>"}, {"T\"x"});
    r.types = {"Ty\"pe"};
    r.units = {"u\\nit"};
    r.timeScales = {"T\tT"};
    const std::string doc = write(r, desktopOptions());
    EXPECT_EQ(doc, "{ \n"
                   "  \"timescale\" : \"T\\tT\",\n"
                   "  \"types\" : [ \"Ty\\\"pe\" ],\n"
                   "  \"unit\" : [ \"u\\\\nit\" ],\n"
                   "  \"name\" : [ \"T\\\"x-1\" ],\n"
                   "  \"table\" : [\n"
                   "    { \"T\\\"x-1\" : \"<line\\nbreak\\t\\\"q\\\"\\\\>\"  }, \n"
                   "    { \"T\\\"x-1\" : \"<>\"  }\n"
                   "  ]\n"
                   "}\n");

    // The text printer escapes the text, not the format's own texts.
    std::ostringstream text;
    // This printer already returns escaped text. Escaping its output once more for the document
    // would double the backslashes.
    text << FormatData<std::string>("[%s]", std::string("a\"b"));
    EXPECT_EQ(text.str(), "[a\\\"b]");
}

TEST(JsonTableDocument, JsonNumbers)
{
    using tablegenerator::isJsonNumber;
    // Blanks, tabs and line breaks around the number are allowed, which padded formats such as
    // %8.2f rely on.
    for (const char* yes : {"0", "-0", "1.5", " 12.25e+3 ", "1E-7", "\t-3\n", "0.000"})
        EXPECT_TRUE(isJsonNumber(yes)) << yes;
    // The grammar is stricter than that of strtod, which takes "+1", "01", "1.", ".5", "nan" and
    // "inf". The vertical tab is white space for isspace but not for JSON.
    for (const char* no : {"", " ", "+1", "01", "1.", ".5", "nan", "- 5", "1e", "1.5x", "\v1", "inf"})
        EXPECT_FALSE(isJsonNumber(no)) << no;
}

TEST(JsonTableDocument, NumberLikenessOfFormats)
{
    using tablegenerator::isConvertibleToNumber;
    const ResultCell pos = Pos<double>(Pos<double>::Cartesian(0, 0, 0, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{}));
    // One answer per format: the plain number qualifies, the hidden component and the one with a
    // text in front do not.
    EXPECT_EQ(isConvertibleToNumber({"%18.8fN", "", "x%5.1fN"}, pos), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(isConvertibleToNumber({"%5.1fN"}, ResultCell(nan)), (std::vector<bool>{true}));
    EXPECT_EQ(isConvertibleToNumber({"%5.1fN"}, ResultCell()), (std::vector<bool>{false}));
    // A text cell is refused by its kind, even though this text would read as a number.
    EXPECT_EQ(isConvertibleToNumber({"%s"}, ResultCell(std::string("12"))), (std::vector<bool>{false}));
    // Accepted, although a printed +2024 is no JSON number. This test looks at format and cell
    // kind; isJsonNumber then judges each printed text, as in column B of
    // NumberLikeValuesBareOnlyAsJsonNumbers.
    EXPECT_EQ(isConvertibleToNumber({"%+4dY"}, utcDate(2024, 1, 1, 0, 0, 0.0)), (std::vector<bool>{true}));
}

// Gathered layout: a date column, an event column with two rows on the first
// date (one without value), none on the second, and a number column.
TableGenerator::Result gatheredTable()
{
    TableGenerator::Result r;
    const ResultCell d1 = Date<double>(GregorianDate<TT>(2024, 3, 1, 0, 0, 0.0));
    const ResultCell d2 = Date<double>(GregorianDate<TT>(2024, 3, 2, 0, 0, 0.0));
    // The date is repeated on each of its rows, and the other columns are as long as this one. The
    // first date covers three rows and the second one, which rowsPerDate states as 3 and 1.
    r.columns = {{d1, d1, d1, d2},
                 {ResultCell(Angle<double>(1.25, UnitAngle(Unit::eUnit::Deg))), ResultCell(),
                  ResultCell(Angle<double>(nan, UnitAngle(Unit::eUnit::Deg))), ResultCell()},
                 {ResultCell(7L), ResultCell(8L), ResultCell(), ResultCell(9L)}};
    r.names = {"Date", "E", "N"};
    r.units = {"YMD", "Deg", "Day"};
    r.timeScales = {"TT", "TT", "TT"};
    r.formats = {{"%4dY-%02dM-%02dD"}, {"%5.2fN"}, {"%3dN"}};
    r.types = {"YMD", "Event", "Count"};
    r.roundValues = {1, 1, 1};
    r.invalidCells = {ResultCell(), ResultCell(), ResultCell()};
    r.rowsPerDate = {3, 1};
    r.hasDateColumn = true;
    return r;
}

TEST(JsonTableDocument, GatheredLayout)
{
    FormatTableTextJsonOptions options;
    options.gathered = true;
    // Cells without value are left out of the arrays, while the NaN angle stays as null: three
    // event cells on the first date give [ 1.25, null ]. With no value at all on a date, the
    // member is null instead of an array.
    EXPECT_EQ(tableLines(write(gatheredTable(), options)),
              " { \"Date-1\" : \"2024-03-01\", \"E-2\" : [ \" 1.25\", null ], \"N-3\" : [ \"  7\", \"  8\" ]}, \n"
              " { \"Date-1\" : \"2024-03-02\", \"E-2\" : null, \"N-3\" : [ \"  9\" ]}\n");
    // The option for invalid values changes the NaN inside the array to "", but the member of a
    // date without any event stays null.
    options.setStringify(false).setInvalidAsNullValue(false);
    EXPECT_EQ(tableLines(write(gatheredTable(), options)),
              " { \"Date-1\" : \"2024-03-01\", \"E-2\" : [  1.25, \"\" ], \"N-3\" : [   7,   8 ]}, \n"
              " { \"Date-1\" : \"2024-03-02\", \"E-2\" : null, \"N-3\" : [   9 ]}\n");
}

// Every cell kind, hidden and invalid values, texts with control characters:
// the document parses in strict mode and every member reads back as its
// cell's printed text.
struct KindTable {
    TableGenerator::Result result;
    // The inner lists skip hidden components, so their index matches that of the numbered names in
    // the document.
    std::vector<std::vector<std::string>> expected; // per row, per printed value; empty: invalid
};

std::string printedText(const FormatDataSpecifier& specifier, const ResultCell& cell, const AppliedModel& models)
{
    std::ostringstream out;
    // Dates, positions and longitude and latitude differences are rounded with the models, angles
    // and elapsed times without, the remaining numbers go straight to FormatData. Texts are put
    // together by hand from prefix, value and suffix, because FormatData would escape them while
    // the parser hands back unescaped text. A cell without value gives "".
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Date<double>>)
                out << roundFormatData(specifier, v, models);
            else if constexpr (std::is_same_v<V, Pos<double>> || std::is_same_v<V, DiffLonLatValue>)
                out << roundFormatData(specifier, v, models);
            else if constexpr (std::is_same_v<V, Angle<double>> || std::is_same_v<V, ElapsedTime<double>>)
                out << roundFormatData(specifier, v);
            else if constexpr (std::is_same_v<V, std::string>)
                out << specifier.getFlags(0).at(0).prefix << v << specifier.getFlags(0).at(0).suffix;
            else if constexpr (!std::is_same_v<V, std::monostate>)
                out << FormatData<V>(specifier, v);
        },
        cell);
    return out.str();
}

KindTable kindTable()
{
    KindTable t;
    TableGenerator::Result& r = t.result;
    const UnitAngle deg(Unit::eUnit::Deg);
    // The second format of this column is empty, so y is hidden and z comes right after x in the
    // numbering.
    const ResultCell cart =
        Pos<double>(Pos<double>::Cartesian(1.23456789, -2.5, 3.0e5, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{}));
    const ResultCell cartNan =
        Pos<double>(Pos<double>::Cartesian(nan, 1.0, 1.0, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{}));
    // Row 0 holds values that round or carry, row 1 the invalid ones and extremes, row 2 mostly
    // ordinary and negative ones. The literal -0 is the integer 0, so that elevation has its sign
    // in the minutes and seconds alone. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int, and its negation would select the long cell.
    r.columns = {
        {utcDate(2016, 12, 31, 23, 59, 60.6), utcDate(2016, 12, 31, 23, 59, nan), utcDate(-500, 1, 2, 3, 4, 5.0)},
        {azEl(AngleXMSRaw(359, 59, 59.999), AngleXMSRaw(-0, -30, -0.0)), azEl(AngleXMSRaw(1, 0, 0.0), AngleXMSRaw(1, 1, nan)),
         azEl(AngleXMSRaw(1, 2, 3.0), AngleXMSRaw(4, 5, 6.0))},
        {cart, cartNan, cart},
        {ResultCell(Angle<double>(AngleXMRaw(10, 59.999), UnitAngle(Unit::eUnit::HM))),
         ResultCell(Angle<double>(AngleXMRaw(0, nan), UnitAngle(Unit::eUnit::HM))),
         ResultCell(Angle<double>(AngleXMRaw(-1, -2.0), UnitAngle(Unit::eUnit::HM)))},
        {ResultCell(ElapsedTime<double>(AngleXMSRaw(23, 59, 59.9999), UnitElapsedTime(Unit::eUnit::HMS))),
         ResultCell(ElapsedTime<double>(AngleXMSRaw(0, 0, std::numeric_limits<double>::infinity()),
                                        UnitElapsedTime(Unit::eUnit::HMS))),
         ResultCell(ElapsedTime<double>(AngleXMSRaw(1, 30, 0.0), UnitElapsedTime(Unit::eUnit::HMS)))},
        {ResultCell(0.1), ResultCell(-std::numeric_limits<double>::infinity()), ResultCell(1e300)},
        {ResultCell(1), ResultCell(-2147483647 - 1), ResultCell(0)},
        {ResultCell(123456789012L), ResultCell(-1L), ResultCell()},
        {ResultCell(std::string("tab\there \"quoted\" back\\slash \x01 end\r\n")), ResultCell(std::string()),
         ResultCell(std::string("\xc3\xa9l\xc3\xa9vation"))},
        {ResultCell(DiffLonLatValue(Angle<double>(-0.125, deg), Angle<double>(AngleXMSRaw(0, -59, -59.99),
                                                                              UnitAngle(Unit::eUnit::DMS180)))),
         ResultCell(DiffLonLatValue(Angle<double>(nan, deg), Angle<double>(1.0, deg))),
         ResultCell(DiffLonLatValue(Angle<double>(1.0, deg), Angle<double>(AngleXMSRaw(1, 2, 3.0),
                                                                           UnitAngle(Unit::eUnit::DMS180))))},
    };
    r.formats = {{"%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz"},
                 {"%3dd %2dm %5.2fs", "%+3dd %2dm %4.1fs"},
                 {"%18.8fN", "", "%8.1eN"},
                 {"%2dh %5.2fm"},
                 {"%2dh %2dm %5.2fs"},
                 {"%10.3fN "},
                 {"%dN"},
                 {"%12dN"},
                 {"[%s]"},
                 {"%7.2fN", "%3dd %2dm %5.2fs"}};
    // Fourteen components in ten columns, and thirteen printed values because Y is hidden. Names
    // and units must keep an entry for Y all the same.
    r.names = {"Date", "Az", "El", "X", "Y", "Z", "HM", "Dur", "D", "I", "L", "T", "dLon", "dLat"};
    r.units = {"YMDhms", "DMS360", "DMS180", "Km", "Km", "Km", "HM", "HMS", "Day", "", "", "", "Deg", "DMS180"};
    r.timeScales.assign(r.formats.size(), "UTC");
    r.types = {"YMDhms", "PosAzEl", "PosCartesian", "A", "E", "F", "I", "L", "S", "DiffLonLat"};
    r.roundValues.assign(r.formats.size(), 1);
    r.invalidCells.assign(r.formats.size(), ResultCell());
    r.rowsPerDate = {1, 1, 1};
    r.hasDateColumn = true;
    r.appliedModel = leapSeconds();
    // Expected member texts from the printers, component by component.
    for (std::size_t row = 0; row < 3; ++row) {
        std::vector<std::string> line;
        for (std::size_t c = 0; c < r.formats.size(); ++c) {
            const ResultCell& cell = r.columns[c][row];
            // Index 0 is the cell without value. In row 1, every column but the int, long and text
            // ones holds a NaN or an infinity. One such component makes the whole cell invalid: a
            // NaN elevation blanks the azimuth too.
            const bool invalid = cell.index() == 0 || (row == 1 && c != 6 && c != 7 && c != 8);
            for (std::size_t k = 0; k < r.formats[c].size(); ++k) {
                if (r.formats[c][k].empty())
                    continue;
                // A list of the full length with a single format filled in, so the component keeps
                // its position and the printer writes that one alone.
                std::vector<std::string> only(r.formats[c].size());
                only[k] = r.formats[c][k];
                // The empty string can stand for invalid because no valid cell here prints as
                // empty: even the empty text gives [].
                line.push_back(invalid ? std::string() : printedText(FormatDataSpecifier(only), cell, r.appliedModel));
            }
        }
        t.expected.push_back(line);
    }
    return t;
}

Json::Value parseStrict(const std::string& doc)
{
    Json::CharReaderBuilder builder;
    // Strict mode also refuses repeated keys, so two members of a row with the same name would
    // fail the parse. It fills in the settings itself, so a change of a single setting has to come
    // after it.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder.settings_["allowSpecialFloats"] = false;
    // newCharReader hands ownership to the caller.
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // ASSERT macros need a void function, so a failed parse is reported here and the test goes on
    // with whatever root holds.
    EXPECT_TRUE(reader->parse(doc.data(), doc.data() + doc.size(), &root, &errors)) << errors << "\n" << doc;
    return root;
}

TEST(JsonTableDocument, EveryCellKindParsesBack)
{
    const KindTable t = kindTable();
    const TableGenerator::Result& r = t.result;
    const std::vector<std::string> names = {"Date-1", "Az-2", "El-3", "X-4", "Z-5", "HM-6", "Dur-7", "D-8",
                                            "I-9", "L-10", "T-11", "dLon-12", "dLat-13"};
    // The rounding of the first row: the leap second kept, the azimuth wrapped.
    EXPECT_EQ(t.expected[0][0], "2016-12-31T23:59:60.60");
    // 359 59 59.999 rounds to 60.00 seconds, carries to 360 degrees and wraps to zero.
    EXPECT_EQ(t.expected[0][1], "  0  0  0.00");
    for (bool stringify : {true, false})
        for (bool null : {true, false}) {
            FormatTableTextJsonOptions options;
            options.setStringify(stringify).setInvalidAsNullValue(null);
            const Json::Value root = parseStrict(write(r, options));
            ASSERT_TRUE(root.isObject());
            EXPECT_EQ(root["timescale"].asString(), "UTC");
            ASSERT_EQ(root["types"].size(), r.types.size());
            for (Json::ArrayIndex i = 0; i < root["types"].size(); ++i)
                EXPECT_EQ(root["types"][i].asString(), r.types[i]);
            // One unit per printed value: of the three Km entries two remain, as Y is hidden.
            const std::vector<std::string> units = {"YMDhms", "DMS360", "DMS180", "Km", "Km", "HM", "HMS",
                                                    "Day",    "",       "",       "",   "Deg", "DMS180"};
            ASSERT_EQ(root["unit"].size(), units.size());
            ASSERT_EQ(root["name"].size(), names.size());
            for (Json::ArrayIndex i = 0; i < names.size(); ++i) {
                EXPECT_EQ(root["unit"][i].asString(), units[i]);
                EXPECT_EQ(root["name"][i].asString(), names[i]);
            }
            ASSERT_EQ(root["table"].size(), 3u);
            for (Json::ArrayIndex row = 0; row < 3; ++row) {
                const Json::Value& line = root["table"][row];
                // Reading a missing member of a const value gives null in JsonCpp, which would
                // pass for an invalid cell below. The member count rules that out.
                ASSERT_EQ(line.size(), names.size());
                for (std::size_t i = 0; i < names.size(); ++i) {
                    const Json::Value& member = line[names[i]];
                    const std::string& expected = t.expected[row][i];
                    if (expected.empty()) {
                        if (null)
                            EXPECT_TRUE(member.isNull()) << names[i] << " row " << row;
                        else
                            EXPECT_EQ(member.asString(), "") << names[i] << " row " << row;
                    } else if (member.isString()) {
                        // Strings must match exactly, padding blanks included.
                        EXPECT_EQ(member.asString(), expected) << names[i] << " row " << row;
                    } else {
                        ASSERT_TRUE(member.isNumeric()) << names[i];
                        EXPECT_FALSE(stringify) << names[i];
                        // The parser drops the padding of a bare number, so the values are
                        // compared instead of the texts; std::stod skips leading blanks. Both
                        // sides come from the same decimal digits.
                        EXPECT_EQ(member.asDouble(), std::stod(expected)) << names[i] << " row " << row;
                    }
                }
            }
        }
}

TEST(JsonTableDocument, EveryCellKindGatheredParsesBack)
{
    const KindTable t = kindTable();
    for (bool stringify : {true, false}) {
        FormatTableTextJsonOptions options;
        options.setStringify(stringify);
        options.gathered = true;
        const Json::Value root = parseStrict(write(t.result, options));
        ASSERT_EQ(root["table"].size(), 3u);
        // Row 1: invalid values are null inside their one-element arrays.
        const Json::Value& line = root["table"][1];
        // The date is a plain member, the other columns are arrays, here with one element since
        // each date has one row.
        EXPECT_TRUE(line["Date-1"].isNull());
        EXPECT_TRUE(line["Az-2"][0].isNull());
        // The format %dN has no padding, so the quoted and the bare form give the same digits.
        EXPECT_EQ(stringify ? line["I-9"][0].asString() : std::to_string(line["I-9"][0].asInt()), "-2147483648");
        EXPECT_EQ(line["T-11"][0].asString(), "[]");
        // The long cell of the last date has no value, and as it is the only row of that date the
        // member is null, not an array holding null.
        EXPECT_TRUE(root["table"][2]["L-10"].isNull());
        EXPECT_EQ(root["table"][0]["T-11"][0].asString(), t.expected[0][10]);
    }
}

// Python's json module as a second, independent strict parser (NaN, Infinity
// and control characters in strings refused), when /usr/bin/python3 exists.
TEST(JsonTableDocument, EveryCellKindAcceptedByPythonJson)
{
    if (!std::filesystem::exists("/usr/bin/python3"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("no /usr/bin/python3: no check with Python's json module");
    const KindTable t = kindTable();
    const test::TempDir dir;
    std::string files;
    int n = 0;
    for (bool gathered : {false, true})
        for (bool stringify : {true, false})
            for (bool null : {true, false}) {
                FormatTableTextJsonOptions options;
                options.setStringify(stringify).setInvalidAsNullValue(null);
                options.gathered = gathered;
                // The counter gives each of the eight option sets its own file. The quoted paths
                // are collected into one argument list for a single run of the script.
                files += " '" + dir.write("doc" + std::to_string(n++) + ".json", write(t.result, options)) + "'";
            }
    // Python's parser accepts NaN and the infinities unless parse_constant objects, so refuse
    // raises an error for them. An uncaught error ends the script with a non-zero status at the
    // first bad document.
    const std::string script = dir.write("check.py", "import json, sys\n"
                                                     "def refuse(c): raise ValueError(c)\n"
                                                     "for name in sys.argv[1:]:\n"
                                                     "    with open(name, encoding='utf-8') as f:\n"
                                                     "        json.load(f, parse_constant=refuse)\n");
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + script + "'" + files).c_str()), 0);
}

} // namespace
} // namespace ambrix
