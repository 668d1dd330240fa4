// Parsing of column format strings: elements, key lists, string formats,
// refusals with their texts, the limits, and the printed fields of a unit.
#include "format/formatdataspecifier.h"

#include "../units/throwtext.h"
#include "casename.h"
#include "units/unittags.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// Expected element, in field order; format given as the offset into the
// parsed string where the element starts.
struct Element {
    // The parsed element keeps the rest of the string from its own start, not just its own text.
    // In "%3dd %2dm" the second element starts at 5, since the blank before it is the suffix of
    // the first.
    std::size_t formatStart;
    // Filled by text ahead of the first '%' or, in a string format, ahead of the first "%s"; text
    // between two elements belongs to the suffix of the earlier one.
    std::string prefix;
    std::string suffix;
    // -1 means that no width was written, which differs from a written width of 0.
    int width;
    // -1 means that no precision was written; the default that applies then appears in the key
    // list, not here.
    int precision;
    // In "%3dd" the first 'd' is the conversion and the second is the key.
    char key;
    char conversion;
    bool zero;
    bool plus;
};

struct ParseCase {
    std::string format;
    std::vector<Element> elements;
    // Key and effective precision of the elements in format order, repeated keys included. A
    // string format has an empty list here, although it does have one element.
    std::vector<std::pair<char, int>> keys;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.format; }

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ElementsAndKeyList)
{
    const ParseCase& c = GetParam();
    const FormatDataSpecifier specifier(c.format.c_str());
    ASSERT_EQ(specifier.getAllFlags().size(), 1u);
    const std::vector<FormatFlag>& flags = specifier.getFlags(0);
    // The sizes must agree before the loop, which uses the same index for both vectors; ASSERT
    // leaves the test here instead of reading past the end of the expected elements.
    ASSERT_EQ(flags.size(), c.elements.size());
    for (std::size_t k = 0; k < flags.size(); ++k) {
        SCOPED_TRACE("element " + std::to_string(k));
        const Element& e = c.elements[k];
        EXPECT_EQ(flags[k].format, c.format.substr(e.formatStart));
        EXPECT_EQ(flags[k].prefix, e.prefix);
        EXPECT_EQ(flags[k].suffix, e.suffix);
        EXPECT_EQ(flags[k].width, e.width);
        EXPECT_EQ(flags[k].precision, e.precision);
        EXPECT_EQ(flags[k].key, e.key);
        EXPECT_EQ(flags[k].conversion, e.conversion);
        EXPECT_EQ(flags[k].zero, e.zero);
        EXPECT_EQ(flags[k].plus, e.plus);
    }
    // The precision lists run parallel to the flag lists, one per format string, so a single
    // string gives a single list even when that list is empty.
    ASSERT_EQ(specifier.getPrecisions().size(), 1u);
    EXPECT_EQ(specifier.getPrecisions()[0], c.keys);
}

// The 'T' after the key 'D' is literal text and goes to the suffix of that element. The precision
// "02" of the seconds is read as 2.
const std::string iso = "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz ";

// The first '0' after the optional '+' is the flag and further digits are the width: "%00dN" has
// the flag and width 0, while "%0dN" has the flag and no width, hence -1. In "%0001000.000100fN"
// the flag takes one zero, and the rest reads as width 1000 and precision 100. The conversion 'c'
// without a precision records 6, as 'f' and 'e' do.
INSTANTIATE_TEST_SUITE_P(
    FormatStrings, ParseTable,
    ::testing::Values(
        ParseCase{"%3dd %2dm %5.2fs    ",
                  {{0, "", " ", 3, -1, 'd', 'd', false, false},
                   {5, "", " ", 2, -1, 'm', 'd', false, false},
                   {10, "", "    ", 5, 2, 's', 'f', false, false}},
                  {{'d', 0}, {'m', 0}, {'s', 2}}},
        ParseCase{"%+4dd %2dm %5.2fs",
                  {{0, "", " ", 4, -1, 'd', 'd', false, true},
                   {6, "", " ", 2, -1, 'm', 'd', false, false},
                   {11, "", "", 5, 2, 's', 'f', false, false}},
                  {{'d', 0}, {'m', 0}, {'s', 2}}},
        ParseCase{" %10.5fN", {{0, " ", "", 10, 5, 'N', 'f', false, false}}, {{'N', 5}}},
        ParseCase{"%dN ", {{0, "", " ", -1, -1, 'N', 'd', false, false}}, {{'N', 0}}},
        ParseCase{"%23.16fT ", {{0, "", " ", 23, 16, 'T', 'f', false, false}}, {{'T', 16}}},
        ParseCase{iso,
                  {{0, "", "-", 4, -1, 'Y', 'd', true, false},
                   {6, "", "-", 2, -1, 'M', 'd', true, false},
                   {12, "", "T", 2, -1, 'D', 'd', true, false},
                   {18, "", ":", 2, -1, 'h', 'd', true, false},
                   {24, "", ":", 2, -1, 'm', 'd', true, false},
                   {30, "", "", 5, 2, 's', 'f', true, false},
                   {38, "", " ", -1, -1, 'z', 'c', false, false}},
                  {{'Y', 0}, {'M', 0}, {'D', 0}, {'h', 0}, {'m', 0}, {'s', 2}, {'z', 6}}},
        // No precision: -1 kept in the element, 6 recorded for 'f' and 'e', 0 for 'd'.
        ParseCase{"%fN%eN%dN",
                  {{0, "", "", -1, -1, 'N', 'f', false, false},
                   {3, "", "", -1, -1, 'N', 'e', false, false},
                   {6, "", "", -1, -1, 'N', 'd', false, false}},
                  {{'N', 6}, {'N', 6}, {'N', 0}}},
        // Both flags, a width of 0 and the zero flag without width.
        ParseCase{"%+012.3eN|%00dN%0dN",
                  {{0, "", "|", 12, 3, 'N', 'e', true, true},
                   {10, "", "", 0, -1, 'N', 'd', true, false},
                   {15, "", "", -1, -1, 'N', 'd', true, false}},
                  {{'N', 3}, {'N', 0}, {'N', 0}}},
        // Any character but a line break is a key, '%' included.
        ParseCase{"%d% x", {{0, "", " x", -1, -1, '%', 'd', false, false}}, {{'%', 0}}},
        // The limits themselves are accepted; leading zeros do not count.
        ParseCase{"%1000.100fN", {{0, "", "", 1000, 100, 'N', 'f', false, false}}, {{'N', 100}}},
        ParseCase{"%0001000.000100fN", {{0, "", "", 1000, 100, 'N', 'f', true, false}}, {{'N', 100}}},
        // The empty string: one blank element.
        ParseCase{"", {{0, "", "", -1, -1, '\0', '\0', false, false}}, {{'\0', -1}}},
        // String formats: the text around the first "%s", the rest not validated.
        ParseCase{"value %s km", {{0, "value ", " km", -1, -1, 's', 's', false, false}}, {}},
        ParseCase{"%s", {{0, "", "", -1, -1, 's', 's', false, false}}, {}},
        ParseCase{"a%dN %s b%s %", {{0, "a%dN ", " b%s %", -1, -1, 's', 's', false, false}}, {}}),
    test::StreamedCaseName{});

TEST(FormatDataSpecifier, ListOfStringsGivesOneEntryPerString)
{
    // Two empty strings still count as two entries, each with its own blank element.
    const FormatDataSpecifier two(std::vector<std::string>{"", ""});
    ASSERT_EQ(two.getAllFlags().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(two.getFlags(i).size(), 1u);
        EXPECT_EQ(two.getFlags(i)[0].conversion, '\0');
        EXPECT_EQ(two.getPrecisions()[i], (std::vector<std::pair<char, int>>{{'\0', -1}}));
    }
    // The empty string in the middle keeps its place, so the third format is found at index 2 and
    // not at 1.
    const FormatDataSpecifier position(std::vector<std::string>{"%3dd %2dm %5.2fs ", "", "%10.3fN"});
    ASSERT_EQ(position.getAllFlags().size(), 3u);
    EXPECT_EQ(position.getFlags(0).size(), 3u);
    EXPECT_EQ(position.getFlags(1)[0].key, '\0');
    EXPECT_EQ(position.getPrecisions()[2], (std::vector<std::pair<char, int>>{{'N', 3}}));
    // A list without strings has no entries at all, unlike an empty string, which gives one blank
    // element.
    EXPECT_TRUE(FormatDataSpecifier(std::vector<std::string>{}).getAllFlags().empty());
}

TEST(FormatDataSpecifier, GetFlagsRefusesAnIndexOutsideTheLists)
{
    const FormatDataSpecifier specifier(std::vector<std::string>{"%dN", "%fN"});
    EXPECT_EQ(specifier.getFlags(1)[0].conversion, 'f');
    // Two strings give the indexes 0 and 1, so 2 is the first one past the end. The negative index
    // must end in the same exception type.
    EXPECT_THROW(specifier.getFlags(2), std::out_of_range);
    EXPECT_THROW(specifier.getFlags(-1), std::out_of_range);
}

TEST(FormatDataSpecifier, CopiesAreIndependentValues)
{
    const FormatDataSpecifier original("%3dd %2dm ");
    FormatDataSpecifier copy(original);
    // The assignment replaces the two elements of the copy by one; the original must still hold
    // its two, so the vectors may not be shared.
    copy = FormatDataSpecifier("%fN");
    EXPECT_EQ(original.getFlags(0).size(), 2u);
    EXPECT_EQ(copy.getFlags(0).size(), 1u);
}

struct RefusalCase {
    std::vector<std::string> formats;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    // The brackets keep the strings of a list apart and make an empty one visible as []. Cutting
    // at 20 characters keeps the texts of more than 1000 characters in the table from flooding the
    // output.
    for (const std::string& f : c.formats)
        out << '[' << f.substr(0, 20) << ']';
    return out;
}

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, ExactMessage)
{
    const RefusalCase& c = GetParam();
    // Building the specifier is the whole action: the refusal has to come from the constructor,
    // before any value is printed.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { FormatDataSpecifier specifier(c.formats); }, c.message));
}

// The message quotes the refused string in full, and just that string when the list holds several.
std::string invalid(const std::string& format) { return "FormatData: invalid format string: '" + format + "'"; }

const std::string notAlone = "The format of FormatData for a string should contain only one element";

// Some rows fix which refusal wins. 1025 letters 'a' hold no conversion, yet the length is what
// gets reported, and "%s x" followed by "abc" is refused for not being alone rather than for the
// invalid "abc". Numbers are quoted as written, leading zeros included, and 99999999999 must be
// refused as too large although it does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    FormatStrings, RefusalTable,
    ::testing::Values(
        RefusalCase{{"no conversion"}, invalid("no conversion")},
        RefusalCase{{"%"}, invalid("%")},
        RefusalCase{{"%5.2"}, invalid("%5.2")},
        RefusalCase{{"%d"}, invalid("%d")},            // no key after the conversion
        RefusalCase{{"%%dN"}, invalid("%%dN")},        // two '%' in a row
        RefusalCase{{"%xN"}, invalid("%xN")},          // not a conversion
        RefusalCase{{"%.fN"}, invalid("%.fN")},        // a point without digits
        RefusalCase{{"%-5dN"}, invalid("%-5dN")},      // no '-' flag
        RefusalCase{{"%0+5dN"}, invalid("%0+5dN")},    // flags in the other order
        RefusalCase{{"%dN%"}, invalid("%dN%")},
        RefusalCase{{"%d\n"}, invalid("%d\n")},        // a line break is no key
        RefusalCase{{"%dN", "abc"}, invalid("abc")},   // the second string, first without "%s"
        RefusalCase{{"x%sy", "%dN"}, notAlone},        // a string format is alone in its list
        RefusalCase{{"%s", ""}, notAlone},
        RefusalCase{{"%s x", "abc"}, notAlone},        // an invalid later string after a "%s" first one
        RefusalCase{{"%dN", "%s"}, invalid("%s")},     // "%s" is looked for in the first string only
        RefusalCase{{"%1001dN"}, "FormatData: the width 1001 of the format string '%1001dN' is larger than the limit of 1000"},
        RefusalCase{{"%99999999999dN"},
                    "FormatData: the width 99999999999 of the format string '%99999999999dN' is larger than the limit of 1000"},
        RefusalCase{{"%3dd %2.101fs"},
                    "FormatData: the precision 101 of the format string '%3dd %2.101fs' is larger than the limit of 100"},
        RefusalCase{{"%.00000000000000000000000000000001000fN"},
                    "FormatData: the precision 00000000000000000000000000000001000 of the format string "
                    "'%.00000000000000000000000000000001000fN' is larger than the limit of 100"},
        RefusalCase{{std::string(1025, 'a')}, "FormatData: the format string has 1025 characters, more than the limit of 1024"},
        RefusalCase{{"%dN", "%dN" + std::string(1023, ' ')},
                    "FormatData: the format string has 1026 characters, more than the limit of 1024"}),
    test::StreamedCaseName{});

TEST(FormatDataSpecifier, RegularExpressionsRecogniseElementsAndFormats)
{
    std::smatch match;
    // The match holds iterators into this string, so it has to be a named object that outlives the
    // checks on the groups.
    const std::string element = "ab%+05.3eNcd";
    ASSERT_TRUE(std::regex_match(element, match, FormatDataSpecifier::singleFormat));
    // Eight groups plus the whole match at index 0. The point and the '%' belong to no group, so
    // the precision is "3" and not ".3".
    ASSERT_EQ(match.size(), 9u);
    EXPECT_EQ(match[1], "ab");
    EXPECT_EQ(match[2], "+");
    EXPECT_EQ(match[3], "0");
    EXPECT_EQ(match[4], "5");
    EXPECT_EQ(match[5], "3");
    EXPECT_EQ(match[6], "e");
    EXPECT_EQ(match[7], "N");
    EXPECT_EQ(match[8], "cd");
    EXPECT_TRUE(std::regex_match(iso, FormatDataSpecifier::isValidFormat));
    // The expression does not match the empty string although the constructor accepts it as one
    // blank element, so a caller that tests with the expression alone must treat empty text
    // separately.
    EXPECT_FALSE(std::regex_match(std::string(""), FormatDataSpecifier::isValidFormat));
    EXPECT_FALSE(std::regex_match(std::string("%dN%"), FormatDataSpecifier::isValidFormat));
}

// Element-by-element matching accepts exactly what isValidFormat matches: all
// short texts over an alphabet of the grammar's characters, drawn by a fixed
// linear congruential sequence.
TEST(FormatDataSpecifier, AcceptsExactlyWhatTheWholeFormatExpressionMatches)
{
    // '%' stands three times to make elements more frequent. There is no 's', so no text can be a
    // string format, which would be accepted without matching the expression.
    const std::string alphabet = "%%%dfec.+0159Nx \n";
    // The arithmetic is unsigned, so it wraps instead of overflowing, and the fixed start value
    // gives the same texts on every run.
    unsigned long long state = 12345;
    int accepted = 0;
    for (int n = 0; n < 30000; ++n) {
        std::string text;
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The length runs from 1 to 12. Zero is left out because the constructor and the
        // expression differ on the empty string. The shift drops the low bits, which repeat with
        // short periods in a sequence of this kind.
        const std::size_t length = 1 + (state >> 33) % 12;
        for (std::size_t k = 0; k < length; ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            text += alphabet[(state >> 33) % alphabet.size()];
        }
        const bool valid = std::regex_match(text, FormatDataSpecifier::isValidFormat);
        // Stays false when the constructor refuses the text as invalid. A text such as "%1005dN"
        // fits the grammar but exceeds the width limit, so the handler below has to count it as
        // parsed.
        bool parsedAsElements = false;
        try {
            const FormatDataSpecifier specifier(std::vector<std::string>{text});
            parsedAsElements = specifier.getFlags(0)[0].conversion != 's';
        } catch (const std::runtime_error& e) {
            // a valid format with a width or precision beyond the limits
            parsedAsElements = std::string(e.what()).find("is larger than the limit of") != std::string::npos;
        }
        ASSERT_EQ(parsedAsElements, valid) << '"' << text << '"';
        accepted += valid ? 1 : 0;
    }
    // If both sides refused every text, the comparison would hold without showing anything; this
    // makes sure that enough valid formats were drawn.
    EXPECT_GT(accepted, 1000);
}

// Texts at the length limit, parsed on a thread of its own (default stack), in
// the two shapes that make the matching go deepest: one long literal, and the
// most elements a text of that length holds.
TEST(FormatDataSpecifier, TextsAtTheLengthLimitParseOnAThread)
{
    // Three characters for the element and the rest as its suffix, which reaches the limit
    // exactly.
    const std::string literal = "%dN" + std::string(maxFormatLength - 3, 'x');
    std::string elements;
    // Adds elements of three characters as long as another one fits: with a limit of 1024 that
    // gives 341 elements and 1023 characters.
    while (elements.size() + 3 <= maxFormatLength)
        elements += "%dN";
    // A string format does not have its rest validated, so the long run of '%' must come back
    // unchanged as the suffix.
    const std::string text = "%s" + std::string(maxFormatLength - 2, '%');
    std::size_t sizes[3] = {};
    // The lambda writes to the sizes by reference, so the array must outlive the thread. An
    // exception leaving this function would end the program through std::terminate instead of
    // failing the test.
    std::thread worker([&] {
        sizes[0] = FormatDataSpecifier(literal.c_str()).getFlags(0).size();
        sizes[1] = FormatDataSpecifier(elements.c_str()).getFlags(0).size();
        sizes[2] = FormatDataSpecifier(text.c_str()).getFlags(0)[0].suffix.size();
    });
    // Joining comes before the checks: it makes the writes of the thread visible here, so the
    // array needs no lock.
    worker.join();
    EXPECT_EQ(sizes[0], 1u);
    EXPECT_EQ(sizes[1], elements.size() / 3);
    EXPECT_EQ(sizes[2], maxFormatLength - 2);
}

struct PrecisionCase {
    // Keys of the unit from coarsest to finest; this order, not the one in the format, decides the
    // result.
    std::vector<char> priority;
    std::string format;
    // Coarsest printed key, finest printed key and the precision of the finest one. Empty when the
    // format prints no field of the unit.
    std::optional<std::tuple<char, char, int>> expected;
};

std::ostream& operator<<(std::ostream& out, const PrecisionCase& c)
{
    return out << std::string(c.priority.begin(), c.priority.end()) << ' ' << c.format;
}

class UnitPrecisionTable : public ::testing::TestWithParam<PrecisionCase> {};

TEST_P(UnitPrecisionTable, CoarsestFinestAndPrecision)
{
    const PrecisionCase& c = GetParam();
    const FormatDataSpecifier specifier(c.format.c_str());
    // The function needs just the key list of one format string, so the parsed elements themselves
    // play no part.
    EXPECT_EQ(getUnitPrecision(c.priority, specifier.getPrecisions().at(0)), c.expected);
}

using Request = std::optional<std::tuple<char, char, int>>;

// In "%2dm %4dY %3dh" the order of the unit puts 'Y' first and 'm' last, so the result is Y, m and
// the 0 of "%2dm". In "%2dh:%02dm:%05.2fs (%8.4fs)" the first 's' counts, which gives 2 and not 4.
// A unit with the single key 'N' returns it as both coarsest and finest. The blank element has the
// key '\0', which is in no priority list, and "at %s" has no keys to look up.
INSTANTIATE_TEST_SUITE_P(
    UnitPriorities, UnitPrecisionTable,
    ::testing::Values(
        PrecisionCase{getUnitRoundPriority(TT()), "%4dY %2dM %2dD ", Request({'Y', 'D', 0})},
        PrecisionCase{getUnitRoundPriority(TT()), "%4dY %2dM %2dD %2dh %2dm %5.2fs ", Request({'Y', 's', 2})},
        PrecisionCase{getUnitRoundPriority(UTC()), iso, Request({'Y', 's', 2})},
        PrecisionCase{getUnitRoundPriority(TT()), "", std::nullopt},
        PrecisionCase{getUnitRoundPriority(TT()), "%23.16fT ", std::nullopt},
        // A repeated field: the precision of its first element.
        PrecisionCase{getUnitRoundPriority(TT()), "%2dh:%02dm:%05.2fs (%8.4fs)", Request({'h', 's', 2})},
        // Out of order in the format: the unit's order decides.
        PrecisionCase{getUnitRoundPriority(UT1()), "%2dm %4dY %3dh", Request({'Y', 'm', 0})},
        PrecisionCase{getUnitRoundPriority(DMS360()), "%3dd %2dm %5.2fs", Request({'d', 's', 2})},
        PrecisionCase{getUnitRoundPriority(DMS180()), "%dd:%02dm:%04.01fs", Request({'d', 's', 1})},
        PrecisionCase{getUnitRoundPriority(HMSRaw<18>()), "%2dh %2dm %5.2fs ", Request({'h', 's', 2})},
        PrecisionCase{getUnitRoundPriority(HMSRaw<16>()), "%5di %6.3fs", Request({'i', 's', 3})},
        PrecisionCase{getUnitRoundPriority(DMS360()), "%3dd %2dm", Request({'d', 'm', 0})},
        PrecisionCase{getUnitRoundPriority(DM360()), "%3dd %5.2fm", Request({'d', 'm', 2})},
        PrecisionCase{getUnitRoundPriority(HMRaw<19>()), "%2dh %5.2fm", Request({'h', 'm', 2})},
        PrecisionCase{getUnitRoundPriority(DegreeRaw<7>()), "%11.6fN", Request({'N', 'N', 6})},
        PrecisionCase{getUnitRoundPriority(Km()), "%eN", Request({'N', 'N', 6})},
        PrecisionCase{getUnitRoundPriority(Second()), "%dN", Request({'N', 'N', 0})},
        // Keys of another unit print no field of this one.
        PrecisionCase{getUnitRoundPriority(Km()), "%3dd %2dm %5.2fs", std::nullopt},
        PrecisionCase{getUnitRoundPriority(DMS360()), "%10.3fN", std::nullopt},
        PrecisionCase{{}, "%10.3fN", std::nullopt},
        PrecisionCase{getUnitRoundPriority(TT()), "at %s", std::nullopt}),
    test::StreamedCaseName{});

// The order within these lists is part of the contract, since getUnitPrecision takes the coarsest
// and finest fields from it; swapping two keys would change its results without any error.
TEST(UnitRoundPriority, ListsOfTheUnitTags)
{
    EXPECT_EQ(getUnitRoundPriority(DMS360()), (std::vector<char>{'d', 'i', 'm', 's'}));
    EXPECT_EQ(getUnitRoundPriority(HMSRaw<17>()), (std::vector<char>{'h', 'i', 'm', 's'}));
    EXPECT_EQ(getUnitRoundPriority(DM180()), (std::vector<char>{'d', 'm'}));
    EXPECT_EQ(getUnitRoundPriority(HMRaw<21>()), (std::vector<char>{'h', 'm'}));
    // Upper and lower case are different fields here: 'M' comes right after the year, 'm' after
    // the hour.
    EXPECT_EQ(getUnitRoundPriority(TDB()), (std::vector<char>{'Y', 'M', 'D', 'h', 'm', 's'}));
    EXPECT_EQ(getUnitRoundPriority(Radian()), (std::vector<char>{'N'}));
    EXPECT_EQ(getUnitRoundPriority(HourRaw<22>()), (std::vector<char>{'N'}));
    EXPECT_EQ(getUnitRoundPriority(TenMm()), (std::vector<char>{'N'}));
}

} // namespace
} // namespace ambrix
