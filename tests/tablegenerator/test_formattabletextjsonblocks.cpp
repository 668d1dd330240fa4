// The JSON table document of long tables, whose rows are printed in blocks on
// the threads of the concurrency budget: the same bytes at every budget and as
// the rows written one table at a time, a flush at every line end, and a
// failure inside a block leaving the same text and the same error as line
// after line.
#include "tablegenerator/formattabletextjson.h"

#include "budgetscope.h"
#include "config/modelbase.h"
#include "timescale/taimutcmodels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using tablegenerator::ResultCell;

const double nan = std::numeric_limits<double>::quiet_NaN();

// A date, an azimuth-elevation pair, a Cartesian position, an integer and a
// text per row; every seventh position and every eleventh integer invalid.
TableGenerator::Result longTable(std::size_t rows)
{
    TableGenerator::Result r;
    r.columns.resize(5);
    for (std::size_t i = 0; i < rows; ++i) {
        const int minute = static_cast<int>(i % 1440);
        const double second = static_cast<double>(i % 6000) / 100.0 + 0.005;
        r.columns[0].push_back(Date<double>(GregorianDate<UTC>(
            GregorianCalendarDateRaw{2016 + static_cast<int>(i / 525600), 1 + static_cast<int>(i / 43200) % 12,
                                     1 + static_cast<int>(i / 1440) % 28, minute / 60, minute % 60, second},
            UTC())));
        const int degrees = static_cast<int>(i % 90) - 45;
        r.columns[1].push_back(Pos<double>(
            Pos<double>::AzEl(AngleXMSRaw(static_cast<int>(i % 360), static_cast<int>(i % 60), second),
                              AngleXMSRaw(degrees, 0, degrees < 0 ? -second : second), UnitAngle(Unit::eUnit::DMS360),
                              UnitAngle(Unit::eUnit::DMS180)),
            Frame(LocalCelestiodeticENU{})));
        const double x = i % 7 == 3 ? nan : -2.5e8 + static_cast<double>(i) * 1234.567891;
        r.columns[2].push_back(Pos<double>(
            Pos<double>::Cartesian(x, -0.5 * x, 0.25 * x, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{})));
        r.columns[3].push_back(i % 11 == 5 ? ResultCell() : ResultCell(static_cast<int>(i) - 700));
        r.columns[4].push_back(std::string(i % 3 == 0 ? "a\"b" : "text"));
    }
    r.names = {"Date", "Az", "El", "X", "Y", "Z", "Count", "Label"};
    r.units = {"YMDhms", "DMS360", "DMS180", "Km", "Km", "Km", "Integer", "String"};
    r.timeScales = {"UTC", "UTC", "UTC", "TT", "TT"};
    r.formats = {{"%4dY %2dM %2dD %2dh %2dm %5.2fs "},
                 {"%3dd %2dm %5.2fs", "%+3dd %2dm %5.2fs"},
                 {"%18.8fN", "%.6eN", "%14.3fN"},
                 {"%6dN"},
                 {"%s"}};
    r.types = {"YMDhms", "PosAzEl", "PosCartesian", "Integer", "String"};
    r.roundValues = {1, 1, 1, 1, 1};
    r.invalidCells = {ResultCell(), ResultCell(), ResultCell(), ResultCell(2147483647), ResultCell(std::string("..."))};
    r.rowsPerDate.assign(rows, 1);
    r.hasDateColumn = true;
    r.appliedModel = AppliedModel({Model(std::make_shared<TAImUTC_SOFA>())});
    return r;
}

// A text buffer that notes the length of the text at every flush.
class FlushNotingBuffer : public std::stringbuf {
public:
    std::vector<std::size_t> flushedAt;

protected:
    int sync() override
    {
        flushedAt.push_back(static_cast<std::size_t>(pptr() - pbase()));
        return 0;
    }
};

struct Written {
    std::string text;
    std::vector<std::size_t> flushedAt;
    std::string failure;
};

Written write(const TableGenerator::Result& result, const FormatTableTextJsonOptions& options, std::int32_t budget)
{
    const testing::BudgetScope scope(budget);
    FlushNotingBuffer buffer;
    std::ostream out(&buffer);
    Written written;
    try {
        out << FormatTableTextJson(options, result);
    } catch (const std::exception& e) {
        written.failure = e.what();
    }
    written.text = buffer.str();
    written.flushedAt = buffer.flushedAt;
    return written;
}

FormatTableTextJsonOptions desktopOptions()
{
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    return options;
}

// Every line end, and only there, is flushed.
void expectFlushAtEveryLineEnd(const Written& written)
{
    std::vector<std::size_t> lineEnds;
    for (std::size_t i = 0; i < written.text.size(); ++i)
        if (written.text[i] == '\n')
            lineEnds.push_back(i + 1);
    EXPECT_EQ(written.flushedAt, lineEnds);
}

TEST(JsonTableDocumentBlocks, SameBytesAtEveryBudgetAndLayout)
{
    // Several waves of blocks at every budget, with a short last block.
    const TableGenerator::Result result = longTable(20011);
    for (const bool gathered : {false, true})
        for (const bool stringify : {true, false}) {
            FormatTableTextJsonOptions options = desktopOptions();
            options.gathered = gathered;
            options.stringify = stringify;
            options.invalidAsNullValue = !stringify;
            const Written serial = write(result, options, 1);
            EXPECT_TRUE(serial.failure.empty()) << serial.failure;
            expectFlushAtEveryLineEnd(serial);
            for (const std::int32_t budget : {2, 4, 15, 64}) {
                const Written parallel = write(result, options, budget);
                EXPECT_EQ(parallel.text, serial.text) << "budget " << budget << " gathered " << gathered;
                EXPECT_EQ(parallel.flushedAt, serial.flushedAt) << "budget " << budget;
            }
        }
}

TEST(JsonTableDocumentBlocks, RowsAsWrittenOneTableAtATime)
{
    // Each row alone is a table of one row: its line, with ", " before the
    // line end unless last, is the row's line of the whole document.
    constexpr std::size_t rows = 700;
    const TableGenerator::Result result = longTable(rows);
    TableGenerator::Result one = result;
    one.rowsPerDate = {1};
    std::string expected;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < one.columns.size(); ++c)
            one.columns[c] = {result.columns[c][r]};
        std::ostringstream text;
        text << FormatTableTextJson(desktopOptions(), one);
        const std::string document = text.str();
        const std::size_t begin = document.find("\n    { ") + 1;
        const std::size_t end = document.find('\n', begin);
        expected += document.substr(begin, end - begin) + (r + 1 == rows ? "\n" : ", \n");
    }
    const std::string whole = write(result, desktopOptions(), 8).text;
    const std::size_t begin = whole.find("\n    { ") + 1;
    const std::size_t end = whole.rfind("  ]\n");
    EXPECT_EQ(whole.substr(begin, end - begin), expected);
}

TEST(JsonTableDocumentBlocks, FailureInsideABlockStopsWhereLineAfterLineStops)
{
    // Row 9001 of column 3 is missing: the text up to that cell, then the
    // index failure, whatever the budget (later blocks of the wave are dropped).
    TableGenerator::Result result = longTable(20000);
    result.columns[3].resize(9001);
    const Written serial = write(result, desktopOptions(), 1);
    ASSERT_FALSE(serial.failure.empty());
    const std::size_t lastLine = serial.text.rfind('\n') + 1;
    EXPECT_EQ(serial.text.substr(lastLine).rfind("    { \"Date-1\" : \"2016 ", 0), 0u) << serial.text.substr(lastLine);
    EXPECT_NE(serial.text.substr(lastLine).find("\"Z-6\" : "), std::string::npos);
    EXPECT_EQ(serial.text.substr(lastLine).find("\"Count-7\""), std::string::npos);
    EXPECT_EQ(std::count(serial.text.begin(), serial.text.end(), '\n'), 6 + 9001);
    for (const std::int32_t budget : {3, 15}) {
        const Written parallel = write(result, desktopOptions(), budget);
        EXPECT_EQ(parallel.text, serial.text) << "budget " << budget;
        EXPECT_EQ(parallel.failure, serial.failure);
        EXPECT_EQ(parallel.flushedAt, serial.flushedAt);
    }
}

TEST(JsonTableDocumentBlocks, TiedStreamFlushedFromTheCallingThreadOnly)
{
    // The document's stream is tied to another: the blocks' own streams are
    // not, so that the other is flushed by the caller's writes alone (a race
    // for ThreadSanitizer otherwise).
    const TableGenerator::Result result = longTable(3000);
    const Written plain = write(result, desktopOptions(), 1);
    FlushNotingBuffer tiedBuffer;
    std::ostream tied(&tiedBuffer);
    tied << "pending";
    std::ostringstream out;
    out.tie(&tied);
    {
        const testing::BudgetScope scope(8);
        out << FormatTableTextJson(desktopOptions(), result);
    }
    EXPECT_EQ(out.str(), plain.text);
    EXPECT_FALSE(tiedBuffer.flushedAt.empty());
}

TEST(JsonTableDocumentBlocks, StringStreamsHoldTheTextAsWrittenLineAfterLine)
{
    // A string stream of the standard's own kind takes the blocks' texts at
    // once: the same text as through a buffer flushed at every line, after
    // what the stream held, from its put position, its get position kept.
    const TableGenerator::Result result = longTable(9001);
    const std::string document = write(result, desktopOptions(), 1).text;
    const auto written = [&](std::ostream& out, std::int32_t budget) {
        const testing::BudgetScope scope(budget);
        out << FormatTableTextJson(desktopOptions(), result);
        EXPECT_TRUE(out.good());
    };
    // Budget 1 writes several waves of one block, budget 8 one wave of many.
    for (const std::int32_t budget : {1, 8}) {
        std::ostringstream fresh;
        written(fresh, budget);
        EXPECT_EQ(fresh.str(), document) << budget;

        std::ostringstream after;
        after << "before ";
        written(after, budget);
        after << " after";
        EXPECT_EQ(after.str(), "before " + document + " after") << budget;

        std::ostringstream atEnd("start ", std::ios_base::ate);
        written(atEnd, budget);
        EXPECT_EQ(atEnd.str(), "start " + document) << budget;

        // Put at the start of the text it holds: written over it.
        std::ostringstream overwritten(std::string(20, '#'));
        written(overwritten, budget);
        EXPECT_EQ(overwritten.str(), document) << budget;

        // Put inside the text, which is longer than the document: over it, the rest kept.
        std::ostringstream inside;
        inside << std::string(document.size() + 10, '#');
        inside.seekp(4);
        written(inside, budget);
        EXPECT_EQ(inside.str(), "####" + document + std::string(6, '#')) << budget;

        std::stringstream both;
        both << "head ";
        char read[3] = {};
        both.read(read, 2);
        written(both, budget);
        std::ostringstream rest;
        rest << both.rdbuf();
        EXPECT_EQ(std::string(read) + rest.str(), "head " + document) << budget;
    }

    // A failure leaves the same text as line after line.
    TableGenerator::Result failing = longTable(9001);
    failing.columns[3].resize(7001);
    const Written serial = write(failing, desktopOptions(), 1);
    ASSERT_FALSE(serial.failure.empty());
    for (const std::int32_t budget : {1, 8}) {
        const testing::BudgetScope scope(budget);
        std::ostringstream out;
        out << "before ";
        try {
            out << FormatTableTextJson(desktopOptions(), failing);
            ADD_FAILURE() << "no failure at budget " << budget;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), serial.failure);
        }
        EXPECT_EQ(out.str(), "before " + serial.text) << budget;
    }
}

TEST(JsonTableDocumentBlocks, CompactAndPlainColumnsWriteTheSameBytes)
{
    // The long table's columns are stored by kind (the integers with their
    // empty cells); the same cells as plain vectors print the same documents.
    const TableGenerator::Result compact = longTable(3001);
    TableGenerator::Result plain = compact;
    for (std::size_t c = 0; c < plain.columns.size(); ++c) {
        EXPECT_TRUE(compact.columns[c].isCompact()) << c;
        (void)plain.columns[c].begin();
        EXPECT_FALSE(plain.columns[c].isCompact()) << c;
    }
    for (const bool gathered : {false, true})
        for (const bool stringify : {false, true}) {
            FormatTableTextJsonOptions options = desktopOptions();
            options.gathered = gathered;
            options.setStringify(stringify).setInvalidAsNullValue(!stringify);
            const Written fromCompact = write(compact, options, 4);
            EXPECT_EQ(fromCompact.failure, "");
            EXPECT_EQ(fromCompact.text, write(plain, options, 1).text) << gathered << stringify;
        }
}

} // namespace
} // namespace ambrix
