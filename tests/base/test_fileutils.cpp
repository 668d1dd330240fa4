/*
 * Checks the file helpers against real files and the string helpers against fixed texts. Each file
 * test that needs a path builds its own TempDir, then reads or writes through the helpers, often
 * with a callback that works on the opened stream. Failures must arrive as IORecusiveError; where
 * the system's reason is known, the whole message is compared with fileFailureWhat, otherwise only
 * its start.
 */
#include "base/fileutils.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace ambrix {
namespace {

using test::TempDir;
using Lines = std::vector<std::string>;

// Taken from the standard library at run time, because the wording of this message differs between
// implementations.
std::string ioStreamCodeMessage() { return std::make_error_code(std::io_errc::stream).message(); }

// The full what() of a file failure of this system.
std::string fileFailureWhat(const std::string& action, const std::string& path, int errorNumber)
{
    // The code's text occurs twice: with X for it, a missing file p gives "Open data, of the file:
    // 'p', fails : No such file or directory (X): X".
    const std::string code = ioStreamCodeMessage();
    return action + ", of the file: '" + path + "', fails : " + std::strerror(errorNumber) + " (" + code + "): " + code;
}

// The name also becomes the suffix of the generated test, so it must be unique and valid in a
// GoogleTest name.
struct LinesCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinesCase.
void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class ReadLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReadLines, SplitsAtLineFeeds)
{
    TempDir dir;
    const std::string path = dir.write("f.txt", GetParam().bytes);
    // Both line readers must agree, while the string reader returns the bytes untouched, with the
    // final line feed that the lines no longer show.
    EXPECT_EQ(getDataFromFileAsVectorString(path), GetParam().lines);
    EXPECT_EQ(getDataFromFile(path), GetParam().lines);
    EXPECT_EQ(getDataFromFileAsString(path), GetParam().bytes);
}

// A line feed ends a line instead of separating two: "a\nb\n" has two lines, not three, and "\n"
// has one empty line, while an empty file has none.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLines,
    ::testing::Values(LinesCase{"Empty", "", {}},
                      LinesCase{"OneLineFeed", "\n", {""}},
                      LinesCase{"NoFinalLineFeed", "a\nb", {"a", "b"}},
                      LinesCase{"FinalLineFeed", "a\nb\n", {"a", "b"}},
                      LinesCase{"EmptyLineInside", "a\n\nb\n", {"a", "", "b"}},
                      LinesCase{"CarriageReturnKept", "a\r\nb", {"a\r", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenAndRead, MissingFileFailsWithOpenDataNamingThePath)
{
    TempDir dir;
    const std::string path = dir.file("missing.json");
    try {
        getDataFromFileAsString(path);
        FAIL() << "no exception";
    } catch (const internal::IORecusiveError& e) {
        EXPECT_EQ(std::string(e.what()), fileFailureWhat("Open data", path, ENOENT));
        EXPECT_EQ(e.code(), std::io_errc::stream);
    }
}

TEST(OpenAndRead, DirectoryIsAReadFailureNotAnEmptyFile)
{
    TempDir dir;
    // On Linux a directory can be opened for reading and only the read itself fails, so a check of
    // the open alone would let it pass as an empty file.
    const std::string path = dir.path().string();
    EXPECT_THROW(getDataFromFileAsString(path), internal::IORecusiveError);
    try {
        getDataFromFileAsVectorString(path);
        FAIL() << "no exception";
    } catch (const internal::IORecusiveError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that leaves the system's reason open.
        EXPECT_EQ(std::string(e.what()).rfind("Open data, of the file: '" + path + "', fails : ", 0), 0u) << e.what();
    }
}

TEST(OpenAndRead, NestedFailurePassesThroughNamingTheInnerFile)
{
    TempDir dir;
    const std::string outer = dir.write("outer.txt", "inner.txt\n");
    const std::string inner = dir.file("inner.txt");
    std::string target;
    try {
        // The reader ignores the outer stream and fails on the inner file. Comparing the whole
        // message proves that the outer call adds no text of its own.
        openAndRead<std::string>(
            outer, [&](std::istream&, std::string& t) { t = getDataFromFileAsString(inner); }, target);
        FAIL() << "no exception";
    } catch (const internal::IORecusiveError& e) {
        EXPECT_EQ(std::string(e.what()), fileFailureWhat("Open data", inner, ENOENT));
    }
}

TEST(OpenAndRead, OtherExceptionsFromTheReaderPassUnchanged)
{
    TempDir dir;
    const std::string path = dir.write("f.txt", "x");
    int target = 0;
    EXPECT_THROW(openAndRead<int>(path, [](std::istream&, int&) { throw std::logic_error("parse"); }, target),
                 std::logic_error);
}

TEST(OpenAndRead, EndOfDataKeepsWhatWasRead)
{
    TempDir dir;
    const std::string path = dir.write("n.txt", "1 2 3");
    std::vector<int> numbers;
    openAndRead<std::vector<int>>(
        path,
        [](std::istream& in, std::vector<int>& t) {
            // The loop has no exit of its own: it relies on the stream throwing when an extraction
            // fails. Reading 3 still succeeds; the fourth extraction finds nothing, and
            // openAndRead takes that as the end of the data.
            for (int v;;) {
                in >> v;
                t.push_back(v);
            }
        },
        numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

TEST(OpenAndRead, ParseFailureBeforeTheEndIsAnOpenDataError)
{
    TempDir dir;
    const std::string path = dir.write("n.txt", "1 x 3");
    std::vector<int> numbers;
    EXPECT_THROW(openAndRead<std::vector<int>>(
                     path,
                     [](std::istream& in, std::vector<int>& t) {
                         // The second extraction stops at 'x' with input still left, so the same
                         // kind of stream failure must now count as an error, not as the end.
                         for (int v;;) {
                             in >> v;
                             t.push_back(v);
                         }
                     },
                     numbers),
                 internal::IORecusiveError);
}

// Reads 4-byte records until the end.
std::vector<std::string> readRecords(const std::string& path)
{
    std::vector<std::string> records;
    openAndRead<std::vector<std::string>>(
        path,
        [&](std::istream& in, std::vector<std::string>& t) {
            // The buffer is reused for each record, so the bytes are copied out with an explicit
            // size, which also keeps zero bytes.
            std::array<char, 4> record{};
            while (readBinaryRecord(in, record, path))
                t.emplace_back(record.data(), record.size());
        },
        records, std::ios_base::binary);
    return records;
}

TEST(ReadBinaryRecord, WholeRecordsThenCleanEnd)
{
    TempDir dir;
    // The lengths 8 and 4 are needed because a string built from the bare literal would stop at
    // its first zero byte.
    EXPECT_EQ(readRecords(dir.write("r.bin", std::string("abcd\0\0\0\1", 8))),
              (std::vector<std::string>{"abcd", std::string("\0\0\0\1", 4)}));
    EXPECT_TRUE(readRecords(dir.write("e.bin", "")).empty());
}

TEST(ReadBinaryRecord, RecordCutByTheEndOfTheFileIsAnError)
{
    TempDir dir;
    // Six bytes hold one whole record, "abcd", and two bytes of a second. The short second read
    // must raise ENODATA instead of ending the loop quietly.
    const std::string path = dir.write("cut.bin", "abcdef");
    try {
        readRecords(path);
        FAIL() << "a truncated file was read as complete";
    } catch (const internal::IORecusiveError& e) {
        EXPECT_EQ(std::string(e.what()), fileFailureWhat("Open data", path, ENODATA));
    }
}

TEST(OpenAndWrite, WritesAndTruncates)
{
    TempDir dir;
    // The old content is longer than the new, so a missing truncation would leave a visible tail.
    const std::string path = dir.write("out.txt", "old content that is longer");
    openAndWrite(path, [](std::ostream& out) { out << "new\n"; });
    EXPECT_EQ(getDataFromFileAsString(path), "new\n");
}

TEST(OpenAndWrite, UnwritableTargetFailsWithWriteData)
{
    TempDir dir;
    const std::string path = dir.file("no/such/dir/out.txt");
    try {
        openAndWrite(path, [](std::ostream& out) { out << "x"; });
        FAIL() << "no exception";
    } catch (const internal::IORecusiveError& e) {
        EXPECT_EQ(std::string(e.what()), fileFailureWhat("Write data", path, ENOENT));
    }
}

TEST(OpenAndWrite, FullDeviceIsReportedNotTakenForSuccess)
{
    // This Linux device opens normally but refuses written data. One byte can wait in the stream's
    // buffer, so the error may show only at the flush, after the callback has returned.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is not available";
    try {
        openAndWrite("/dev/full", [](std::ostream& out) { out << "x"; });
        FAIL() << "a failed flush was reported as success";
    } catch (const internal::IORecusiveError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Write data, of the file: '/dev/full', fails : ", 0), 0u) << e.what();
    }
}

TEST(OpenAndWrite, NestedFailurePassesThrough)
{
    TempDir dir;
    const std::string inner = dir.file("missing.txt");
    EXPECT_THROW(
        {
            try {
                // The output file opens without trouble; the read inside the callback fails, and
                // its "Open data" message must not turn into a "Write data" one.
                openAndWrite(dir.file("out.txt"), [&](std::ostream&) { getDataFromFileAsString(inner); });
            } catch (const internal::IORecusiveError& e) {
                EXPECT_EQ(std::string(e.what()), fileFailureWhat("Open data", inner, ENOENT));
                // Rethrown so that the enclosing EXPECT_THROW still sees the exception after its
                // text has been checked.
                throw;
            }
        },
        internal::IORecusiveError);
}

TEST(BuildString, ListsTheItemsQuoted)
{
    EXPECT_EQ(buildStringFromVectorString({}), "[  ]");
    EXPECT_EQ(buildStringFromVectorString({"a"}), "[ 'a' ]");
    EXPECT_EQ(buildStringFromVectorString({"a", "b"}), "[ 'a', 'b' ]");
    // An empty first item: the next still gets its separator.
    EXPECT_EQ(buildStringFromVectorString({"", "b"}), "[ '', 'b' ]");
    // The keys come out in the map's own order, by character code: 'B' sorts before 'a'. The
    // values play no part.
    const std::map<std::string, int> map{{"b", 1}, {"B", 2}, {"a", 3}};
    EXPECT_EQ(buildStringFromKeysMap(map), "[ 'B', 'a', 'b' ]");
}

TEST(StringNumbers, IsDigit)
{
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"0", true}, {"007", true}, {"-1", false}, {"+1", false},
        {"1.5", false}, {" 1", false}, {"12a", false}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(internal::stringnumbers::isDigit(text), expected) << '"' << text << '"';
}

TEST(StringNumbers, ToStringIsFixedPointWithAPoint)
{
    // 2.5 and -0.125 are exact in binary, so the next two cases are true ties and go to the even
    // digit: "2" and "-0.12".
    EXPECT_EQ(internal::stringnumbers::toString(2.5, 3), "2.500");
    EXPECT_EQ(internal::stringnumbers::toString(2.5, 0), "2");
    EXPECT_EQ(internal::stringnumbers::toString(-0.125, 2), "-0.12");
    EXPECT_EQ(internal::stringnumbers::toString(1234567.0, 1), "1234567.0");
}

TEST(EraseAll, RemovesEveryOccurrence)
{
    // The two adjacent spaces matter: a loop that steps forward after each removal would skip the
    // second one.
    EXPECT_EQ(eraseAll("a b  c ", ' '), "abc");
    EXPECT_EQ(eraseAll("abc", 'x'), "abc");
    EXPECT_EQ(eraseAll("", 'x'), "");
}

} // namespace
} // namespace ambrix
