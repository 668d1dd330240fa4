// Text kernels read into tables: the kernel-pool language, the lookups, the joining of
// tables loaded one after another, and the real NAIF kernels against Skyfield's reader.
#include "errorcapture.h"
#include "kerneltext.h"
#include "shareddata.h"
#include "txtkernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;
using ambrix::test::sharedDataPath;

// Reads text as a kernel of the given header; 1 on success.
int parseText(TxtPckTable& table, const std::string& text, const char* header = "KPL/PCK",
              const char* path = "fixture.tpc")
{
    // The text is already in memory, so the path is not opened here. It serves as the name that
    // refusals quote, as the malformed cases below show with 'bad.tpc'.
    return parseKernelText(table, text, header, path);
}

// Gives -1 when the file cannot be opened, which keeps that case apart from the 0 of a kernel that
// was opened but refused. The tests compare with 1, so both count as failures.
int loadFile(TxtPckTable& table, const std::string& path, const char* header)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return -1;
    return tabulix_txtpck_load(file, path.c_str(), header, table);
}

// Asks twice: the first call passes no buffer and a capacity of 0 and merely learns the count, the
// second fills a vector of that size. Texts and dates are skipped by the lookup, so ( 10,
// @1972-JAN-1 11 ) gives two numbers. An unknown name gives an empty vector, which the cases below
// use to show that a constant was not read.
std::vector<double> numbers(const TxtPckTable& table, const char* name)
{
    const int count = tabulix_txtpck_getconstant_vd(table, name, nullptr, 0);
    std::vector<double> values(static_cast<std::size_t>(count));
    if (count > 0)
        tabulix_txtpck_getconstant_vd(table, name, values.data(), count);
    return values;
}

// An empty result has several causes: the name is unknown, its first value is not a text, or the
// text itself is empty. Tests that must tell these apart look at the entry directly.
std::string firstText(const TxtPckTable& table, const char* name)
{
    TxtPckValue value;
    std::string text;
    if (tabulix_txtpck_getconstant_txtpckvalue(table, name, value))
        tabulix_txtpck_getvalue_string(value, text);
    return text;
}

TEST(TextKernelLanguage, ValuesAreReadAsThePublicKernelPoolReadsThem)
{
    // The expected list holds numbers alone. A case with texts or dates among its values therefore
    // leaves them out, and an empty list means that the name must not give any number.
    struct Case {
        const char* what;
        std::string text;
        const char* name;
        std::vector<double> expected;
    } cases[] = {
        {"scalar", "KPL/PCK\n\\begindata\nA = 5\n", "A", {5.0}},
        {"Fortran exponent", "KPL/PCK\n\\begindata\nA = 1.5D3\n", "A", {1500.0}},
        {"lower-case Fortran exponent", "KPL/PCK\n\\begindata\nA = -2.5d-3\n", "A", {-2.5e-3}},
        {"lower-case e exponent", "KPL/PCK\n\\begindata\nA = 1.5e3\n", "A", {1500.0}},
        {"leading point", "KPL/PCK\n\\begindata\nA = .25\n", "A", {0.25}},
        {"list with commas across lines", "KPL/PCK\n\\begindata\nA = ( 1, 2,\n 3 )\n", "A", {1.0, 2.0, 3.0}},
        {"closing parenthesis right after the last number", "KPL/PCK\n\\begindata\nA = (1 2 3)\n", "A",
         {1.0, 2.0, 3.0}},
        {"list of Fortran numbers", "KPL/PCK\n\\begindata\nA = ( 1D0 2.0d1 )\n", "A", {1.0, 20.0}},
        {"incremental assignment appends in the same file",
         "KPL/PCK\n\\begindata\nA = ( 1 2 3 )\nB = 9\nA += 4\n", "A", {1.0, 2.0, 3.0, 4.0}},
        {"incremental operator without blanks", "KPL/PCK\n\\begindata\nA = 1\nA+=2\n", "A", {1.0, 2.0}},
        {"a later plain assignment replaces the earlier one", "KPL/PCK\n\\begindata\nA = 1\nA = 2\n", "A",
         {2.0}},
        {"plain assignment after an incremental one replaces both",
         "KPL/PCK\n\\begindata\nA = 1\nA += 2\nA = ( 7 8 )\n", "A", {7.0, 8.0}},
        {"dates and texts in a list are not numbers",
         "KPL/PCK\n\\begindata\nA = ( 10, @1972-JAN-1 11, 'x' @1972-JUL-1 )\n", "A", {10.0, 11.0}},
        {"text after \\begindata on its line does not open a section",
         "KPL/PCK\n\\begindata  A = 1\nA = 2\n\\begindata\nB = 3\n", "A", {}},
        {"blanks after \\begindata are allowed", "KPL/PCK\n\\begindata   \t\nA = 3\n", "A", {3.0}},
        {"\\begintext ends the section", "KPL/PCK\n\\begindata\nA = 1\n\\begintext\nA = 2 is prose\n", "A",
         {1.0}},
        {"a second section goes on", "KPL/PCK\n\\begindata\nA = 1\n\\begintext\nprose\n\\begindata\nA += 5\n", "A",
         {1.0, 5.0}},
        {"Windows line ends", "KPL/PCK\r\n\\begindata\r\nA = ( 1\r\n 2 )\r\n\\begintext\r\n", "A", {1.0, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCapture capture;
        // A fresh table for each case matters because the same names come back in nearly all of
        // them; a shared table would let an earlier A satisfy or spoil a later one.
        TxtPckTable table;
        ASSERT_EQ(parseText(table, c.text), 1) << capture.take();
        // The vectors are compared without a tolerance, in length, order and value. The Fortran
        // forms must thus give the very double that the C++ literal gives: 1.5D3 is exactly
        // 1500.0.
        EXPECT_EQ(numbers(table, c.name), c.expected);
    }
}

// Follows a text through both of its forms. The table keeps it as written, with the outer quotes
// and doubled inner ones, while reading it as a string strips the outer quotes and turns each
// doubled quote into one: 'it''s' becomes it's.
TEST(TextKernelLanguage, QuotedTextsKeepTheirQuotesAndDoubledQuotes)
{
    TxtPckTable table;
    ASSERT_EQ(parseText(table, "KPL/PCK\n\\begindata\nA = 'O''Brien'\nB = ( 'x y' 'it''s' 3 )\nC = '='\n"), 1);
    EXPECT_EQ(firstText(table, "A"), "O'Brien");
    EXPECT_EQ(firstText(table, "B"), "x y");
    const TxtPckEntry* b = tabulix_txtpck_getptrconstant(table, "B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->values.size(), 3u);
    // The comparison takes the written form, quotes included, and gives 0 for equal as strcmp
    // does.
    EXPECT_EQ(tabulix_txtpck_cmpszvalue(b->values[1], "'it''s'"), 0);
    std::string text;
    EXPECT_TRUE(tabulix_txtpck_getvalue_string(b->values[1], text));
    EXPECT_EQ(text, "it's");
    // The third value of B is the number 3, so the string lookup must refuse it. The variable
    // still holds "it's" from the call before, which is how the next line shows that a refusal
    // also empties the output.
    EXPECT_FALSE(tabulix_txtpck_getvalue_string(b->values[2], text));
    EXPECT_EQ(text, "");
    // An equals sign inside quotes belongs to the text and must not be taken for the operator of
    // another assignment.
    EXPECT_EQ(firstText(table, "C"), "=");
    // A text is not a number: the number lookup skips it.
    EXPECT_EQ(tabulix_txtpck_getconstant_vd(table, "A", nullptr, 0), 0);
}

TEST(TextKernelLanguage, MalformedTextsAreRefusedWithTheFileAndLine)
{
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"value starting with a letter", "KPL/PCK\n\\begindata\nA = 1\nB = abc\n",
         "Can't find  the character '(' , ' or a digit after the keyword 'B' in the file 'bad.tpc' at line 4\n"},
        {"date outside a list", "KPL/PCK\n\\begindata\nA = @1972-JAN-1\n",
         "Can't find  the character '(' , ' or a digit after the keyword 'A' in the file 'bad.tpc' at line 3\n"},
        {"truncated after the operator", "KPL/PCK\n\\begindata\nA = 1\nB =",
         "Can't find  the character '(' , ' or a digit after the keyword 'B' in the file 'bad.tpc' at line 4\n"},
        {"truncated after the name", "KPL/PCK\n\\begindata\nA = 1\nBODY",
         "The file 'bad.tpc' is malformed at line 4: an assignment needs '=' or '+=' after its name\n"},
        {"missing operator", "KPL/PCK\n\\begindata\nA 1\n",
         "The file 'bad.tpc' is malformed at line 3: an assignment needs '=' or '+=' after its name\n"},
        {"list never closed", "KPL/PCK\n\\begindata\nA = ( 1 2\n 3\n",
         "The file 'bad.tpc' is malformed at line 3: unbalanced parentheses (the list is not closed)\n"},
        {"list closed by the end of the section", "KPL/PCK\n\\begindata\nA = ( 1 2\n\\begintext\n",
         "The file 'bad.tpc' is malformed at line 3: unbalanced parentheses (the list is not closed)\n"},
        {"list inside a list", "KPL/PCK\n\\begindata\n\nA = ( 1 ( 2 ) )\n",
         "The file 'bad.tpc' is malformed at line 4: unbalanced parentheses (a list inside a list)\n"},
        {"quoted text never closed", "KPL/PCK\n\\begindata\nA = 'abc\n",
         "The file 'bad.tpc' is malformed at line 3: a quoted text is not closed\n"},
        {"number glued to a word", "KPL/PCK\n\\begindata\nA = 12x\n",
         "The file 'bad.tpc' is malformed at line 3: a number is followed by other characters\n"},
        {"wrong header", "KPL/FK\n\\begindata\nA = 1\n",
         "Can't read the header of the ephemeris file 'bad.tpc'\nSystem error : 'Invalid argument'\n"},
        {"empty file", "", "Can't read the header of the ephemeris file 'bad.tpc'\nSystem error : 'Invalid argument'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCapture capture;
        TxtPckTable table;
        EXPECT_EQ(parseText(table, c.text, "KPL/PCK", "bad.tpc"), 0);
        // The whole captured output is compared, spacing and line ends included, so a second
        // message for the same fault would fail as well as a changed wording.
        EXPECT_EQ(capture.take(), c.message);
        // Several cases have a good A = 1 before the faulty line. The table must be empty even
        // then: a refused kernel leaves none of its constants behind.
        EXPECT_TRUE(table.entries.empty());
    }
}

// The integer lookup wants a whole number that fits an int and takes the first number it meets;
// the matrix lookups want at least rows times columns numbers and ignore the surplus.
TEST(TextKernelLookups, IntegersMatricesAndTexts)
{
    TxtPckTable table;
    ASSERT_EQ(parseText(table, "KPL/PCK\n\\begindata\n"
                               "I = 31000\nJ = 4.0\nK = 2.5\nL = ( 'a' 7 )\nBIG = 1D12\n"
                               "M = ( 1 2 3 4 5 6 7 8 9 10 )\nS = ( 1 2 'x' )\nV = ( 3, 1, 3)\n"),
              1);
    int value = 0;
    EXPECT_EQ(tabulix_txtpck_getconstant_int(table, "I", value), 1);
    EXPECT_EQ(value, 31000);
    // 4.0 is written with a point but is whole, so it is accepted; K, at 2.5, is refused instead
    // of being rounded.
    EXPECT_EQ(tabulix_txtpck_getconstant_int(table, "J", value), 1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(tabulix_txtpck_getconstant_int(table, "K", value), 0);
    // The first value of L is a text. It is passed over, and the number after it is the answer.
    EXPECT_EQ(tabulix_txtpck_getconstant_int(table, "L", value), 1);
    EXPECT_EQ(value, 7);
    // 1D12 is whole but far above 2147483647, the largest 32-bit int, so it must be refused and
    // not wrapped round.
    EXPECT_EQ(tabulix_txtpck_getconstant_int(table, "BIG", value), 0);
    EXPECT_EQ(tabulix_txtpck_getconstant_int(table, "NONE", value), 0);

    double m[9] = {};
    // M has ten numbers and a 3 by 3 matrix takes nine. The tenth is left alone, and the values
    // land in the order in which the kernel lists them.
    EXPECT_EQ(tabulix_txtpck_getconstant_matrixnxn(table, "M", 3, 3, m), 1);
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[8], 9.0);
    // S has three values but two numbers, one too few for a 1 by 3 matrix, since a text does not
    // count. V in the next check has three numbers where nine are needed.
    EXPECT_EQ(tabulix_txtpck_getconstant_matrixnxn(table, "S", 1, 3, m), 0);
    EXPECT_EQ(tabulix_txtpck_getconstant_matrixnxn(table, "V", 3, 3, m), 0);
    int axes[3] = {};
    EXPECT_EQ(tabulix_txtpck_getconstant_intmatrixnxn(table, "V", 1, 3, axes), 1);
    EXPECT_EQ(axes[0], 3);
    EXPECT_EQ(axes[2], 3);

    // The count is returned even beyond the values written.
    double two[2] = {};
    // The capacity limits what is written, not what is returned: two of the ten values are stored
    // and the result is 10. A caller must compare the result with its capacity to notice a short
    // read, and numbers() above depends on this to size its vector.
    EXPECT_EQ(tabulix_txtpck_getconstant_vd(table, "M", two, 2), 10);
    EXPECT_EQ(two[1], 2.0);
}

// The index starts at 1 and follows the order of the kernel. It is passed by reference and can
// change, so the test sets it anew before each call. The return value says whether there is a
// number, while found says whether there is a constant at all.
TEST(TextKernelLookups, EnumerationCopiesNamesWithinTheCallersBuffer)
{
    TxtPckTable table;
    ASSERT_EQ(parseText(table, "KPL/PCK\n\\begindata\nSHORT = ( 1 2 )\n"
                               "A_VERY_LONG_CONSTANT_NAME_OF_MORE_THAN_32_CHARS = 3\nT = 'text'\n"),
              1);
    EXPECT_EQ(tabulix_txtpck_getconstantcount(table), 3);

    // The array is longer than the size of 8 passed below and filled with a marker. The name is
    // cut to seven characters with its end mark at name[7], so a '#' still at name[8] shows that
    // the limit was kept.
    char name[12];
    std::memset(name, '#', sizeof name);
    double value = -1.0;
    bool found = false;
    int index = 2;
    EXPECT_EQ(tabulix_txtpck_getconstantindex(table, index, name, 8, &value, found), 1);
    EXPECT_TRUE(found);
    EXPECT_STREQ(name, "A_VERY_");
    EXPECT_EQ(name[8], '#');  // nothing written past the buffer
    EXPECT_EQ(value, 3.0);

    index = 3;
    value = -1.0;
    // T is a text: the constant is found and named, yet the result is 0 and the value keeps the
    // -1.0 set before the call.
    EXPECT_EQ(tabulix_txtpck_getconstantindex(table, index, name, sizeof name, &value, found), 0);
    EXPECT_TRUE(found);
    EXPECT_STREQ(name, "T");
    EXPECT_EQ(value, -1.0);

    // The table has three entries, so 5 is past the end and comes back as 5 - 3 = 2. That
    // remainder is the index to use if the search goes on in a further table.
    index = 5;
    EXPECT_EQ(tabulix_txtpck_getconstantindex(table, index, name, sizeof name, &value, found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(index, 2);  // lowered by the three entries passed
}

// The join edits both sides, so that afterwards a name lives in a single table. A += entry moves
// its values into the earlier table and leaves the later one; a plain entry stays in the later
// table and removes the earlier one; a += with nothing to extend stays where it is and becomes a
// plain entry.
TEST(TextKernelJoin, LaterKernelsReplaceOrExtendEarlierOnes)
{
    TxtPckTable first, second, third;
    ASSERT_EQ(parseText(first, "KPL/PCK\n\\begindata\nA = ( 1 2 3 )\nB = 1\nD = 4\n"), 1);
    ASSERT_EQ(parseText(second, "KPL/PCK\n\\begindata\nA += 4\nB = 2\nC += 7\n"), 1);
    tabulix_txtpck_merge_incrementalassignment({&first}, second);
    EXPECT_EQ(numbers(first, "A"), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(tabulix_txtpck_getptrconstant(second, "A"), nullptr);
    EXPECT_EQ(tabulix_txtpck_getptrconstant(first, "B"), nullptr);
    EXPECT_EQ(numbers(second, "B"), (std::vector<double>{2.0}));
    const TxtPckEntry* c = tabulix_txtpck_getptrconstant(second, "C");
    ASSERT_NE(c, nullptr);
    // C had no earlier value to extend. Its flag is cleared, so it now counts as an ordinary
    // assignment that kernels joined later can extend.
    EXPECT_FALSE(c->incremental);
    EXPECT_EQ(numbers(first, "D"), (std::vector<double>{4.0}));

    // A third kernel extends the entry wherever it now lives.
    ASSERT_EQ(parseText(third, "KPL/PCK\n\\begindata\nB += 3\nA += 5\n"), 1);
    // After the first join B lives in second and A in first, so the list of earlier tables must
    // name both. Each += finds its own target, and since both entries move out, third ends with no
    // constants.
    tabulix_txtpck_merge_incrementalassignment({&first, &second}, third);
    EXPECT_EQ(numbers(second, "B"), (std::vector<double>{2.0, 3.0}));
    EXPECT_EQ(numbers(first, "A"), (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0}));
    EXPECT_EQ(tabulix_txtpck_getconstantcount(third), 0);
}

// One reference line: kernel, name, count, values.
struct Reference {
    // Numbers and texts are kept in separate lists, each in file order. How the two are mixed
    // within one constant is therefore not compared.
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// Maps a kernel file name to its constants, and a constant name to its values. If the reference
// file cannot be opened, the loop reads nothing and the map comes back empty; the caller must
// check the size.
std::map<std::string, std::map<std::string, Reference>> skyfieldReference()
{
    std::map<std::string, std::map<std::string, Reference>> result;
    std::ifstream in(std::string(TABULIX_TEST_REFERENCE_DIR) + "/textkernel_skyfield.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kernel, name, word;
        int count = 0;
        words >> kernel >> name >> count;
        Reference& r = result[kernel][name];
        for (int i = 0; i < count && words >> word; ++i) {
            // The prefix "s:" marks a text and is cut off; other words must be numbers, as
            // std::stod throws on a word it cannot read.
            if (word.rfind("s:", 0) == 0)
                r.texts.push_back(word.substr(2));
            else
                r.numbers.push_back(std::stod(word));
        }
    }
    return result;
}

TEST(TextKernelRealFiles, EveryAssignmentAgreesWithSkyfield)
{
    const auto reference = skyfieldReference();
    // Without this check a missing or shortened reference file would leave little or nothing to
    // loop over, and the test would pass without comparing anything.
    ASSERT_EQ(reference.size(), 4u);
    for (const auto& [kernel, names] : reference) {
        SCOPED_TRACE(kernel);
        const std::string path = sharedDataPath("spice/" + kernel);
        ASSERT_SHARED_DATA(path);
        // The masses kernel has no identification line.
        const char* header = kernel == "de-403-masses.tpc" ? "" : (kernel.find(".tf") != std::string::npos ? "KPL/FK"
                                                                                                            : "KPL/PCK");
        TxtPckTable table;
        ErrorCapture capture;
        ASSERT_EQ(loadFile(table, path, header), 1) << capture.take();
        // Together with the lookup of each reference name below, equal counts show that the table
        // has no constant the reference lacks.
        EXPECT_EQ(static_cast<std::size_t>(tabulix_txtpck_getconstantcount(table)), names.size());
        for (const auto& [name, r] : names) {
            SCOPED_TRACE(name);
            const std::vector<double> values = numbers(table, name.c_str());
            ASSERT_EQ(values.size(), r.numbers.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ(values[i], r.numbers[i]);
            const TxtPckEntry* entry = tabulix_txtpck_getptrconstant(table, name.c_str());
            ASSERT_NE(entry, nullptr);
            std::vector<std::string> texts;
            for (const TxtPckValue& v : entry->values) {
                std::string t;
                if (tabulix_txtpck_getvalue_string(v, t)) {
                    // The reference file is split at blanks, so a text with blanks can stand there
                    // only with another character in their place. The same replacement is made
                    // here before comparing.
                    for (char& ch : t)
                        if (ch == ' ')
                            ch = '_';
                    texts.push_back(t);
                }
            }
            EXPECT_EQ(texts, r.texts);
        }
    }
}

TEST(TextKernelRealFiles, LeapSecondKernelWithDates)
{
    const std::string path = sharedDataPath("spice/naif0012.tls");
    ASSERT_SHARED_DATA(path);
    TxtPckTable table;
    ErrorCapture capture;
    ASSERT_EQ(loadFile(table, path, "KPL/LSK"), 1) << capture.take();
    // 28 leap-second counts, each followed by a date that is not a number.
    const std::vector<double> deltaAt = numbers(table, "DELTET/DELTA_AT");
    ASSERT_EQ(deltaAt.size(), 28u);
    EXPECT_EQ(deltaAt.front(), 10.0);
    EXPECT_EQ(deltaAt.back(), 37.0);
    // The dates are stored even though the number lookup skips them: 28 pairs of a count and a
    // date make 56 values.
    EXPECT_EQ(tabulix_txtpck_getptrconstant(table, "DELTET/DELTA_AT")->values.size(), 56u);
    EXPECT_EQ(numbers(table, "DELTET/K"), (std::vector<double>{1.657e-3}));
    EXPECT_EQ(numbers(table, "DELTET/M"), (std::vector<double>{6.239996, 1.99096871e-7}));
    EXPECT_EQ(numbers(table, "DELTET/DELTA_T_A"), (std::vector<double>{32.184}));
}

// Opening succeeds and the first read fails, which is a different path from a missing file. The
// check looks for the quoted path alone, because the wording of a system error depends on the
// platform.
TEST(TextKernelRealFiles, UnreadableFileIsReported)
{
    ErrorCapture capture;
    TxtPckTable table;
    // A directory opens for reading on this system but cannot be read.
    std::FILE* file = std::fopen(TABULIX_TEST_DATA_DIR, "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(tabulix_txtpck_load(file, "dir", "KPL/PCK", table), 0);
    const std::string message = capture.take();
    EXPECT_TRUE(message.find("'dir'") != std::string::npos) << message;
}

} // namespace
