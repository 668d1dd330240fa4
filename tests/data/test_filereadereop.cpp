// The C04 reader: header checks, dates, joins, and the real files against
// python3-astropy's IERS-B reader.
#include "data/filereadereop.h"

#include "shareddata.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

// Reference for one whole column: a hash that reveals a change in any value's bits, and a sum that
// shows how large a difference is.
struct AstropyColumn {
    const char* name;
    std::uint64_t hash;
    double sum;
};
struct AstropyRow {
    std::size_t index;
    double values[16];
};
#include "reference/eop_astropy_reference.inc"

using test::TempDir;
using ::testing::HasSubstr;

const std::string titleLine = "      Date      MJD      x          y        UT1-UTC       LOD         dX        dY        "
                              "x Err     y Err   UT1-UTC Err  LOD Err     dX Err       dY Err  ";
const std::string unitsLine = "                         \"          \"           s           s          \"         \"";
const std::string zeroHourLine = "     (0h UTC)";

// Builds a row of sixteen columns, with UT1-UTC at index 6. The fourth column stays at 60000
// whatever the date, so tests on dates rest on the first three alone. The day is a double so that
// a test can write 29.7 or 1e300.
std::string row(int year, int month, double day, double ut1mutc = -0.01)
{
    std::ostringstream out;
    out << year << ' ' << month << ' ' << day << " 60000 0.1 0.2 " << ut1mutc
        << " 0.001 0.0003 -0.0001 0.00003 0.00002 0.00001 0.00001 0.00006 0.00005";
    return out.str();
}

std::string joinLines(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// A header of the C04 form followed by the rows.
std::string c04(const std::vector<std::string>& rows, const char* end = "\n")
{
    std::vector<std::string> lines{" EOP (IERS) 14 C04 TIME SERIES", "", titleLine, unitsLine, zeroHourLine, ""};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return joinLines(lines, end);
}

FileReaderEOP readText(const std::string& text)
{
    TempDir dir;
    FileReaderEOP reader;
    reader.readFile(dir.write("eop.txt", text), -1, -1);
    return reader;
}

// Catches std::exception, so an std::out_of_range from the reader also comes back as text instead
// of ending the test.
std::string errorOf(const std::string& text)
{
    try {
        readText(text);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// 64-bit FNV-1a over the bytes of the doubles in memory order; the multiplication wraps modulo
// 2^64 by design. Unlike ==, it tells 0.0 from -0.0. The result depends on the order of the values
// and on the byte order of the machine, so the reference hashes hold only for the byte order they
// were made with.
std::uint64_t fnv1a(const std::vector<double>& values)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const double v : values) {
        unsigned char bytes[8];
        std::memcpy(bytes, &v, 8);
        for (const unsigned char b : bytes) {
            h ^= b;
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

TEST(FileReaderEOP, ExpectedTitleLineHas133Characters)
{
    // Other tests compare this line only with itself, so the fixed length is what would reveal a
    // character lost or added in the literal.
    EXPECT_EQ(std::strlen(FileReaderEOP::expectedTitleLine), 133u);
}

struct HeaderCase {
    const char* name;
    std::vector<std::string> header;
    std::string error; // empty: accepted
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class EopHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(EopHeaders, Check)
{
    const HeaderCase& c = GetParam();
    std::vector<std::string> lines = c.header;
    // The two rows are consecutive days across the leap day, so the row check has nothing to
    // report and the header alone decides the result.
    lines.push_back(row(2024, 2, 29));
    lines.push_back(row(2024, 3, 1));
    ::testing::internal::CaptureStdout();
    // A column order error also prints to standard output, which is captured to keep the log
    // readable. Since errorOf turns exceptions into text, the capture is ended in either case.
    const std::string error = errorOf(joinLines(lines));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, c.error.empty() ? "no error" : c.error);
}

// Blanks between titles may vary, but "x  Err" with two blanks inside a title is refused. The
// accepted headers end with a blank line, with the "(0h UTC)" line, or with one line of text right
// after it. In "ZeroHourThenTwoLines" the last header line, number 4, is none of these and is
// reported as bad data: a first row containing text would likewise be taken for a header line.
INSTANTIATE_TEST_SUITE_P(
    Headers, EopHeaders,
    ::testing::Values(
        HeaderCase{"ZeroHourThenBlank", {titleLine, zeroHourLine, ""}, ""},
        HeaderCase{"ZeroHourLast", {titleLine, unitsLine, zeroHourLine}, ""},
        HeaderCase{"ZeroHourThenAnyText", {titleLine, zeroHourLine, "some note"}, ""},
        HeaderCase{"ZeroHourThenTwoLines",
                   {titleLine, zeroHourLine, "one", "two"},
                   "file format error: line 4: data must contain only numbers"},
        HeaderCase{"ZeroHourOtherCase", {titleLine, "  (0H utc)", ""}, ""},
        HeaderCase{"ZeroHourBeforeTitle", {zeroHourLine, titleLine, "  "}, ""},
        HeaderCase{"NoZeroHour", {titleLine, "  "}, "file format error: (0h UTC) not found"},
        HeaderCase{"TitlesOtherSpacingAndCase",
                   {"Date MJD x y UT1-UTC LOD dX dY x Err y Err UT1-UTC Err LOD Err dX Err dY Err",
                    "(0h utc)"},
                   ""},
        HeaderCase{"ExpectedLineItself", {FileReaderEOP::expectedTitleLine, zeroHourLine, ""}, ""},
        HeaderCase{"ThirteenthTitleDY",
                   {"  Date MJD x y UT1-UTC LOD dX dY x Err y Err UT1-UTC Err LOD Err dY Err dY Err  ", zeroHourLine},
                   ""},
        HeaderCase{"TwoTitlesSwapped",
                   {"  Date MJD y x UT1-UTC LOD dX dY x Err y Err UT1-UTC Err LOD Err dX Err dY Err", zeroHourLine},
                   "file format error: column order have changed"},
        HeaderCase{"TwoBlanksInsideErrTitle",
                   {"  Date MJD x y UT1-UTC LOD dX dY x  Err y Err UT1-UTC Err LOD Err dX Err dY Err", zeroHourLine},
                   "file format error: column order have changed"},
        HeaderCase{"NoTitle", {zeroHourLine, ""}, "file format error: column order have changed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReaderEOP, ChecksOnStoredAndGivenLines)
{
    const FileReaderEOP reader = readText(c04({row(2024, 1, 1)}));
    EXPECT_NO_THROW(reader.checkEopHeaderValidity());
    EXPECT_THROW(reader.checkHas0hUtc({titleLine}), std::runtime_error);
    // Text after "(0h UTC)" on the same line is accepted.
    EXPECT_NO_THROW(reader.checkEndHeaderIsValid({"x", " (0h UTC) then text"}));
    try {
        reader.checkEndHeaderIsValid({"x"});
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "file format error: line 1: data must contain only numbers");
    }
}

TEST(FileReaderEOP, ColumnOrderErrorWritesExpectedAndFoundLines)
{
    const std::string swapped = "  Date MJD y x UT1-UTC LOD dX dY x Err y Err UT1-UTC Err LOD Err dX Err dY Err";
    ::testing::internal::CaptureStdout();
    // Two header lines contain "UT1-UTC"; the later one, with the swapped titles, is the one
    // printed as found.
    const std::string error = errorOf(joinLines({"UT1-UTC first", swapped, zeroHourLine, "", row(2024, 1, 1)}));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "file format error: column order have changed");
    EXPECT_EQ(out, "Excepted: " + std::string(FileReaderEOP::expectedTitleLine) + "\nFound: " + swapped + "\n");

    // No line holds "UT1-UTC" in that case: the found line is empty.
    ::testing::internal::CaptureStdout();
    // The search for the line to print distinguishes upper and lower case, unlike the one for "(0h
    // UTC)", so "ut1-utc" does not count.
    errorOf(joinLines({"ut1-utc lower", zeroHourLine, "", row(2024, 1, 1)}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Excepted: " + std::string(FileReaderEOP::expectedTitleLine) + "\nFound: \n");
}

TEST(FileReaderEOP, DatesFromTheFirstThreeColumns)
{
    // The day 29.7 becomes 29 at hour 0: the fraction is cut off, not carried into the time. The
    // row of 1 March then still counts as the next day.
    const FileReaderEOP reader = readText(c04({row(2024, 2, 29.7), row(2024, 3, 1)}));
    ASSERT_EQ(reader.getDates().size(), 2u);
    const GregorianCalendarDateRaw first = reader.getDates()[0].data();
    EXPECT_EQ(first.year, 2024);
    EXPECT_EQ(first.month, 2);
    EXPECT_EQ(first.day, 29);
    EXPECT_EQ(first.hour, 0);
    EXPECT_EQ(first.minute, 0);
    EXPECT_EQ(first.second, 0.0);
    EXPECT_EQ(reader.getColumnData().size(), 16u);
    EXPECT_EQ(reader.getColumnData()[6][0], -0.01);
}

// A removed, repeated or swapped day would make the interpolation mix rows of
// other dates: the rows must follow each other day by day (across a month, a
// year and a leap day alike).
TEST(FileReaderEOP, RowsMustFollowDayByDay)
{
    const struct {
        const char* label;
        std::vector<std::string> rows;
        std::string error; // empty: accepted
    } cases[] = {
        {"a jump of weeks", {row(2023, 12, 31), row(2024, 1, 1), row(2024, 2, 28), row(2024, 2, 29)},
         "file format error: line 9: the row of 2024-02-28 does not follow the row of 2024-01-01 by one day"},
        {"a removed day", {row(2024, 1, 1), row(2024, 1, 2), row(2024, 1, 4)},
         "file format error: line 9: the row of 2024-01-04 does not follow the row of 2024-01-02 by one day"},
        {"a repeated day", {row(2024, 1, 1), row(2024, 1, 1), row(2024, 1, 2)},
         "file format error: line 8: the row of 2024-01-01 does not follow the row of 2024-01-01 by one day"},
        {"swapped days", {row(2024, 1, 1), row(2024, 1, 3), row(2024, 1, 2)},
         "file format error: line 8: the row of 2024-01-03 does not follow the row of 2024-01-01 by one day"},
        {"a missing leap day", {row(2024, 2, 28), row(2024, 3, 1)},
         "file format error: line 8: the row of 2024-03-01 does not follow the row of 2024-02-28 by one day"},
        {"across a year and a leap day", {row(2023, 12, 31), row(2024, 1, 1)}, ""},
        {"across a leap day", {row(2024, 2, 28), row(2024, 2, 29), row(2024, 3, 1)}, ""},
        {"a row that is no date is left to the time-scale conversion", {row(2024, 1, 1), row(2024, 13, 1)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.write("eop.txt", c04(c.rows));
        FileReaderEOP reader;
        std::string error;
        try {
            reader.readFile(path, -1, -1);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        // For a break in the days readFile adds the path to the message, so the expected text is
        // completed here. An accepted case leaves the string empty.
        EXPECT_EQ(error, c.error.empty() ? "" : c.error + ", in the file '" + path + "'");
    }
}

TEST(FileReaderEOP, CrLfFileReadsLikeLf)
{
    const FileReaderEOP lf = readText(c04({row(2024, 2, 29), row(2024, 3, 1)}));
    // The carriage return must go from header lines as well as from rows, otherwise the comparison
    // of header lines would fail.
    const FileReaderEOP crlf = readText(c04({row(2024, 2, 29), row(2024, 3, 1)}, "\r\n"));
    EXPECT_EQ(crlf.getColumnData(), lf.getColumnData());
    EXPECT_EQ(crlf.getReader().getHeaderLines(), lf.getReader().getHeaderLines());
}

TEST(FileReaderEOP, ValidHeaderWithoutRowsIsOutOfRange)
{
    TempDir dir;
    FileReaderEOP reader;
    // The header passes its checks and the failure comes afterwards, from the absent data.
    // std::out_of_range is a logic_error, so a handler for std::runtime_error does not catch it.
    EXPECT_THROW(reader.readFile(dir.write("eop.txt", c04({})), -1, -1), std::out_of_range);
}

TEST(FileReaderEOP, FewerThanThreeColumnsIsOutOfRange)
{
    TempDir dir;
    FileReaderEOP reader;
    // A date needs the columns at index 0 to 2; rows of two numbers pass as numeric data but have
    // no day column.
    EXPECT_THROW(reader.readFile(dir.write("eop.txt", c04({"2024 2", "2024 3"})), -1, -1), std::out_of_range);
}

TEST(FileReaderEOP, HugeDateFieldDoesNotOverflow)
{
    const FileReaderEOP reader = readText(c04({row(2024, 2, 1e300)}));
    // Converting 1e300 to int directly is undefined behaviour in C++, so the value has to be
    // limited first; the result is the largest 32-bit int. With a single row there is no neighbour
    // to compare it with.
    EXPECT_EQ(reader.getDates()[0].data().day, 2147483647);
}

TEST(FileReaderEOP, PushBackFromTheFourthRow)
{
    FileReaderEOP target = readText(c04({row(2024, 1, 1)}));
    const FileReaderEOP other =
        readText(c04({row(2023, 12, 30), row(2023, 12, 31), row(2024, 1, 1), row(2024, 1, 2, 0.5), row(2024, 1, 3)}));
    const std::vector<std::string> header = target.getReader().getHeaderLines();
    // Index 3 skips 30 December, 31 December and 1 January, so 2 January follows the target's own
    // row. Dates and columns must grow together, here from one entry to three; the 0.5 at index 6
    // marks the first appended row.
    target.pushBack(other, 3);
    ASSERT_EQ(target.getDates().size(), 3u);
    EXPECT_EQ(target.getDates()[1].data().day, 2);
    EXPECT_EQ(target.getDates()[2].data().day, 3);
    for (const std::vector<double>& column : target.getColumnData())
        EXPECT_EQ(column.size(), 3u);
    EXPECT_EQ(target.getColumnData()[6][1], 0.5);
    EXPECT_EQ(target.getReader().getHeaderLines(), header);
}

TEST(FileReaderEOP, StreamOutputWritesRowsOnly)
{
    // Four columns are enough to load: dates need three, and the full sixteen are not demanded.
    // Unlike the output of the plain reader, the header is left out.
    const FileReaderEOP reader = readText(c04({"2024 1 2 60311", "2024 1 3 60312.5"}));
    std::ostringstream out;
    out << reader;
    EXPECT_EQ(out.str(), "2024 1 2 60311 \n2024 1 3 60312.5 \n");
}

TEST(FileReaderEOP, RealSolutionFileMatchesAstropyRowByRow)
{
    const std::string path = test::sharedDataPath("eop/eopc04_IAU2000.62-now");
    ASSERT_SHARED_DATA(path);
    FileReaderEOP reader;
    reader.readFile(path, -1, -1);
    ASSERT_EQ(reader.getColumnData().size(), 16u);
    ASSERT_EQ(reader.getRowCount(), astropyRowCount);
    for (std::size_t j = 0; j < 16; ++j) {
        const std::vector<double>& column = reader.getColumnData()[j];
        ASSERT_EQ(column.size(), astropyRowCount) << astropyColumns[j].name;
        // Bit-for-bit check of the whole column against the reference.
        EXPECT_EQ(fnv1a(column), astropyColumns[j].hash) << astropyColumns[j].name;
        double sum = 0;
        for (const double v : column)
            sum += v;
        // The tolerance is relative for large sums, while the added 1.0 keeps it from shrinking to
        // zero for a sum near zero. A sum of 1000 may differ by about 1e-6.
        EXPECT_NEAR(sum, astropyColumns[j].sum, 1e-9 * (1.0 + std::fabs(astropyColumns[j].sum)))
            << astropyColumns[j].name;
    }
    // A hash cannot say where a difference lies, so selected rows are compared value by value,
    // with row and column in the message. The dates must agree with the first three columns of the
    // same row.
    for (const AstropyRow& expected : astropyRows) {
        for (std::size_t j = 0; j < 16; ++j)
            EXPECT_EQ(reader.getColumnData()[j][expected.index], expected.values[j])
                << "row " << expected.index << " column " << astropyColumns[j].name;
        const GregorianCalendarDateRaw date = reader.getDates()[expected.index].data();
        EXPECT_EQ(date.year, static_cast<int>(expected.values[0]));
        EXPECT_EQ(date.month, static_cast<int>(expected.values[1]));
        EXPECT_EQ(date.day, static_cast<int>(expected.values[2]));
    }
}

TEST(FileReaderEOP, RealExtendedFileLoads)
{
    const std::string path = test::sharedDataPath("eop/eopc04_IAU2000_extended.txt");
    ASSERT_SHARED_DATA(path);
    FileReaderEOP reader;
    reader.readFile(path, -1, -1);
    ASSERT_EQ(reader.getColumnData().size(), 16u);
    const GregorianCalendarDateRaw first = reader.getDates().front().data();
    const GregorianCalendarDateRaw last = reader.getDates().back().data();
    EXPECT_EQ(first.year, 1962);
    EXPECT_EQ(last.year, 2027);
    EXPECT_EQ(last.month, 8);
    EXPECT_EQ(last.day, 21);
    // One row per day from 1962-01-01 (MJD 37665) to 2027-08-21 (MJD 61638).
    EXPECT_EQ(reader.getRowCount(), static_cast<std::size_t>(61638 - 37665 + 1));
    // Index 3 holds the MJD. The last value and the row count, 61638 - 37665 + 1 = 23974 with both
    // end days included, must fit together.
    EXPECT_EQ(reader.getColumnData()[3].back(), 61638.0);
}

} // namespace
} // namespace ambrix
