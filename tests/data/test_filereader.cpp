/*
 * Checks how numeric text is split into header lines and columns of doubles, and what a reader
 * holds after a failed read, a second read or an append. Two parameterized suites write given
 * bytes to a temporary file and read it back in binary mode; one compares header and data, the
 * other the exact error text. The remaining tests mostly work on string streams. Data is compared
 * column by column, so the rows "1 2" and "3 4" appear as {{1, 3}, {2, 4}}.
 */
#include "data/filereader.h"

#include "base/exceptions.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::TempDir;
using ::testing::HasSubstr;
using Columns = std::vector<std::vector<double>>;
using Lines = std::vector<std::string>;

// Reads bytes from a file in binary mode, as the EOP and spline readers do.
FileReader readBytes(const std::string& bytes, std::int32_t header, std::int32_t columns)
{
    TempDir dir;
    FileReader reader;
    // The binary flag keeps carriage returns on platforms whose text mode would drop them, so the
    // CR LF case tests the reader itself.
    reader.readFile(dir.write("f.txt", bytes), header, columns, std::ios_base::binary);
    return reader;
}

// Only std::runtime_error becomes text; an exception of another kind leaves the helper and fails
// the test. A read that succeeds gives "no error", which differs from the expected messages.
std::string errorOf(const std::string& bytes, std::int32_t header, std::int32_t columns)
{
    try {
        readBytes(bytes, header, columns);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// A header of -1 searches for the first line of numbers, 0 or another negative value means no
// header, and a positive value takes that many lines whatever they hold. With columns at -1 the
// first data row fixes how many are kept.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::int32_t header;
    std::int32_t columns;
    Lines headerLines;
    Columns data;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class FileReaderRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileReaderRead, HeaderAndColumns)
{
    const ReadCase& c = GetParam();
    const FileReader reader = readBytes(c.bytes, c.header, c.columns);
    EXPECT_EQ(reader.getHeaderLines(), c.headerLines);
    EXPECT_EQ(reader.getColumnData(), c.data);
}

// In "TwoOfFiveColumns" reading stops after two numbers per row, so "text" in third place does no
// harm. In "LaterRowMayHoldMore" the first row fixes two columns and the 5 is dropped. The lambda
// turns the names into test names, so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Files, FileReaderRead,
    ::testing::Values(
        ReadCase{"AutoHeaderFirstLineIsData", "1 2\n3 4\n", -1, -1, {}, {{1, 3}, {2, 4}}},
        ReadCase{"AutoHeaderBlankAndTextLines", "title\n   \nx y\n5 6\n", -1, -1, {"title", "   ", "x y"}, {{5}, {6}}},
        ReadCase{"AutoHeaderMixedLineIsHeader", "1 2 a\n7 8\n", -1, -1, {"1 2 a"}, {{7}, {8}}},
        ReadCase{"AutoHeaderOnlyHeader", "a\nb\n", -1, -1, {"a", "b"}, {}},
        ReadCase{"FixedHeaderLongerThanFile", "1 2\n3 4\n", 3, -1, {"1 2", "3 4"}, {}},
        ReadCase{"FixedHeaderTakesNumbers", "1 2\n3 4\n", 1, -1, {"1 2"}, {{3}, {4}}},
        ReadCase{"NoHeader", "1 2\n3 4", 0, -1, {}, {{1, 3}, {2, 4}}},
        ReadCase{"OtherNegativeMeansNoHeader", "1 2\n3 4\n", -5, -1, {}, {{1, 3}, {2, 4}}},
        ReadCase{"SignsAndExponents", "1.5 -2e3 +7\n", 0, -1, {}, {{1.5}, {-2000}, {7}}},
        ReadCase{"TwoOfFiveColumns", "1 2 3 4 5\n6 7 text 9 10\n", 0, 2, {}, {{1, 6}, {2, 7}}},
        ReadCase{"ZeroColumnsReadsNothing", "1 2\nnot numbers\n", 0, 0, {}, {}},
        ReadCase{"LaterRowMayHoldMore", "1 2\n3 4 5\n", 0, -1, {}, {{1, 3}, {2, 4}}},
        ReadCase{"CrLfHeaderAndData", "head\r\n1 2\r\n3 4\r\n", -1, -1, {"head"}, {{1, 3}, {2, 4}}},
        ReadCase{"LfOnlySameColumns", "head\n1 2\n3 4\n", -1, -1, {"head"}, {{1, 3}, {2, 4}}},
        ReadCase{"EmptyFile", "", -1, -1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::string bytes;
    std::int32_t header;
    std::int32_t columns;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class FileReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FileReaderErrors, Message)
{
    const ErrorCase& c = GetParam();
    EXPECT_EQ(errorOf(c.bytes, c.header, c.columns), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReaderErrors,
    ::testing::Values(
        ErrorCase{"EmptyLineInsideData", "h\n1 2\n\n3 4\n", -1, -1,
                  "file format error: line 3: data must contain only numbers"},
        ErrorCase{"BlankLineAfterLastRow", "1 2\n3 4\n  \n", -1, -1,
                  "file format error: line 3: data must contain only numbers"},
        ErrorCase{"GluedTokenOnFirstRow", "x\ny\n1 2 3abc\n", 2, -1,
                  "file format error: line 3: data must contain only numbers"},
        ErrorCase{"FewerNumbersThanRetained", "1 2 3\n4 5\n", 0, -1,
                  "file format error: line 2: data must contain only numbers"},
        ErrorCase{"TooManyColumnsAsked", "1 2 3 4 5 6\n", 0, 7, "fileReader: Numbers of column asked too big"},
        ErrorCase{"TextInRetainedColumn", "1 2\n3 x\n", 0, 2,
                  "file format error: line 2: data must contain only numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count is that of the pattern's matches, not of tokens between blanks, so "3abc" adds one
// through its leading 3. A first row with such a token therefore sets three columns and fails only
// when its values are read.
TEST(FileReader, GluedTokenCountsAsOneNumber)
{
    FileReader reader;
    EXPECT_EQ(reader.getNbrOfColumn("1 2 3abc", std::regex(FileReader::numberPattern)), 3);
    // A hyphenated date: the year, then month and day with their minus signs.
    EXPECT_EQ(reader.getNbrOfColumn("2024-02-29", std::regex(FileReader::numberPattern)), 3);
}

TEST(FileReader, FailedRowKeepsColumnsOfEqualLength)
{
    FileReader reader;
    std::istringstream stream("1 2\n3 4\n5\n");
    EXPECT_THROW(reader.readStream(stream, 0, -1), std::runtime_error);
    // The 5 of the incomplete third row must not stay in the first column, or the columns would
    // differ in length. The two complete rows before it are kept.
    EXPECT_EQ(reader.getColumnData(), (Columns{{1, 3}, {2, 4}}));
}

TEST(FileReader, MissingFileIsTheOpenDataError)
{
    TempDir dir;
    FileReader reader;
    const std::string path = dir.file("absent.txt");
    try {
        reader.readFile(path, -1, -1);
        FAIL() << "no error";
    } catch (const internal::IORecusiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Open data, of the file: '" + path + "', fails : "));
    }
}

TEST(FileReader, SecondReadReplacesTheFirst)
{
    TempDir dir;
    FileReader reader;
    reader.readFile(dir.write("a.txt", "first\n1 2 3\n4 5 6\n"), -1, -1);
    // The first read left two rows of three columns; the single column expected here shows that no
    // older column or header line remains.
    reader.readFile(dir.write("b.txt", "second\n7\n"), -1, -1);
    EXPECT_EQ(reader.getHeaderLines(), Lines{"second"});
    EXPECT_EQ(reader.getColumnData(), Columns{{7}});
}

TEST(FileReader, StreamReadFromAnyPosition)
{
    FileReader reader;
    std::istringstream stream("h\n1 2\n");
    std::string skipped;
    std::getline(stream, skipped);
    reader.readStream(stream, -1, -1);
    // The getline above has already consumed "h", yet it is found again: readStream goes back to
    // the start of the stream.
    EXPECT_EQ(reader.getHeaderLines(), Lines{"h"});
    EXPECT_EQ(reader.getColumnData(), (Columns{{1}, {2}}));
}

TEST(FileReader, PushBackAppendsRowsFromIndex)
{
    FileReader target;
    FileReader other;
    std::istringstream a("h\n0 0\n");
    std::istringstream b("g\n1 10\n2 20\n3 30\n4 40\n5 50\n");
    target.readStream(a, -1, -1);
    other.readStream(b, -1, -1);
    // The index counts rows from zero, so 2 skips "1 10" and "2 20" and appends three rows. Only
    // data is appended: the header "g" of the other reader is not taken over.
    target.pushBack(other, 2);
    EXPECT_EQ(target.getColumnData(), (Columns{{0, 3, 4, 5}, {0, 30, 40, 50}}));
    EXPECT_EQ(target.getHeaderLines(), Lines{"h"});
    target.pushBack(other, 9); // past the end: nothing
    EXPECT_EQ(target.getRowCount(), 4u);
}

TEST(FileReader, PushBackFromWiderReaderFailsAfterExtendingEarlierColumns)
{
    FileReader target;
    FileReader other;
    std::istringstream a("1\n");
    std::istringstream b("7 8\n");
    target.readStream(a, 0, -1);
    other.readStream(b, 0, -1);
    // Columns are extended in order: the first receives the 7, then the second has no counterpart
    // in the target. The append is not undone, so after the exception the target is longer than
    // before.
    EXPECT_THROW(target.pushBack(other, 0), std::out_of_range);
    EXPECT_EQ(target.getColumnData(), (Columns{{1, 7}}));
}

TEST(FileReader, StreamOutputWritesHeaderThenRows)
{
    FileReader reader;
    std::istringstream stream("a b\n1.5 2\n3 -4\n");
    reader.readStream(stream, -1, -1);
    std::ostringstream out;
    out << reader;
    // A blank follows each number, the last of a row included, while header lines are written back
    // as they were read.
    EXPECT_EQ(out.str(), "a b\n1.5 2 \n3 -4 \n");

    FileReader empty;
    std::ostringstream none;
    none << empty;
    EXPECT_EQ(none.str(), "");
}

} // namespace
} // namespace ambrix
