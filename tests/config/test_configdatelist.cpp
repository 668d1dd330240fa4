// A request's date list ("setDate" "value") read straight from the text: every
// document reads as JsonCpp reads it, through both readers (the stream reader
// and the strict one), with the same values, prints and failures.
#include "config/configreader.h"

#include "config/configwriter.h"
#include "config/textlist.h"
#include "confighelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ambrix {
namespace {

// The shape of a request's "setDate" record.
struct DateList {
    // Each text is a string of its own here, which makes this record the yardstick for the
    // buffered one below.
    std::vector<std::string> value;
    std::string unit;
    std::string timescale;
};

// Called by reader.get("setDate", list) with a reader placed on the record, so the keys are
// relative to it.
ConfigReader& operator>>(ConfigReader& reader, DateList& list)
{
    reader.get("value", list.value, "unit", list.unit, "timescale", list.timescale);
    return reader;
}

// Uses the same keys as the reading operator, so a record that was read can be written back and
// compared.
ConfigWriter& operator<<(ConfigWriter& writer, const DateList& list)
{
    writer.set("value", list.value, "unit", list.unit, "timescale", list.timescale);
    return writer;
}

// The same record with its texts in one buffer, as the table requests keep them.
struct DateTexts {
    // The keys and operators match those of DateList, so a difference between the two records can
    // only come from this member's type.
    TextList value;
    std::string unit;
    std::string timescale;
};

ConfigReader& operator>>(ConfigReader& reader, DateTexts& list)
{
    reader.get("value", list.value, "unit", list.unit, "timescale", list.timescale);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const DateTexts& list)
{
    writer.set("value", list.value, "unit", list.unit, "timescale", list.timescale);
    return writer;
}

// Stream is the reader's own >> operator, Strict is readStrictObject. They differ in what they
// accept, so each needs a JsonCpp reference with matching settings.
enum class Road { Stream, Strict };

// The builder settings each reader documents.
Json::CharReaderBuilder builderOf(Road road)
{
    Json::CharReaderBuilder builder;
    // Comments are still accepted but not kept. JsonCpp would otherwise attach them to the values
    // and write them out again, which would change the printed text.
    builder["collectComments"] = false;
    if (road == Road::Strict) {
        // These three settings withdraw what JsonCpp tolerates by default: a comma before a
        // closing bracket, text after the root value, and a repeated key, of which it otherwise
        // keeps the last. The same text can therefore parse on one road and fail on the other.
        builder["allowTrailingCommas"] = false;
        builder["failIfExtra"] = true;
        builder["rejectDupKeys"] = true;
    }
    return builder;
}

// The document as JsonCpp reads it, in a reader of that one value, or JsonCpp's
// report of the error.
struct Reference {
    // On failure only errors is meaningful, and reader stays as constructed by default.
    bool parsed = false;
    std::string errors;
    ConfigReader reader;
};

Reference referenceOf(const std::string& text, Road road)
{
    Reference reference;
    // newCharReader hands over a raw pointer that the caller owns, hence the unique_ptr.
    const std::unique_ptr<Json::CharReader> parser(builderOf(road).newCharReader());
    Json::Value root;
    reference.parsed = parser->parse(text.data(), text.data() + text.size(), &root, &reference.errors);
    if (reference.parsed)
        reference.reader = ConfigReader(root);
    return reference;
}

// The reader under test, or the message of its failure.
struct Read {
    // Set only after the read has returned, so a throw leaves it false and message holds the
    // reason.
    bool parsed = false;
    std::string message;
    ConfigReader reader;
};

// Only std::runtime_error counts as a reported failure. An exception of another type escapes and
// fails the test. The name request.json is not opened, it only appears in the strict reader's
// messages.
Read readOf(const std::string& text, Road road)
{
    Read read;
    std::istringstream stream(text);
    try {
        if (road == Road::Stream)
            stream >> read.reader;
        else
            readStrictObject(stream, read.reader, "request.json");
        read.parsed = true;
    } catch (const std::runtime_error& e) {
        read.message = e.what();
    }
    return read;
}

// Turns a result or an exception into one text, so that an expected failure can be compared like a
// value. The prefixes keep a returned text from being mistaken for an error message with the same
// words. It catches every std::exception, which lets the observations after a failing one still
// run.
template <class F>
std::string outcome(F&& f)
{
    try {
        return "value: " + f();
    } catch (const std::exception& e) {
        return std::string("failure: ") + e.what();
    }
}

// The angle brackets keep the element boundaries visible: "ab" gives <ab> while "a", "b" gives
// <a><b>. An empty list gives nothing, a single empty text gives <>.
std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += "<" + text + ">";
    return all;
}

// Must format exactly like the overload above, because the results of the two are compared with
// each other.
std::string joined(const TextList& texts)
{
    std::string all;
    for (const std::string_view text : texts)
        all += "<" + std::string(text) + ">";
    return all;
}

// The record read and written back by the configuration writer.
template <class Record>
std::string rewritten(const ConfigReader& reader)
{
    // Record is DateList or DateTexts, and its own operators do both the reading and the writing.
    Record list;
    reader.get("setDate", list);
    ConfigWriter writer;
    writer.set("setDate", list);
    std::ostringstream out;
    out << writer;
    return out.str();
}

// The positions in observations of the reads of the list as strings of their
// own, each followed by the same read into one buffer (TextList).
constexpr std::size_t kRecordRead = 3, kValueRead = 5, kRecordWrite = 12;

// What the reader shows of its document, each read as its own outcome.
std::vector<std::string> observations(const ConfigReader& reader)
{
    // The order of these entries matters. Positions 3, 5 and 12 are named by the constants above,
    // and the three buffered reads must stay last, because the test finds them by counting back
    // from the end: 13, 14 and 15 of 16. A new entry placed before position 12 means changing the
    // constants.
    std::vector<std::string> seen;
    seen.push_back(outcome([&] { return test::printed(reader); }));
    seen.push_back(outcome([&] {
        ConfigWriter writer;
        writer << reader;
        std::ostringstream out;
        out << writer;
        return out.str();
    }));
    seen.push_back(outcome([&] { return reader.getAnyValueAsString("setDate"); }));
    seen.push_back(outcome([&] {
        DateList list;
        reader.get("setDate", list);
        return joined(list.value) + list.unit + "|" + list.timescale;
    }));
    // The record is asked for as a plain string, although it is normally an object. Whatever comes
    // of it, text or failure message, has to match the reference.
    seen.push_back(outcome([&] {
        std::string text;
        reader.get("setDate", text);
        return text;
    }));
    seen.push_back(outcome([&] {
        std::vector<std::string> texts;
        reader.getConfigReader("setDate").get("value", texts);
        return joined(texts);
    }));
    // Asks for numbers, where the lists are mostly texts. Only the count is reported on success,
    // since the outcome of the conversion is what matters here.
    seen.push_back(outcome([&] {
        std::vector<double> numbers;
        reader.getConfigReader("setDate").get("value", numbers);
        return std::to_string(numbers.size());
    }));
    seen.push_back(outcome([&] {
        std::string first;
        reader.getConfigReader("setDate").get("value", first);
        return first;
    }));
    seen.push_back(outcome([&] {
        const ConfigReader list = reader.getConfigReaderPath({"setDate", "value"});
        std::string all = std::to_string(list.size()) + (list.isArray() ? " array" : " other");
        // The loop runs one past the end, so the answer to an index out of range is compared too:
        // a list of two is read at 0, 1 and 2. Each element has its own outcome, otherwise one
        // exception would discard the elements already gathered.
        for (unsigned int k = 0; k <= list.size(); ++k)
            all += "|" + outcome([&] { return list[k].asString(); });
        return all;
    }));
    // Reaches the list through operator[] instead of the path call above, and prints the reader it
    // yields.
    seen.push_back(outcome([&] { return test::printed(reader["setDate"]["value"]); }));
    seen.push_back(outcome([&] {
        std::string names;
        for (const std::string& name : reader.getKeyNames())
            names += name + ",";
        return names;
    }));
    seen.push_back(outcome([&] { return std::to_string(reader.containsPath({"setDate", "value"})); }));
    // Reads and writes the record with separate strings. Its buffered twin is the last entry.
    seen.push_back(outcome([&] { return rewritten<DateList>(reader); }));
    // Into one buffer: the record in place, the list alone, the record written back.
    seen.push_back(outcome([&] {
        DateTexts list;
        reader.get("setDate", list);
        return joined(list.value) + list.unit + "|" + list.timescale;
    }));
    seen.push_back(outcome([&] {
        TextList texts;
        reader.getConfigReader("setDate").get("value", texts);
        return joined(texts);
    }));
    seen.push_back(outcome([&] { return rewritten<DateTexts>(reader); }));
    return seen;
}

// The name becomes part of the test's name, so it must be unique and consist of characters
// GoogleTest allows there.
struct Case {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and shows the short name in place of the
// whole document.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Wraps one value list in an otherwise valid request. The elements are pasted in as raw JSON,
// brackets included and without escaping, so a row can also pass broken text, as MissingComma does
// with ["1" "2"].
std::string list(const std::string& elements)
{
    return R"({"aliasModels": {}, "setDate": {"value": )" + elements + R"(, "unit": "JD", "timescale": "TT"}})";
}

const std::vector<Case>& cases()
{
    // Raw literals pass their backslashes on to the JSON parser, while ordinary literals hold the
    // real control or UTF-8 bytes. Rows that use substr cut off one outer brace to splice in more
    // text: DuplicateSetDate drops the last one and appends a second record. Several rows hold a
    // look-alike of the list in a comment, a string or another object, which must not be taken for
    // the real one.
    static const std::vector<Case> all = {
        {"Ordinary", list(R"(["2459215.5000000000", "2459215.5416666667", "2459215.5833333333"])")},
        {"OneDate", list(R"(["2459215.5"])")},
        {"Empty", list("[]")},
        {"EmptyWithSpaces", list("[ \n\t ]")},
        {"KeyOrder", R"({"setDate": {"unit": "Iso8601", "value": ["2021-01-01T00:00:00"], "timescale": "UTC"}})"},
        {"Whitespace", list("[\r\n  \"1\" ,\n\t\"2\"\r\n,\"3\"  ]")},
        {"SimpleEscapes", list(R"(["a\"b", "c\\d", "e\/f", "\b\f\n\r\t"])")},
        {"LongEscapes", list(R"(["0123456789\"abcdefghij", "01234567890123\\x", "abcdefgh\/ijklmnop\t"])")},
        {"LongRawTab", list("[\"2459215.5000\t00000000\"]")},
        {"LongRawUtf8", list("[\"2021-01-01T00:00:00 \xc3\xa9t\xc3\xa9 \xe2\x82\xac\xe2\x82\xac\"]")},
        {"RawUtf8", list("[\"2021-01-01 \xc3\xa9t\xc3\xa9\", \"\xe2\x82\xac\"]")},
        {"UnicodeEscape", list(R"(["\u00e9t\u00e9", "x"])")},
        {"SurrogatePair", list(R"(["\ud83d\ude00"])")},
        {"LoneSurrogate", list(R"(["\ud83d"])")},
        {"BadEscape", list(R"(["\q"])")},
        {"RawTab", list("[\"a\tb\"]")},
        {"RawLineEnd", list("[\"a\nb\"]")},
        {"CommentInList", list(R"(["1", /* two */ "2"])")},
        {"CommentBeforeList", R"({"setDate": {"value": /* c */ ["1"], "unit": "JD", "timescale": "TT"}})"},
        {"CommentHoldsAList", "{// \"setDate\": {\"value\": [\"0\"]}\n" + list(R"(["1"])").substr(1)},
        {"ListInAString", R"({"note": "\"setDate\": {\"value\": [\"0\"]}", "setDate": {"value": ["1"], "unit": "JD", "timescale": "TT"}})"},
        {"TrailingComma", list(R"(["1", "2",])")},
        {"Numbers", list("[2459215.5, 2459216.5]")},
        {"MixedTypes", list(R"(["2459215.5", 2459216.5])")},
        {"NestedArray", list(R"([["1"], "2"])")},
        {"NotAnArray", list(R"("2459215.5")")},
        {"NullList", list("null")},
        {"NestedSetDate", R"({"table": {"setDate": {"value": ["0"]}}, "setDate": {"value": ["1"], "unit": "JD", "timescale": "TT"}})"},
        {"ValueOutsideSetDate", R"({"setDate": {"unit": "JD", "timescale": "TT"}, "startDate": {"value": ["1"]}})"},
        {"DuplicateValue", R"({"setDate": {"value": ["1", "2"], "value": ["3"], "unit": "JD", "timescale": "TT"}})"},
        {"DuplicateSetDate", list(R"(["1"])").substr(0, list(R"(["1"])").size() - 1) + R"(, "setDate": {"value": ["2"], "unit": "JD", "timescale": "TT"}})"},
        {"TruncatedInList", R"({"setDate": {"value": ["1", "2)"},
        {"TruncatedAfterList", R"({"setDate": {"value": ["1", "2"])"},
        {"MissingComma", list(R"(["1" "2"])")},
        {"TextAfterRoot", list(R"(["1"])") + " tail"},
        {"ArrayRoot", R"(["setDate", {"value": ["1"]}])"},
        {"SetDateNotAnObject", R"({"setDate": ["value", ["1"]]})"},
        {"LeadingZeroElsewhere", "{\"countStep\": 007,\n" + list(R"(["1"])").substr(1)},
    };
    return all;
}

class DateListRead : public ::testing::TestWithParam<Case> {};

// Each text is parsed by JsonCpp and by the reader under test, on both roads. If JsonCpp rejects
// the text, the messages must agree. If it accepts it, all observations must agree, and then those
// of a copy and of a two-layer stack.
TEST_P(DateListRead, ReadsAsJsonCppReadsTheWholeText)
{
    const std::string& text = GetParam().text;
    for (const Road road : {Road::Stream, Road::Strict}) {
        SCOPED_TRACE(road == Road::Stream ? "stream reader" : "strict reader");
        const Reference reference = referenceOf(text, road);
        const Read read = readOf(text, road);
        // The name is compared through std::string, as two char pointers would compare addresses.
        // The error is at column 15 because the brace, the quoted key, the colon and a space fill
        // the first 14. On the stream road the same text goes on to the normal comparison.
        if (road == Road::Strict && GetParam().name == std::string("LeadingZeroElsewhere")) {
            // Beyond JsonCpp: the strict reader's own refusal.
            EXPECT_EQ(read.message, "invalid JSON format: * Line 1, Column 15\n  A number has a leading zero.\n"
                                    "in 'request.json'");
            continue;
        }
        // JsonCpp accepts a root that is not an object, such as the one in ArrayRoot, but the
        // strict reader does not. This has to come before the check that both parsed, which would
        // fail for such a text.
        if (road == Road::Strict && reference.parsed && !reference.reader.isObject()) {
            EXPECT_EQ(read.message, "invalid JSON format: the document is not a JSON object\nin 'request.json'");
            continue;
        }
        ASSERT_EQ(read.parsed, reference.parsed) << read.message;
        if (!reference.parsed) {
            // JsonCpp ends its error report with a line feed, so the strict reader's "in
            // 'request.json'" starts a new line without one being added here.
            EXPECT_EQ(read.message, road == Road::Stream
                                        ? "invalid JSON format: " + reference.errors
                                        : "invalid JSON format: " + reference.errors + "in 'request.json'");
            continue;
        }
        const std::vector<std::string> seen = observations(read.reader);
        EXPECT_EQ(seen, observations(reference.reader));
        // The texts in one buffer: the same texts and the same failures as strings of their own.
        const std::size_t buffered = seen.size() - 3;
        // In numbers, entries 13, 14 and 15 are compared with 3, 5 and 12. Both sides come from
        // the same reader, so this checks TextList against separate strings and not against
        // JsonCpp.
        EXPECT_EQ(seen[buffered], seen[kRecordRead]);
        EXPECT_EQ(seen[buffered + 1], seen[kValueRead]);
        EXPECT_EQ(seen[buffered + 2], seen[kRecordWrite]);
        // A copy and a layer stack read the same.
        const ConfigReader copy = read.reader;
        EXPECT_EQ(observations(copy), observations(reference.reader));
        ConfigReader stacked = read.reader;
        // The same document is stacked on itself, and the reference is treated alike, so that
        // lookups and prints across two layers are compared as well.
        stacked.pushFront(read.reader);
        ConfigReader stackedReference = reference.reader;
        stackedReference.pushFront(reference.reader);
        EXPECT_EQ(observations(stacked), observations(stackedReference));
    }
}

// Uses the row's name instead of its index, so a failing text can be recognised in the test list.
INSTANTIATE_TEST_SUITE_P(Texts, DateListRead, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A long list, as tables ask for, and the sub-readers of its record.
TEST(DateListRead, LongListReadsEveryText)
{
    std::string elements;
    std::vector<std::string> expected;
    for (int k = 0; k < 5000; ++k) {
        // The texts run from 2459215.5000000000, with 18 characters, to 245925014.5000000000, with
        // 20. As their lengths differ, an element's place cannot be worked out from a fixed width.
        expected.push_back("24592" + std::to_string(15 + k) + ".5000000000");
        // The first element opens the bracket and later ones bring their own comma. The closing
        // bracket is added when the document is put together below.
        elements += (k == 0 ? "[\"" : ", \"") + expected.back() + "\"";
    }
    const std::string text = list(elements + "]");
    const Reference reference = referenceOf(text, Road::Strict);
    const Read read = readOf(text, Road::Strict);
    ASSERT_TRUE(read.parsed) << read.message;
    DateList dates;
    read.reader.get("setDate", dates);
    EXPECT_EQ(dates.value, expected);
    DateTexts texts;
    read.reader.get("setDate", texts);
    // The buffered list is unpacked into separate strings, so both ways of reading are held
    // against the same expected texts.
    EXPECT_EQ(texts.value.strings(), expected);
    EXPECT_EQ(observations(read.reader), observations(reference.reader));
}

// A record that keeps the reader it was read from.
struct KeptReader {
    // Holds a copy of the reader, not a reference, since the one passed to the operator may be
    // gone once the read is over.
    ConfigReader reader;
};

ConfigReader& operator>>(ConfigReader& reader, KeptReader& kept)
{
    kept.reader = reader;
    return reader;
}

// Records are read in place of their parent's document: what a record keeps
// of its reader stays readable once every other reader of the document is gone.
TEST(DateListRead, ReadersKeptByRecordsOutliveTheirParents)
{
    // Declared outside the block below, so that both survive the document's own reader, which is
    // destroyed at the closing brace.
    KeptReader dates;
    KeptReader part;
    {
        // The substr drops the closing brace of the finished request so that a second record,
        // table, can be added after setDate.
        const Read read = readOf(list(R"(["1", "2"])").substr(0, list(R"(["1", "2"])").size() - 1) +
                                     R"(, "table": {"content": {"frame": "ICRF"}}})",
                                 Road::Strict);
        ASSERT_TRUE(read.parsed) << read.message;
        read.reader.get("setDate", dates);
        // The reader returned for table is a temporary that is gone at the end of this statement,
        // so part outlives its direct parent even before the block ends.
        read.reader.getConfigReader("table").get("content", part);
    }
    std::vector<std::string> texts;
    dates.reader.get("value", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2"}));
    // Printing the list as well as reading its texts shows that the kept reader still has the
    // whole value, in JsonCpp's styled form with tabs and a final line feed.
    EXPECT_EQ(dates.reader.getAnyValueAsString("value"), "[\n\t\"1\",\n\t\"2\"\n]\n");
    std::string frame;
    part.reader.get("frame", frame);
    EXPECT_EQ(frame, "ICRF");
}

} // namespace
} // namespace ambrix
