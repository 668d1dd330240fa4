// PDS3 label reader: which lines become statements, how a raw value splits
// into its token and unit, the typed lookups and the checked lookups with
// their exact messages, on labels written with LF and with CRLF line ends.
#include "data/lblreader.h"

#include "base/exceptions.h"
#include "pdsfixtures.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using test::TempDir;
using ::testing::HasSubstr;

// Runs the action and returns the text of the exception it throws, or "(no error)" if it returns
// normally. That marker lets a table hold successes and failures side by side. Anything not
// derived from std::exception passes through and fails the test.
template <class F>
std::string errorOf(F&& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The expectations below depend on the exact characters, including the blanks that end the
// MAP_SCALE line. Adding or removing a statement also changes the total checked in
// SkippedLinesAddNoStatement.
const char* const labelText = R"(PDS_VERSION_ID            = "PDS3"
/* a comment line */
^IMAGE                    = "LDEM_4_FLOAT.IMG"
OBJECT                    = IMAGE
  LINES                   = 720
LINE_SAMPLES=1440
  SAMPLE_BITS             = 16
  UNIT                    = KILOMETER
  OFFSET                  = 1737.4
  MAXIMUM                 = 10.7570
END_OBJECT                = IMAGE
OBJECT                    = IMAGE_MAP_PROJECTION
 A_AXIS_RADIUS            = 1737.4 <KM>
 CENTER_LATITUDE          = 0. <deg>
 CENTER_LONGITUDE         = 180
 WESTERNMOST_LONGITUDE    = 0 <rad>
 MAP_RESOLUTION           = 4 <pix/deg>
 MAP_SCALE                = 7.58121 <km/pix>   
 MINIMUM_LATITUDE         = -90 <deg> /* south */
 LINE_PROJECTION_OFFSET   = 359.5 <pix>
 DESCRIPTION              = "two words"
 FIRST_STANDARD_PARALLEL  = 'N/A'
 NUMBER_TOKEN             = 12abc
 HUGE_NUMBER              = 99999999999
 PLUS_NUMBER              = +5
 EMPTY                    =
 LOWER_case               = 3
 KEY2                     = 4
 TARGET_NAME              = MOON
 QUOTED_TARGET            = "MOON"
END_OBJECT                = IMAGE_MAP_PROJECTION
END
)";

// Puts a carriage return before every newline. The input must have plain LF ends, since an
// existing CRLF would come out with two carriage returns.
std::string withCrlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Runs each test twice, on the same label with LF ends (parameter false) and CRLF ends (true). The
// expectations don't look at the parameter, so any difference in how the two are read fails one of
// the runs.
class LblReaderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { path_ = dir_.write("label.lbl", GetParam() ? withCrlf(labelText) : labelText); }
    // Builds a fresh reader from the file on each call, so SetUp() must have written it first.
    LblReader reader() const { return LblReader(path_); }

    TempDir dir_;
    std::string path_;
};

// What a text lookup should give for one keyword. An empty token means that the statement exists
// but its value does not have the form of a single token with an optional unit.
struct TextCase {
    const char* keyword;
    const char* token;
    const char* unit;
};

TEST_P(LblReaderTest, TokensAndUnits)
{
    const TextCase cases[] = {
        {"LINES", "720", ""},
        {"LINE_SAMPLES", "1440", ""},           // no blanks around '='
        {"MAP_RESOLUTION", "4", "pix/deg"},
        {"CENTER_LATITUDE", "0.", "deg"},
        {"A_AXIS_RADIUS", "", ""},              // upper-case unit: no match
        {"MAP_SCALE", "7.58121", "km/pix"},     // trailing blanks
        {"MINIMUM_LATITUDE", "", ""},           // trailing comment
        {"DESCRIPTION", "", ""},                // inner blank
        {"FIRST_STANDARD_PARALLEL", "'N/A'", ""},
        {"PLUS_NUMBER", "", ""},                // a plus sign is not a token character
        {"TARGET_NAME", "MOON", ""},
        {"QUOTED_TARGET", "\"MOON\"", ""},      // quotes belong to the token
        {"END_OBJECT", "", ""},                 // one of IMAGE / IMAGE_MAP_PROJECTION, checked below
        {"PDS_VERSION_ID", "\"PDS3\"", ""},
    };
    const LblReader label = reader();
    for (const TextCase& c : cases) {
        // The preset text shows that a value that doesn't match clears both outputs. This differs
        // from an absent keyword, which leaves them alone, as AbsentKeyword checks.
        std::string token = "unchanged", unit = "unchanged";
        label.get(c.keyword, token, &unit);
        // The label has two END_OBJECT statements and the lookup may return either, so the empty
        // token in the table is not compared for this keyword.
        if (std::string(c.keyword) == "END_OBJECT") {
            EXPECT_TRUE(token == "IMAGE" || token == "IMAGE_MAP_PROJECTION") << token;
            EXPECT_EQ(unit, "");
            continue;
        }
        EXPECT_EQ(token, c.token) << c.keyword;
        EXPECT_EQ(unit, c.unit) << c.keyword;
    }
}

TEST_P(LblReaderTest, SkippedLinesAddNoStatement)
{
    const LblReader label = reader();
    const auto& statements = label.getStatements();
    // "KEY" and "LOWER_" are the parts of KEY2 and LOWER_case before the first character that is
    // not allowed. Finding one of them would mean that a keyword was cut short instead of its line
    // being skipped.
    for (const char* absent : {"^IMAGE", "IMAGE", "END", "EMPTY", "LOWER_case", "KEY2", "KEY", "LOWER_"})
        EXPECT_EQ(statements.count(absent), 0u) << absent;
    // Repeated keywords are all kept; a later statement does not replace an earlier one.
    EXPECT_EQ(statements.count("END_OBJECT"), 2u);
    EXPECT_EQ(statements.count("OBJECT"), 2u);
    // Of the 31 lines, a comment, a pointer, "END", an empty value, a
    // lower-case and a digit keyword are skipped.
    EXPECT_EQ(statements.size(), 26u);
    // No raw value keeps the carriage return of a CRLF label.
    for (const auto& [key, raw] : statements)
        EXPECT_EQ(raw.find('\r'), std::string::npos) << key;
}

TEST_P(LblReaderTest, TypedForms)
{
    const LblReader label = reader();
    int lines = 0;
    label.get("LINES", lines);
    EXPECT_EQ(lines, 720);
    // The token is 12abc. std::stoi converts the leading digits and ignores the rest, so the
    // lookup gives 12 and no error.
    int digitsThenLetters = 0;
    label.get("NUMBER_TOKEN", digitsThenLetters);
    EXPECT_EQ(digitsThenLetters, 12);
    double resolution = 0;
    std::string unit;
    label.get("MAP_RESOLUTION", resolution, &unit);
    EXPECT_EQ(resolution, 4.0);
    EXPECT_EQ(unit, "pix/deg");
    // Starts at 1 so that the expected 0 can only come from the lookup.
    double latitude = 1;
    label.get("CENTER_LATITUDE", latitude, &unit);
    EXPECT_EQ(latitude, 0.0);
    EXPECT_EQ(unit, "deg");
    double offset = 0;
    label.get("OFFSET", offset);
    EXPECT_EQ(offset, 1737.4);

    // 99999999999 is above 2147483647, the largest 32-bit int, so the conversion reports a range
    // error, not a syntax error.
    EXPECT_THROW(label.get("HUGE_NUMBER", lines), std::out_of_range);
    EXPECT_EQ(errorOf([&] { label.get("HUGE_NUMBER", lines); }), "stoi");
    double radius = 0;
    // The upper-case unit <KM> keeps the whole value from matching, so the token is empty and
    // std::stod has nothing to convert, even though the line contains 1737.4. The message is just
    // the name of the conversion function.
    EXPECT_THROW(label.get("A_AXIS_RADIUS", radius), std::invalid_argument);
    EXPECT_EQ(errorOf([&] { label.get("A_AXIS_RADIUS", radius); }), "stod");
    EXPECT_EQ(errorOf([&] { label.get("TARGET_NAME", lines); }), "stoi");
}

// A text lookup of an absent keyword returns quietly with its outputs untouched, whereas a numeric
// lookup throws from the conversion. Callers that need to notice a missing text must test for it
// themselves.
TEST_P(LblReaderTest, AbsentKeyword)
{
    const LblReader label = reader();
    std::string text = "kept", unit = "kept";
    label.get("NOT_THERE", text, &unit);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(unit, "kept");
    int i = 0;
    double x = 0;
    EXPECT_THROW(label.get("NOT_THERE", i), std::invalid_argument);
    EXPECT_EQ(errorOf([&] { label.get("NOT_THERE", i); }), "stoi");
    EXPECT_EQ(errorOf([&] { label.get("NOT_THERE", x); }), "stod");
}

// One checked lookup with the exact error it should produce. The callable fixes the value type and
// the arguments, so lookups of different types fit in one table.
struct CheckCase {
    const char* name;
    std::function<void(const LblReader&)> check;
    const char* message; // empty: no error
};

// The arguments after the output are the expected unit and the expected value, both optional. The
// cases also pin the order of the steps: an absent number fails in the conversion, before its
// missing unit is noticed, while an absent text gets as far as the unit check. Numbers in messages
// are printed again from the converted value with six significant digits, so 10.7570 in the label
// appears as 10.757 and 4.0 as 4. An expected NaN fails for every value, since NaN compares
// unequal to everything.
TEST_P(LblReaderTest, CheckedLookups)
{
    // Stands for "no unit demanded". It is needed as a placeholder wherever an expected value
    // follows.
    const std::optional<std::string> none;
    const CheckCase cases[] = {
        {"no unit", [&](const LblReader& l) { double v; l.getAndCheck<double>("CENTER_LONGITUDE", v, std::string("deg")); },
         "LblReader::getAndCheck : no unit for CENTER_LONGITUDE, expected: deg"},
        {"wrong unit", [&](const LblReader& l) { double v; l.getAndCheck<double>("WESTERNMOST_LONGITUDE", v, std::string("deg")); },
         "LblReader::getAndCheck : invalid unit for WESTERNMOST_LONGITUDE: got: rad but expected: deg"},
        {"wrong integer", [&](const LblReader& l) { int v; l.getAndCheck<int>("SAMPLE_BITS", v, none, 32); },
         "LblReader::getAndCheck : invalid value for SAMPLE_BITS: got:16 but expected: 32"},
        {"wrong floating", [&](const LblReader& l) { double v; l.getAndCheck<double>("MAP_RESOLUTION", v, std::string("pix/deg"), 2.5); },
         "LblReader::getAndCheck : invalid value for MAP_RESOLUTION: got:4 but expected: 2.5"},
        {"floating six digits", [&](const LblReader& l) { double v; l.getAndCheck<double>("MAXIMUM", v, none, 32.0); },
         "LblReader::getAndCheck : invalid value for MAXIMUM: got:10.757 but expected: 32"},
        {"NaN expected", [&](const LblReader& l) { double v; l.getAndCheck<double>("OFFSET", v, none, std::nan("")); },
         "LblReader::getAndCheck : invalid value for OFFSET: got:1737.4 but expected: nan"},
        {"wrong text", [&](const LblReader& l) { std::string v; l.getAndCheck<std::string>("UNIT", v, none, std::string("METER")); },
         "LblReader::getAndCheck : invalid value for UNIT: got:KILOMETER but expected: METER"},
        {"right text", [&](const LblReader& l) { std::string v; l.getAndCheck<std::string>("UNIT", v, none, std::string("KILOMETER")); }, ""},
        {"right unit and value", [&](const LblReader& l) { double v; l.getAndCheck<double>("MAP_RESOLUTION", v, std::string("pix/deg"), 4.0); }, ""},
        {"absent text, empty expected", [&](const LblReader& l) { std::string v; l.getAndCheck<std::string>("NOT_THERE", v, none, std::string()); }, ""},
        {"absent text, unit expected", [&](const LblReader& l) { std::string v; l.getAndCheck<std::string>("NOT_THERE", v, std::string("deg")); },
         "LblReader::getAndCheck : no unit for NOT_THERE, expected: deg"},
        {"absent number", [&](const LblReader& l) { double v; l.getAndCheck<double>("NOT_THERE", v, std::string("deg")); }, "stod"},
    };
    const LblReader label = reader();
    // One reader serves all cases in turn, so a lookup that fails must not disturb the next one.
    // An empty message in the table is translated to the marker that errorOf() returns on success.
    for (const CheckCase& c : cases)
        EXPECT_EQ(errorOf([&] { c.check(label); }), c.message[0] ? c.message : "(no error)") << c.name;
    // The reader stays usable after a failed lookup.
    int lines = 0;
    label.getAndCheck<int>("LINES", lines, std::nullopt, 720);
    EXPECT_EQ(lines, 720);
}

// The generator names the two runs LF and CRLF in the test output instead of 0 and 1. Such names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(LineEnds, LblReaderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("CRLF") : std::string("LF"); });

TEST(LblReader, LineWithCarriageReturnInsideIsSkipped)
{
    TempDir dir;
    // A carriage return is tolerated only at the end of a line. Here it splits 7 from 20, and the
    // line must be dropped whole rather than yield 7, while the line after it is still read.
    const LblReader label(dir.write("cr.lbl", "LINES = 7\r20\nLINE_SAMPLES = 8\n"));
    EXPECT_EQ(label.getStatements().count("LINES"), 0u);
    EXPECT_EQ(label.getStatements().count("LINE_SAMPLES"), 1u);
}

// The constructor itself reads the file, so the error appears there and not at the first lookup.
// Both the exception type and the path in its text are checked.
TEST(LblReader, MissingFileIsTheFileError)
{
    TempDir dir;
    const std::string path = dir.file("missing.lbl");
    EXPECT_THROW(LblReader{path}, internal::IORecusiveError);
    EXPECT_THAT(errorOf([&] { LblReader{path}; }), HasSubstr("Open data, of the file: '" + path + "'"));
}

TEST(LblReader, LolaLayoutFixture)
{
    TempDir dir;
    test::GdrFixture fixture;
    for (bool crlf : {false, true}) {
        fixture.crlf = crlf;
        // write() returns the path without its extension, so the label's is added here. The second
        // pass writes the fixture again with CRLF ends.
        const LblReader label(fixture.write(dir) + ".lbl");
        std::string target, unit;
        label.get("TARGET_NAME", target);
        EXPECT_EQ(target, "MOON");
        double offset = 0;
        // With neither unit nor value given, only the conversion can fail.
        label.getAndCheck<double>("OFFSET", offset);
        EXPECT_EQ(offset, 1737.4);
        double resolution = 0;
        label.getAndCheck<double>("MAP_RESOLUTION", resolution, std::string("pix/deg"), 4.0);
        double center = 0;
        label.getAndCheck<double>("CENTER_LONGITUDE", center, std::string("deg"), 180.0);
        // The continuation lines of DESCRIPTION add nothing; the object names
        // of both END_OBJECT statements are kept.
        EXPECT_EQ(label.getStatements().count("END_OBJECT"), 2u) << crlf;
        EXPECT_EQ(label.getStatements().count("DESCRIPTION"), 2u) << crlf;
    }
}

} // namespace
} // namespace ambrix
